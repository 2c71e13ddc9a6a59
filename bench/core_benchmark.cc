// Loading each census list and writing a full run of names, with Google
// Benchmark. Run: build/native/bench/ostrelle_bench
//   (--benchmark_repetitions=10 --benchmark_report_aggregates_only=true for medians)

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/census_benchmark_support.h"
#include "core/name_list_loader.h"
#include "core/name_writer.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// Loads the list once before the timed loop, so a list that cannot be opened is reported as an
// error and its failed loads are not timed. That first load also means the timed ones read a file
// that was read just before.
void LoadList(benchmark::State& state, const char* name, int32_t capacity) {
  const std::string path = CensusPath(name);
  if (!LoadNameTable(path, capacity).opened) {
    state.SkipWithError(("cannot read " + path).c_str());
    return;
  }
  for (auto _ : state) {
    NameListLoad load = LoadNameTable(path, capacity);
    // Uses the result, so the compiler cannot drop the load as dead work.
    benchmark::DoNotOptimize(load.table.filled_total());
    // Inside the loop, so the time covers releasing the table too.
    ReleaseNameTable(load.table);
  }
}

void BM_LoadSurnames(benchmark::State& state) {
  LoadList(state, "dist.all.last", kLastNameCapacity);
}
BENCHMARK(BM_LoadSurnames)->Unit(benchmark::kMillisecond);

void BM_LoadMaleFirstNames(benchmark::State& state) {
  LoadList(state, "dist.male.first", kFirstNameCapacity);
}
BENCHMARK(BM_LoadMaleFirstNames)->Unit(benchmark::kMillisecond);

// Both lists are loaded before the loop, so only seeding and writing are timed.
void BM_Write32767Names(benchmark::State& state) {
  const NameListLoad last = LoadNameTable(CensusPath("dist.all.last"), kLastNameCapacity);
  const NameListLoad first = LoadNameTable(CensusPath("dist.male.first"), kFirstNameCapacity);
  if (!last.opened || !first.opened) {
    state.SkipWithError("the census lists are missing");
    return;
  }
  // A relative path, so the names go to a real file in the working directory and its cost counts.
  const std::string output = "ostrelle_bench_names.txt";
  for (auto _ : state) {
    // The same seed before each run gives every iteration the same names to write.
    SeedNameDrawsWith(1.0f);
    const WriteReport report = WriteRandomNames(output, kMaxNameCount, first.table, last.table);
    if (!report.complete) state.SkipWithError(report.failure.c_str());
  }
  std::remove(output.c_str());
}
BENCHMARK(BM_Write32767Names)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrelle

BENCHMARK_MAIN();
