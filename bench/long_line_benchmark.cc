// Loading a list whose first line is a gigabyte long, made as it is read:
// only a line's first 20 bytes matter, so the load must cost no more memory
// than that of a one-line list. Each benchmark reports the process's peak
// resident memory after it ran; they run in this order, so the second peak
// shows what the gigabyte line added. Run alone:
//   build/native/bench/ostrelle_bench_long_line --benchmark_repetitions=5

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>

#include "core/name_list_loader.h"
#include "tests/faults/generated_input_file.h"

namespace ostrelle {
namespace {

double PeakResidentMiB() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void LoadLineOf(benchmark::State& state, uint64_t filler_bytes) {
  for (auto _ : state) {
    GeneratedInputFile file("HUGE          0.002", "X", filler_bytes, "\r\nAFTER         0.001\r\n");
    const NameListLoad load = LoadNameTableFrom(file, kLastNameCapacity);
    benchmark::DoNotOptimize(load.table.filled_total());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * filler_bytes));
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

void BM_LoadShortLine(benchmark::State& state) { LoadLineOf(state, 0); }
BENCHMARK(BM_LoadShortLine)->Unit(benchmark::kMillisecond);

void BM_LoadGigabyteLine(benchmark::State& state) { LoadLineOf(state, uint64_t{1} << 30); }
BENCHMARK(BM_LoadGigabyteLine)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace ostrelle

BENCHMARK_MAIN();
