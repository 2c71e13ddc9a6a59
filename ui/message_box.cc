#include "ui/message_box.h"

#include <windows.h>

#include "core/ansi_text_windows.h"

namespace ostrelle {

// One place fixes the caption, the buttons and the modality of every message,
// so that no message can differ from the others in them.
void ShowMessage(const std::string& text) {
  MessageBoxW(nullptr, WideFromAnsi(text).c_str(), WideFromAnsi(kMessageCaption).c_str(),
              MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
}

}  // namespace ostrelle
