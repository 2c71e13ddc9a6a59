#include "ui/save_prompt.h"

#include <windows.h>
#include <commdlg.h>

namespace ostrelle {
namespace {

// The common dialog centres itself on no owner; this hook is the one way to
// put it at a fixed place and in front of the main dialog.
UINT_PTR CALLBACK PositioningHook(HWND hook_window, UINT message, WPARAM, LPARAM lparam) {
  if (message != WM_INITDIALOG) return FALSE;
  const auto* fields = reinterpret_cast<const OPENFILENAMEA*>(lparam);
  const auto* position = reinterpret_cast<const DialogPosition*>(fields->lCustData);
  // The hook's window is a child of the Explorer-style dialog itself.
  HWND dialog = reinterpret_cast<HWND>(GetWindowLongPtrW(hook_window, GWLP_HWNDPARENT));
  SetWindowPos(dialog, nullptr, position->x, position->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  SetForegroundWindow(dialog);
  return TRUE;
}

DWORD SystemMajorVersion() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  // A system that cannot tell its version is taken to know the full size.
  if (!GetVersionExA(&version)) return 5;
  return version.dwMajorVersion;
}

}  // namespace

// The run wants a path or nothing; OPENFILENAMEA, its buffers and the hook
// stay in here.
std::string PromptForSavePath(const std::string& caption, const std::string& initial_folder,
                              const std::string& filter, const std::string& initial_file_name,
                              const std::string& default_extension, int x, int y) {
  const SaveDialogRequest request = {caption,           initial_folder, filter,
                                     initial_file_name, default_extension, {x, y}};
  SaveDialogBuffers buffers(request);
  OPENFILENAMEA fields =
      SaveDialogFields(request, buffers, SystemMajorVersion(), PositioningHook);
  if (!GetSaveFileNameA(&fields)) return std::string();
  return std::string(buffers.path.data());
}

}  // namespace ostrelle
