// The process's start and end around ProgramMain.

#include <windows.h>
#include <objbase.h>

#include "core/port/coverage_counters.h"
#include "ui/platform_family.h"
#include "ui/program_main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!ostrelle::IsNtFamily(ostrelle::RunningPlatformId())) {
    MessageBoxA(nullptr, ostrelle::kUnsupportedPlatformMessage, nullptr,
                MB_TASKMODAL | MB_SETFOREGROUND);
    ostrelle::WriteCoverageCounters();
    ExitProcess(ostrelle::kUnsupportedPlatformExitCode);
  }
  ostrelle::SetProgramInstance(GetModuleHandleW(nullptr));
  // The common save dialog relies on COM on the calling thread.
  CoInitialize(nullptr);
  const int32_t exit_code = ostrelle::ProgramMain();
  CoUninitialize();
  ostrelle::WriteCoverageCounters();
  ExitProcess(static_cast<UINT>(exit_code));
}
