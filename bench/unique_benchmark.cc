// --unique at scale on the census lists, one run per process so that its
// peak resident memory is its own: draws `count` unique names (or every
// full name the lists can give) through the CLI's writer into a sink that
// drops the bytes, or the same count of plain names to compare with, and
// prints the time the names took and the process's peak resident memory.
// bench/unique_runs.py runs it for the figures in docs/benchmarks.md.
//
// Usage: ostrelle_bench_unique COUNT|all [--plain] [--sex any]

#include <sys/resource.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/census_benchmark_support.h"
#include "cli/app/name_generation.h"
#include "cli/shaping/name_spelling.h"
#include "cli/unique/unique_draws.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int Run(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s COUNT|all [--plain] [--sex any]\n", argv[0]);
    return 2;
  }
  bool plain = false;
  bool either_sex = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) plain = true;
    if (std::strcmp(argv[i], "--sex") == 0 && i + 1 < argc) either_sex = !std::strcmp(argv[++i], "any");
  }
  const NameListLoad last = LoadNameTable(CensusPath("dist.all.last"), kLastNameCapacity);
  const NameListLoad male = LoadNameTable(CensusPath("dist.male.first"), kFirstNameCapacity);
  const NameListLoad female =
      LoadNameTable(CensusPath("dist.female.first"), kFemaleFirstNameCapacity);
  if (!last.opened || !male.opened || !female.opened) {
    std::fprintf(stderr, "the census lists are not at %s\n", OSTRELLE_CENSUS_DIR);
    return 1;
  }
  const FirstNameTables first_names{either_sex ? &female.table : nullptr, &male.table};
  NameStyle style;
  style.unique = !plain;
  const int64_t limit =
      CountDistinctFullNames(first_names, last.table, SpellingFor(style.writing));
  const int64_t count = std::strcmp(argv[1], "all") == 0 ? limit : std::atoll(argv[1]);
  if (count < 1 || count > INT32_MAX || (!plain && count > limit)) {
    std::fprintf(stderr, "a count from 1 to %lld\n", static_cast<long long>(limit));
    return 2;
  }

  DiscardingFile file;
  const double cpu_before = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const WriteReport report =
      WriteStyledNamesTo(file, static_cast<int32_t>(count), RandomSequence(1.0f), style,
                         first_names, last.table);
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
  const double cpu = CpuSeconds() - cpu_before;
  if (!report.complete) {
    std::fprintf(stderr, "%s\n", report.failure.c_str());
    return 1;
  }
  std::printf("names %lld wall_s %.4f cpu_s %.4f peak_mib %.1f\n", static_cast<long long>(count),
              wall.count(), cpu, PeakMiB());
  return 0;
}

}  // namespace
}  // namespace ostrelle

int main(int argc, char** argv) { return ostrelle::Run(argc, argv); }
