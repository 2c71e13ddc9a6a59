// Whether the program can run on the system it was started on.

#ifndef OSTRELLE_UI_PLATFORM_FAMILY_H_
#define OSTRELLE_UI_PLATFORM_FAMILY_H_

#include <windows.h>

namespace ostrelle {

// Shown, with exit code 255, where the program cannot run.
inline constexpr char kUnsupportedPlatformMessage[] = "Win98 No Support";
inline constexpr UINT kUnsupportedPlatformExitCode = 255;

// Whether `platform_id`, as GetVersionExA reports it in dwPlatformId, is
// the Windows NT family: the program relies on its wide-character functions.
bool IsNtFamily(DWORD platform_id);

// The platform identifier of the running system.
DWORD RunningPlatformId();

}  // namespace ostrelle

#endif  // OSTRELLE_UI_PLATFORM_FAMILY_H_
