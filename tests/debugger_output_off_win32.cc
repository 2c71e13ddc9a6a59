// The 32-bit Windows test programs keep GoogleTest's messages off the
// debugger.
//
// GoogleTest writes each failure and skip message to standard output and
// then hands a copy to the debugger with OutputDebugStringA, which raises an
// exception that the system catches when no debugger is attached. Under the
// 32-bit Wine that runs our tests here (in qemu-i386-static), that exception,
// raised from GoogleTest's result reporting, kills the test program: "stack
// smashing detected", SIGSEGV or "wine client error ... Bad file
// descriptor", right after the message. A three-line program shows it:
//
//   #include <gtest/gtest.h>
//   TEST(Skip, SkipsInTheBody) { GTEST_SKIP() << "skipped on purpose"; }
//   TEST(Skip, RunsAfterwards) { EXPECT_EQ(1 + 1, 2); }
//
// built with i686-w64-mingw32-g++ and GoogleTest's gtest_main, it dies after
// "Skipped"; the same program does not with this file linked in, nor does the
// 64-bit build under Wine without the emulator. Neither our code nor the
// compiler's exception handling is involved (a C++ throw and catch runs
// cleanly there, and so does OutputDebugStringA called from a test body).
//
// So in these programs the call goes nowhere: this defines the import
// pointer the call goes through, and the linker takes it instead of
// KERNEL32's. Every test still runs and every message still reaches
// standard output; skipped tests are reported as skipped.

#include <windows.h>

namespace {

void WINAPI DropDebuggerOutput(LPCSTR) {}

}  // namespace

// The import pointer's symbol: a stdcall function of one 4-byte argument.
extern "C" void(WINAPI* debugger_output_import)(LPCSTR) __asm__("__imp__OutputDebugStringA@4");
void(WINAPI* debugger_output_import)(LPCSTR) = DropDebuggerOutput;
