#include "ui/main_dialog.h"

#include <string>

#include "core/ansi_text_windows.h"
#include "ui/generation_run.h"
#include "ui/main_dialog_layout.h"
#include "ui/program_main.h"

namespace ostrelle {

HWND SavedFocusWindow = nullptr;

namespace {

// What a running ShowMainDialog shares with the dialog procedure, reached
// through the dialog's DWLP_USER once the modal run has attached it.
struct MainDialogRun {
  int32_t* result = nullptr;
};

MainDialogRun* AttachedRun(HWND window) {
  return reinterpret_cast<MainDialogRun*>(GetWindowLongPtrW(window, DWLP_USER));
}

void Attach(HWND window, MainDialogRun* run) {
  SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(run));
}

void SetCaption(HWND dialog) {
  SetWindowTextW(dialog, WideFromAnsi(kMainDialogCaption).c_str());
}

HWND CreateGiveNamesButton(HWND dialog) {
  RECT rect = kGiveNamesButtonRect;
  MapDialogRect(dialog, &rect);
  HWND button = CreateWindowExW(
      0, WideFromAnsi(kGiveNamesButtonClass).c_str(), WideFromAnsi(kGiveNamesButtonText).c_str(),
      kGiveNamesButtonStyle, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
      dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_GIVE_NAMES)), ProgramInstance(),
      nullptr);
  SendMessageW(button, WM_SETFONT, static_cast<WPARAM>(SendMessageW(dialog, WM_GETFONT, 0, 0)),
               TRUE);
  return button;
}

// Returns the font, which the caller deletes once the button is gone, or
// null when none could be made and the button keeps the dialog's font.
HFONT GiveButtonItsFont(HWND button) {
  HDC device = GetDC(button);
  const int pixels_per_inch = GetDeviceCaps(device, LOGPIXELSY);
  ReleaseDC(button, device);
  const LOGFONTW description = ButtonFont(pixels_per_inch);
  HFONT font = CreateFontIndirectW(&description);
  if (font != nullptr) {
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  }
  return font;
}

void SendFirstMessages(HWND dialog) {
  MainDialogCallback(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(dialog), 0);
  RECT client = {};
  GetClientRect(dialog, &client);
  MainDialogCallback(dialog, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

// The program's only main loop. It polls rather than waits, so that the
// dialog keeps running however the thread's queue is filled.
void RunMessageLoop(HWND dialog, HWND owner) {
  for (;;) {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      // A close sent from another thread or process is handled inside
      // PeekMessageA, and no posted message need follow it.
      if (!IsWindow(dialog)) return;
      if (owner != nullptr) {
        SendMessageW(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
      }
      Sleep(1);
      continue;
    }
    if (!IsWindow(dialog) || !IsDialogMessageA(dialog, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!IsWindow(dialog)) return;
  }
}

void RunModally(HWND dialog, MainDialogRun& run) {
  SendFirstMessages(dialog);
  if (!IsWindow(dialog)) return;
  Attach(dialog, &run);
  HWND owner = GetWindow(dialog, GW_OWNER);
  if (owner != nullptr) {
    SendMessageW(owner, WM_CANCELMODE, 0, 0);
    EnableWindow(owner, FALSE);
  }
  ShowWindow(dialog, SW_SHOW);
  SetFocus(dialog);
  RunMessageLoop(dialog, owner);
  if (owner != nullptr) SetFocus(owner);
}

// Messages that reach the system's own dialog handling, or end the dialog.
INT_PTR DefaultAction(HWND window, UINT message, WPARAM wparam) {
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) != SC_CLOSE) return FALSE;
      EndMainDialog(window, 0);
      return TRUE;
    case WM_NCDESTROY:
      Attach(window, nullptr);
      return TRUE;
  }
  return FALSE;
}

void OnDeactivate() { SavedFocusWindow = GetFocus(); }

void OnActivate() {
  if (SavedFocusWindow == nullptr) return;
  SetFocus(SavedFocusWindow);
  SavedFocusWindow = nullptr;
}

void OnCommand(WPARAM wparam) {
  constexpr WORD kAcceleratorCode = 1;
  const WORD id = LOWORD(wparam);
  const WORD code = HIWORD(wparam);
  if (id != IDC_GIVE_NAMES) return;
  if (code != BN_CLICKED && code != kAcceleratorCode) return;
  RunGeneration();
}

}  // namespace

int32_t ShowMainDialog(HWND parent) {
  int32_t result = 0;
  const DialogTemplateWords dialog_template = MainDialogTemplate();
  HWND dialog = CreateDialogIndirectParamW(ProgramInstance(), AsDialogTemplate(dialog_template),
                                           parent, MainDialogProc, 0);
  HFONT button_font = nullptr;
  if (dialog != nullptr) {
    SetCaption(dialog);
    HWND button = CreateGiveNamesButton(dialog);
    if (button != nullptr) button_font = GiveButtonItsFont(button);
  }
  MainDialogRun run;
  run.result = &result;
  RunModally(dialog, run);
  // The dialog and its button are gone: nothing uses the font any more.
  if (button_font != nullptr) DeleteObject(button_font);
  return result;
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG || message == WM_ACTIVATE) return FALSE;
  if (AttachedRun(window) != nullptr) {
    const int32_t answer = MainDialogCallback(window, message, wparam, lparam);
    if (answer != 0) {
      if (GetWindowLongPtrW(window, DWLP_MSGRESULT) == 0) {
        SetWindowLongPtrW(window, DWLP_MSGRESULT, answer);
      }
      return answer;
    }
  }
  return DefaultAction(window, message, wparam);
}

int32_t MainDialogCallback(HWND, UINT message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_NCACTIVATE:
      if (wparam == 0) {
        OnDeactivate();
      } else {
        OnActivate();
      }
      break;
    case WM_COMMAND:
      OnCommand(wparam);
      break;
  }
  return 0;
}

void EndMainDialog(HWND window, int32_t result) {
  if (MainDialogRun* run = AttachedRun(window)) *run->result = result;
  SendMessageA(window, WM_CLOSE, 0, 0);
  HWND owner = GetWindow(window, GW_OWNER);
  if (owner != nullptr) EnableWindow(owner, TRUE);
  DestroyWindow(window);
}

}  // namespace ostrelle
