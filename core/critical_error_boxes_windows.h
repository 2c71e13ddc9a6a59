// The system's critical-error boxes held back for a call, on Windows, so
// that a drive that is not ready fails quietly like any other error instead
// of stopping the user with a box.

#ifndef OSTRELLE_CORE_CRITICAL_ERROR_BOXES_WINDOWS_H_
#define OSTRELLE_CORE_CRITICAL_ERROR_BOXES_WINDOWS_H_

#include <windows.h>

namespace ostrelle {

// Holds SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX for one call and
// restores the former mode afterwards.
class CriticalErrorBoxesSuppressed {
 public:
  CriticalErrorBoxesSuppressed()
      : former_mode_(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
  ~CriticalErrorBoxesSuppressed() { ::SetErrorMode(former_mode_); }
  CriticalErrorBoxesSuppressed(const CriticalErrorBoxesSuppressed&) = delete;
  CriticalErrorBoxesSuppressed& operator=(const CriticalErrorBoxesSuppressed&) = delete;

 private:
  UINT former_mode_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_CRITICAL_ERROR_BOXES_WINDOWS_H_
