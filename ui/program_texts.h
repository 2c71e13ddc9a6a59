// The texts the program shows and the ids of the controls that show them, in
// one place. The GUI tests find windows by these captions and controls by
// these ids, reading them from this file (tests/ui/program_texts.py), so that
// they hold no copies that could drift; keep each one a single
// `inline constexpr` line with a plain literal.

#ifndef OSTRELLE_UI_PROGRAM_TEXTS_H_
#define OSTRELLE_UI_PROGRAM_TEXTS_H_

namespace ostrelle {

// The main dialog and its one control.
inline constexpr char kMainDialogCaption[] = "Ostrelle";
inline constexpr int IDC_GIVE_NAMES = 1001;
inline constexpr char kGiveNamesButtonText[] = "Give Me the Names";

// The count prompt and its controls.
inline constexpr char kCountCaption[] = "Player Count";
inline constexpr char kCountPrompt[] = "How many names do you want?";
inline constexpr unsigned short kPromptEntryFieldId = 101;
inline constexpr unsigned short kPromptTextId = 102;

// The save dialog.
inline constexpr char kSaveCaption[] = "Save File";

// The caption of every message the program shows.
inline constexpr char kMessageCaption[] = "Quandrel";
// The closing message begins with this, the output's path after it.
inline constexpr char kFinishedPrefix[] = " Finished creating the file ";
// Shown each time the save dialog ends without a path.
inline constexpr char kNoFileChosenMessage[] = "No filename provided or selected!";

}  // namespace ostrelle

#endif  // OSTRELLE_UI_PROGRAM_TEXTS_H_
