// The count prompt's template: a box with the prompt at the top left, OK and
// Cancel one above the other at the top right, and the entry field across
// the bottom.

#ifndef OSTRELLE_UI_COUNT_PROMPT_TEMPLATE_H_
#define OSTRELLE_UI_COUNT_PROMPT_TEMPLATE_H_

#include <string>

#include "ui/dialog_template.h"
#include "ui/program_texts.h"

namespace ostrelle {

// The DLGTEMPLATE and its items: entry field, OK, Cancel, prompt, in that
// order. The box has no DS_SETFONT, so it uses the system font.
DialogTemplateWords TextPromptTemplate(const std::wstring& prompt, const std::wstring& caption,
                                       const std::wstring& default_text);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_COUNT_PROMPT_TEMPLATE_H_
