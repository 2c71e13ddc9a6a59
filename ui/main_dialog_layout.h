// What the main dialog looks like: its template, its button and the button's
// font, as values and pure functions that the dialog code applies.

#ifndef OSTRELLE_UI_MAIN_DIALOG_LAYOUT_H_
#define OSTRELLE_UI_MAIN_DIALOG_LAYOUT_H_

#include <windows.h>

#include "ui/dialog_template.h"
#include "ui/program_texts.h"

namespace ostrelle {

inline constexpr char kGiveNamesButtonClass[] = "BUTTON";
inline constexpr DWORD kGiveNamesButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The button's rectangle in dialog units.
inline constexpr RECT kGiveNamesButtonRect = {5, 25, 195, 50};

// The style the main dialog asks for; see MainDialogCreationStyle.
inline constexpr DWORD kMainDialogRequestedStyle =
    WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
    DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK;

// The button's face, size and weight.
inline constexpr char kButtonFontFace[] = "Comic Sans MS";
inline constexpr int kButtonFontPoints = 16;
inline constexpr LONG kButtonFontWeight = FW_BOLD;

// The style the dialog is created with: the template always carries its
// font and is never refused, and the window is shown by the modal run, not
// by the creation; a system-modal dialog is never wanted.
DWORD MainDialogCreationStyle(DWORD requested_style);

// The weight a template gives for a font of `font_weight`: 400 only for an
// unspecified weight (0), 700 for every other.
WORD TemplateFontWeight(LONG font_weight);

// The main dialog's DLGTEMPLATEEX. The dialog font it names, MS Sans Serif at
// 8 points, fixes the dialog base units and so the pixel sizes of the dialog
// and its button; the title is a placeholder for the caption set later.
DialogTemplateWords MainDialogTemplate();

// lfHeight for the button font on a device with `pixels_per_inch`
// (LOGPIXELSY): the negated character height of 16 points, rounded to the
// nearest pixel. REQUIRES: pixels_per_inch >= 0.
LONG ButtonFontHeight(int pixels_per_inch);

// The LOGFONTW of the button font; the face is cut to 31 characters.
LOGFONTW ButtonFont(int pixels_per_inch);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_MAIN_DIALOG_LAYOUT_H_
