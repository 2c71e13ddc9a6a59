#include "ui/count_prompt.h"

#include <windows.h>

#include "core/ansi_text_windows.h"
#include "ui/count_prompt_template.h"
#include "ui/program_main.h"

namespace ostrelle {
namespace {

// The entry field is read into a buffer of this many UTF-16 units.
constexpr int kEntryBufferLength = 256;

// What the box needs from its caller and gives back, reached through the
// dialog's DWLP_USER.
struct TextPrompt {
  int x = 0;
  int y = 0;
  std::wstring answer;
};

TextPrompt* PromptOf(HWND box) {
  return reinterpret_cast<TextPrompt*>(GetWindowLongPtrW(box, DWLP_USER));
}

INT_PTR OnInitDialog(HWND box, LPARAM param) {
  SetWindowLongPtrW(box, DWLP_USER, param);
  const TextPrompt* prompt = PromptOf(box);
  // The box stands where the caller asked, not where DS_CENTER put it.
  SetWindowPos(box, nullptr, prompt->x, prompt->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  HWND entry = GetDlgItem(box, kPromptEntryFieldId);
  SetFocus(entry);
  // Typing replaces the default text.
  SendMessageW(entry, EM_SETSEL, 0, -1);
  return TRUE;
}

void OnOk(HWND box) {
  wchar_t buffer[kEntryBufferLength] = {};
  GetWindowTextW(GetDlgItem(box, kPromptEntryFieldId), buffer, kEntryBufferLength);
  PromptOf(box)->answer = buffer;
  EndDialog(box, IDOK);
}

void OnCancel(HWND box) {
  PromptOf(box)->answer.clear();
  EndDialog(box, IDCANCEL);
}

INT_PTR CALLBACK TextPromptProc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog(box, lparam);
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case IDOK:
          OnOk(box);
          return TRUE;
        case IDCANCEL:
          OnCancel(box);
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

std::string PromptForText(const std::string& prompt, const std::string& caption,
                          const std::string& default_text, int x, int y) {
  const DialogTemplateWords box_template = TextPromptTemplate(
      WideFromAnsi(prompt), WideFromAnsi(caption), WideFromAnsi(default_text));
  TextPrompt text_prompt;
  text_prompt.x = x;
  text_prompt.y = y;
  // Room for the answer now: the dialog procedure then allocates nothing, so
  // no allocation failure has to cross the system's dialog code.
  text_prompt.answer.reserve(kEntryBufferLength);
  const INT_PTR result = DialogBoxIndirectParamA(ProgramInstance(), AsDialogTemplate(box_template),
                                                 nullptr, TextPromptProc,
                                                 reinterpret_cast<LPARAM>(&text_prompt));
  if (result != IDOK) return std::string();
  return AnsiFromWide(text_prompt.answer);
}

}  // namespace ostrelle
