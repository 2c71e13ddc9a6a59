// The process's start and end around ProgramMain.

#include <windows.h>
#include <objbase.h>

#include "ui/platform_family.h"
#include "ui/program_main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace ostrelle;
  if (!IsNtFamily(RunningPlatformId())) {
    MessageBoxA(nullptr, kUnsupportedPlatformMessage, nullptr, MB_TASKMODAL | MB_SETFOREGROUND);
    ExitProcess(kUnsupportedPlatformExitCode);
  }
  SetProgramInstance(GetModuleHandleW(nullptr));
  // The common save dialog relies on COM on the calling thread.
  CoInitialize(nullptr);
  const int32_t exit_code = ProgramMain();
  CoUninitialize();
  ExitProcess(static_cast<UINT>(exit_code));
}
