/*
 * Computes the main dialog's template and its button's font as plain values, without creating a
 * window. MainDialogTemplate passes its style and font weight through the two helpers above it
 * before BuildDialogExTemplate serialises the result. ButtonFont takes its height from
 * ButtonFontHeight, so it depends on the device's resolution.
 */
#include "ui/main_dialog_layout.h"

#include <algorithm>
#include <string>

#include "core/ansi_text_windows.h"

namespace ostrelle {
namespace {

constexpr char kTemplateTitle[] = " ";
constexpr char kTemplateTypeface[] = "MS Sans Serif";
constexpr WORD kTemplatePointSize = 8;
// The template names the regular face.
constexpr LONG kTemplateFontWeight = FW_NORMAL;

}  // namespace

DWORD MainDialogCreationStyle(DWORD requested_style) {
  // The mask is applied last, so it removes WS_VISIBLE even though kMainDialogRequestedStyle
  // includes it.
  return (requested_style | DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK) &
         ~static_cast<DWORD>(WS_VISIBLE | DS_SYSMODAL);
}

WORD TemplateFontWeight(LONG font_weight) {
  return font_weight == 0 ? FW_NORMAL : FW_BOLD;
}

DialogTemplateWords MainDialogTemplate() {
  DialogExTemplate dialog;
  dialog.help_id = 0;
  dialog.ex_style = WS_EX_CONTROLPARENT;
  dialog.style = MainDialogCreationStyle(kMainDialogRequestedStyle);
  dialog.x = 70;
  dialog.y = 70;
  dialog.cx = 201;
  dialog.cy = 73;
  dialog.title = WideFromAnsi(kTemplateTitle);
  dialog.point_size = kTemplatePointSize;
  // FW_NORMAL is 400, not 0, so the weight written is 700.
  dialog.weight = TemplateFontWeight(kTemplateFontWeight);
  dialog.italic = 0;
  dialog.charset = ANSI_CHARSET;
  dialog.typeface = WideFromAnsi(kTemplateTypeface);
  return BuildDialogExTemplate(dialog);
}

// At 96 pixels per inch this gives (1536 + 36) / 72 = 21, returned as -21; the minus sign makes
// GDI match the character height rather than the cell height.
LONG ButtonFontHeight(int pixels_per_inch) {
  // 16 points of 1/72 inch; 16 * ppi / 72 is never exactly halfway, so
  // rounding half up is rounding to nearest.
  return -((pixels_per_inch * kButtonFontPoints + 36) / 72);
}

LOGFONTW ButtonFont(int pixels_per_inch) {
  LOGFONTW font = {};
  font.lfHeight = ButtonFontHeight(pixels_per_inch);
  font.lfWeight = kButtonFontWeight;
  font.lfCharSet = ANSI_CHARSET;
  const std::wstring face = WideFromAnsi(kButtonFontFace);
  // Keeps one element of lfFaceName free for the terminating null.
  const size_t face_length = std::min(face.size(), static_cast<size_t>(LF_FACESIZE - 1));
  std::copy_n(face.begin(), face_length, font.lfFaceName);
  font.lfFaceName[face_length] = L'\0';
  return font;
}

}  // namespace ostrelle
