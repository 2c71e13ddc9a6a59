// ShowMessage: the one way the program tells the user something.

#ifndef OSTRELLE_UI_MESSAGE_BOX_H_
#define OSTRELLE_UI_MESSAGE_BOX_H_

#include <string>

#include "ui/program_texts.h"

namespace ostrelle {

// Shows `text` (ANSI code page) with an OK button and no icon, task-modal so
// that the main dialog is disabled until it is closed, and brought to the
// foreground. Returns when it is closed.
void ShowMessage(const std::string& text);

// The same for a fixed text, converted on the stack: it can be shown when
// memory has run out. REQUIRES: strlen(text) < 1024.
void ShowFixedMessage(const char* text);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_MESSAGE_BOX_H_
