#include "ui/message_box.h"

#include <windows.h>

#include "core/ansi_text_windows.h"

namespace ostrelle {

namespace {

constexpr int kFixedTextLimit = 1024;

// One place fixes the caption, the buttons and the modality of every message,
// so that no message can differ from the others in them.
void ShowWideMessage(const wchar_t* text) {
  wchar_t caption[sizeof(kMessageCaption)] = {};
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, kMessageCaption, -1, caption,
                      static_cast<int>(sizeof(kMessageCaption)));
  MessageBoxW(nullptr, text, caption, MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace

void ShowMessage(const std::string& text) { ShowWideMessage(WideFromAnsi(text).c_str()); }

void ShowFixedMessage(const char* text) {
  wchar_t wide[kFixedTextLimit] = {};
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, kFixedTextLimit);
  ShowWideMessage(wide);
}

}  // namespace ostrelle
