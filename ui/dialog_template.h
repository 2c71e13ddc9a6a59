// Dialog templates built in memory, word by word as the system reads them,
// for the dialogs that the program creates without resources: the main
// dialog (a DLGTEMPLATEEX without items) and the count prompt (a DLGTEMPLATE
// with DLGITEMTEMPLATE items).

#ifndef OSTRELLE_UI_DIALOG_TEMPLATE_H_
#define OSTRELLE_UI_DIALOG_TEMPLATE_H_

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ostrelle {

// The bytes of a template as 16-bit words; the storage of a std::vector is
// aligned well beyond the DWORD boundary that the system requires.
using DialogTemplateWords = std::vector<WORD>;

// Class atoms of the predefined control classes in an item template.
inline constexpr WORD kButtonClassAtom = 0x0080;
inline constexpr WORD kEditClassAtom = 0x0081;
inline constexpr WORD kStaticClassAtom = 0x0082;

// The fields of a DLGTEMPLATEEX for a dialog whose controls are created
// after the dialog exists (cDlgItems 0, no menu, the system dialog class).
struct DialogExTemplate {
  DWORD help_id = 0;
  DWORD ex_style = 0;
  DWORD style = 0;  // must include DS_SETFONT: the font fields are written
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring title;
  WORD point_size = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::wstring typeface;
};

// The fields of a DLGTEMPLATE without DS_SETFONT (the dialog uses the system
// font), with no menu and the system dialog class.
struct DialogBoxTemplate {
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::wstring caption;
};

// One DLGITEMTEMPLATE of a predefined control class, without creation data.
struct DialogItemTemplate {
  DWORD style = 0;
  DWORD ex_style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  WORD id = 0;
  WORD class_atom = 0;
  std::wstring text;
};

DialogTemplateWords BuildDialogExTemplate(const DialogExTemplate& dialog);

// The items follow the box in the given order, each on a DWORD boundary.
DialogTemplateWords BuildDialogBoxTemplate(const DialogBoxTemplate& box,
                                           const std::vector<DialogItemTemplate>& items);

// The words as the system's template type, for the creation functions.
LPCDLGTEMPLATEW AsDialogTemplate(const DialogTemplateWords& words);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_DIALOG_TEMPLATE_H_
