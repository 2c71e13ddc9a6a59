/*
 * Describes the box and its four controls in dialog units, then hands them to
 * BuildDialogBoxTemplate, which lays them out as template words.
 */
#include "ui/count_prompt_template.h"

namespace ostrelle {

DialogTemplateWords TextPromptTemplate(const std::wstring& prompt, const std::wstring& caption,
                                       const std::wstring& default_text) {
  DialogBoxTemplate box;
  // DS_CENTER has the system centre the box, so x and y below do not decide where it first
  // appears.
  box.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  box.x = 65;
  box.y = 65;
  box.cx = 150;
  box.cy = 100;
  box.caption = caption;

  constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
  // The Tab key follows this order; the prompt, lacking WS_TABSTOP, is passed over.
  const std::vector<DialogItemTemplate> items = {
      {kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 4, 82, 140, 12,
       kPromptEntryFieldId, kEditClassAtom, default_text},
      {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 104, 5, 40, 10, IDOK, kButtonClassAtom, L"OK"},
      {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 104, 19, 40, 10, IDCANCEL, kButtonClassAtom,
       L"Cancel"},
      {kChild | SS_LEFT, 0, 5, 5, 95, 72, kPromptTextId, kStaticClassAtom, prompt},
  };
  return BuildDialogBoxTemplate(box, items);
}

}  // namespace ostrelle
