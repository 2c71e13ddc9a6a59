#include "ui/platform_family.h"

namespace ostrelle {

bool IsNtFamily(DWORD platform_id) { return platform_id == VER_PLATFORM_WIN32_NT; }

DWORD RunningPlatformId() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  // A system that cannot even say what it is is not taken for the NT family.
  if (!GetVersionExA(&version)) return VER_PLATFORM_WIN32_WINDOWS;
  return version.dwPlatformId;
}

}  // namespace ostrelle
