// Loaded with LD_PRELOAD into a test program running the cases that are not
// labelled `threads` (ostrelle_add_gtest in cmake/gtest_programs.cmake): any
// thread start there stops the program, and GoogleTest's last "[ RUN ]" line
// names the case. The 32-bit stage under qemu cannot run such a case, so it
// must be listed among its program's THREADED_CASES.
#include <cstdlib>
#include <unistd.h>

// Declared without <pthread.h>: only the name is matched, and the header's
// declaration promises no exceptions in a form this definition would have
// to repeat exactly.
extern "C" int pthread_create(void*, const void*, void* (*)(void*), void*) {
  static const char message[] =
      "\nthis case starts a thread: list it among THREADED_CASES in tests/CMakeLists.txt,"
      " since the 32-bit stage under qemu leaves out only those\n";
  // When standard error is gone the abort still fails the case.
  const ssize_t written = write(STDERR_FILENO, message, sizeof message - 1);
  static_cast<void>(written);
  std::abort();
}
