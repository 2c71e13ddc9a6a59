// Writes gcov's counters in a build made to record which tests run which
// lines (OSTRELLE_COVERAGE_COUNTERS, tools/mutation_coverage.py), and does
// nothing in any other build.
//
// gcov writes its counters when the process ends through exit(). A Windows
// program that ends through ExitProcess, as ours do to give their exit code
// without the C runtime's teardown, skips that, so it calls this first.

#ifndef OSTRELLE_CORE_PORT_COVERAGE_COUNTERS_H_
#define OSTRELLE_CORE_PORT_COVERAGE_COUNTERS_H_

#ifdef OSTRELLE_COVERAGE_COUNTERS
extern "C" void __gcov_dump(void);
#endif

namespace ostrelle {

inline void WriteCoverageCounters() {
#ifdef OSTRELLE_COVERAGE_COUNTERS
  __gcov_dump();
#endif
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_PORT_COVERAGE_COUNTERS_H_
