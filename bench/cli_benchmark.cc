// ostrelle-cli's options on the census lists, with Google Benchmark: a run
// of 32767 names plain and with --unique (the bound is 1.5 times the
// plain run), the same with capitals and JSON, and --check on the surname
// list. Run: build/native/bench/ostrelle_cli_bench
//   (--benchmark_repetitions=10 --benchmark_report_aggregates_only=true for medians)

#include <benchmark/benchmark.h>

#include <string>

#include "bench/census_benchmark_support.h"
#include "cli/app/name_generation.h"
#include "cli/check/list_check.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// `sex` as --sex takes it: male, female or any.
void WriteNames(benchmark::State& state, const NameStyle& style,
                SexChoice sex = SexChoice::kMale) {
  const NameListLoad last = LoadNameTable(CensusPath("dist.all.last"), kLastNameCapacity);
  const NameListLoad first = LoadNameTable(CensusPath("dist.male.first"), kFirstNameCapacity);
  const NameListLoad female =
      LoadNameTable(CensusPath("dist.female.first"), kFemaleFirstNameCapacity);
  if (!last.opened || !first.opened || !female.opened) {
    state.SkipWithError("the census lists are missing");
    return;
  }
  FirstNameTables first_names;
  if (sex != SexChoice::kFemale) first_names.male = &first.table;
  if (sex != SexChoice::kMale) first_names.female = &female.table;
  for (auto _ : state) {
    DiscardingFile file;
    const WriteReport report =
        WriteStyledNamesTo(file, 32767, RandomSequence(1.0f), style, first_names, last.table);
    if (!report.complete) state.SkipWithError(report.failure.c_str());
  }
}

void BM_Write32767NamesPlain(benchmark::State& state) { WriteNames(state, NameStyle()); }
BENCHMARK(BM_Write32767NamesPlain)->Unit(benchmark::kMillisecond);

void BM_Write32767NamesEitherSex(benchmark::State& state) {
  WriteNames(state, NameStyle(), SexChoice::kAny);
}
BENCHMARK(BM_Write32767NamesEitherSex)->Unit(benchmark::kMillisecond);

void BM_Write32767NamesUnique(benchmark::State& state) {
  NameStyle style;
  style.unique = true;
  WriteNames(state, style);
}
BENCHMARK(BM_Write32767NamesUnique)->Unit(benchmark::kMillisecond);

void BM_Write32767NamesUniqueTitleJson(benchmark::State& state) {
  NameStyle style;
  style.unique = true;
  style.writing.name_case = NameCase::kTitle;
  style.writing.format = OutputFormat::kJson;
  WriteNames(state, style);
}
BENCHMARK(BM_Write32767NamesUniqueTitleJson)->Unit(benchmark::kMillisecond);

void BM_CheckCensusSurnames(benchmark::State& state) {
  const std::string path = CensusPath("dist.all.last");
  for (auto _ : state) {
    const ListCheck check = CheckNameList(path, kLastNameCapacity);
    if (!check.load.opened) state.SkipWithError(("cannot read " + path).c_str());
    benchmark::DoNotOptimize(check.lines_read);
  }
}
BENCHMARK(BM_CheckCensusSurnames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ostrelle

BENCHMARK_MAIN();
