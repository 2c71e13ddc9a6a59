#include "ui/program_main.h"

#include <commctrl.h>

#include "ui/main_dialog.h"

namespace ostrelle {
namespace {

HINSTANCE program_instance = nullptr;

// Every class the program could want from the library, as one request.
constexpr DWORD kCommonControlClasses = ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_INTERNET_CLASSES;

using InitCommonControlsExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// GetProcAddress gives every export one generic type; going through the
// generic function pointer type tells the compiler the change is intended.
InitCommonControlsExFunction AsInitCommonControlsEx(FARPROC address) {
  return reinterpret_cast<InitCommonControlsExFunction>(reinterpret_cast<void (*)()>(address));
}

// The library is looked up at run time, so that a system whose library lacks
// InitCommonControlsEx still starts, with the older initialisation.
void InitialiseCommonControls() {
  HMODULE library = LoadLibraryA("COMCTL32.DLL");
  if (library == nullptr) return;
  FARPROC address = GetProcAddress(library, "InitCommonControlsEx");
  if (address != nullptr) {
    INITCOMMONCONTROLSEX request = {};
    request.dwSize = sizeof(request);
    request.dwICC = kCommonControlClasses;
    AsInitCommonControlsEx(address)(&request);
  } else {
    InitCommonControls();
  }
  FreeLibrary(library);
}

}  // namespace

HINSTANCE ProgramInstance() { return program_instance; }

void SetProgramInstance(HINSTANCE instance) { program_instance = instance; }

int32_t ProgramMain() {
  InitialiseCommonControls();
  ShowMainDialog(nullptr);
  return 0;
}

}  // namespace ostrelle
