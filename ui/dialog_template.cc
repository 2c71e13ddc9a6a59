/*
 * Serialises dialog descriptions into the word sequence that the system parses. Both builders feed
 * fields to a TemplateWriter in the layout's fixed order, then take its words. Nothing in the
 * output marks where a field begins, so a missing or swapped write shifts the meaning of what
 * follows. Only the DLGTEMPLATE builder goes on to write items, through WriteItem.
 */
#include "ui/dialog_template.h"

namespace ostrelle {
namespace {

class TemplateWriter {
 public:
  void Word(WORD value) { words_.push_back(value); }
  void Short(short value) { words_.push_back(static_cast<WORD>(value)); }
  void Dword(DWORD value) {
    // Templates are little-endian: the low word comes first.
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  // A null inside the text would end it early for the system, which would read the rest as the
  // next fields.
  void Text(const std::wstring& text) {
    for (wchar_t c : text) Word(static_cast<WORD>(c));
    Word(0);
  }
  // A DWORD is two words, so an odd count gets one zero word. The box's fields with a three-letter
  // caption make 15 words, so the first item starts at index 16.
  void AlignToDword() {
    if (words_.size() % 2 != 0) Word(0);
  }
  // Moves the words out, so this must be the writer's last use.
  DialogTemplateWords Take() { return std::move(words_); }

 private:
  DialogTemplateWords words_;
};

void WriteItem(TemplateWriter& writer, const DialogItemTemplate& item) {
  writer.AlignToDword();
  writer.Dword(item.style);
  writer.Dword(item.ex_style);
  writer.Short(item.x);
  writer.Short(item.y);
  writer.Short(item.cx);
  writer.Short(item.cy);
  writer.Word(item.id);
  writer.Word(0xFFFF);  // the class follows as an atom
  writer.Word(item.class_atom);
  writer.Text(item.text);
  writer.Word(0);  // no creation data
}

}  // namespace

DialogTemplateWords BuildDialogExTemplate(const DialogExTemplate& dialog) {
  TemplateWriter writer;
  writer.Word(1);       // dlgVer
  writer.Word(0xFFFF);  // signature: the extended layout
  writer.Dword(dialog.help_id);
  writer.Dword(dialog.ex_style);
  writer.Dword(dialog.style);
  writer.Word(0);  // cDlgItems
  writer.Short(dialog.x);
  writer.Short(dialog.y);
  writer.Short(dialog.cx);
  writer.Short(dialog.cy);
  writer.Word(0);  // no menu
  writer.Word(0);  // the system dialog class
  writer.Text(dialog.title);
  writer.Word(dialog.point_size);
  writer.Word(dialog.weight);
  // Italic is the low byte and charset the high one, which puts italic first in memory: 1 and 2
  // give 0x0201.
  writer.Word(static_cast<WORD>(dialog.italic | (dialog.charset << 8)));
  writer.Text(dialog.typeface);
  return writer.Take();
}

DialogTemplateWords BuildDialogBoxTemplate(const DialogBoxTemplate& box,
                                           const std::vector<DialogItemTemplate>& items) {
  TemplateWriter writer;
  writer.Dword(box.style);
  writer.Dword(box.ex_style);
  writer.Word(static_cast<WORD>(items.size()));
  writer.Short(box.x);
  writer.Short(box.y);
  writer.Short(box.cx);
  writer.Short(box.cy);
  writer.Word(0);  // no menu
  writer.Word(0);  // the system dialog class
  writer.Text(box.caption);
  for (const DialogItemTemplate& item : items) WriteItem(writer, item);
  return writer.Take();
}

LPCDLGTEMPLATEW AsDialogTemplate(const DialogTemplateWords& words) {
  return reinterpret_cast<LPCDLGTEMPLATEW>(words.data());
}

}  // namespace ostrelle
