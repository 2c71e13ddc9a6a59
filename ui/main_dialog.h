// The main dialog: the program's one window, a caption and the button that
// starts a generation run, run modally until the user closes it.

#ifndef OSTRELLE_UI_MAIN_DIALOG_H_
#define OSTRELLE_UI_MAIN_DIALOG_H_

#include <windows.h>

#include <cstdint>

namespace ostrelle {

// The window that had the keyboard focus when the main dialog was last
// deactivated; null once that focus has been given back.
extern HWND SavedFocusWindow;

// Builds the main dialog, owned by `parent` (null for none), runs it until it
// is closed and releases it. Returns the result it was ended with.
int32_t ShowMainDialog(HWND parent);

// The dialog procedure: forwards the dialog's messages to MainDialogCallback
// once the modal run has attached it, and ends the dialog on the system
// close command, the only way out.
INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// What the program does with the dialog's messages: keeps the focus across
// deactivation and starts a generation run for the button. Always 0, so that
// the system's own handling follows.
int32_t MainDialogCallback(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Ends the dialog with `result` and destroys it.
void EndMainDialog(HWND window, int32_t result);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_MAIN_DIALOG_H_
