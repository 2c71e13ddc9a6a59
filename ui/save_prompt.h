// PromptForSavePath: the system's save dialog, placed where the caller asks.

#ifndef OSTRELLE_UI_SAVE_PROMPT_H_
#define OSTRELLE_UI_SAVE_PROMPT_H_

#include <string>

#include "ui/save_dialog_fields.h"

namespace ostrelle {

// Shows the save dialog captioned `caption`, opening in `initial_folder`,
// offering the file types of `filter` (pairs of description and pattern,
// each ended by a NUL) with `initial_file_name` in the name box and
// `default_extension` for a name typed without one. The dialog has no owner
// window; its outer top-left corner is at screen pixel (x, y). Returns the
// full path of the chosen file, or empty text on Cancel, the close box or a
// failure of the dialog. Texts are in the ANSI code page.
std::string PromptForSavePath(const std::string& caption, const std::string& initial_folder,
                              const std::string& filter, const std::string& initial_file_name,
                              const std::string& default_extension, int x, int y);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_SAVE_PROMPT_H_
