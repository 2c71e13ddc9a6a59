// PromptForText: a small modal box that asks for one line of text, used by
// the generation run to ask how many names are wanted.

#ifndef OSTRELLE_UI_COUNT_PROMPT_H_
#define OSTRELLE_UI_COUNT_PROMPT_H_

#include <string>

namespace ostrelle {

// Shows `prompt` in a box captioned `caption`, its outer top-left corner at
// screen pixel (x, y), with `default_text` selected in the entry field. The
// box has no owner, so other windows of the thread stay enabled. Returns the
// entry field's first 255 characters on OK, empty text on Cancel or when the
// box cannot be shown. Texts are in the ANSI code page.
std::string PromptForText(const std::string& prompt, const std::string& caption,
                          const std::string& default_text, int x, int y);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_COUNT_PROMPT_H_
