// Linked into every program of the Windows coverage build, and only there
// (tools/mutation_coverage.py): writes gcov's counters every fifth of a
// second. The GUI tests end the program they share by ending its process,
// which writes no counters, so without this the record would say that no
// GUI test runs any line. A reset after each write lets the next write
// happen (gcov writes once otherwise); counts come out low, which the record
// does not mind: it asks only whether a line ran.

#include <windows.h>

extern "C" void __gcov_dump(void);
extern "C" void __gcov_reset(void);

namespace {

DWORD WINAPI WriteCountersNowAndThen(void*) {
  for (;;) {
    Sleep(200);
    __gcov_dump();
    __gcov_reset();
  }
}

struct StartWritingCounters {
  StartWritingCounters() {
    HANDLE thread = CreateThread(nullptr, 0, WriteCountersNowAndThen, nullptr, 0, nullptr);
    if (thread != nullptr) CloseHandle(thread);
  }
} start_writing_counters;

}  // namespace
