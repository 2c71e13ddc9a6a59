/*
 * Decodes dialog templates one 16-bit word at a time and compares the fields with the layout
 * Windows expects. A TemplateReader holds the position that the reads share, so the order of the
 * calls is itself part of each check: a missing or extra word shifts what follows. ReadItem builds
 * on it for one control, and a final AtEnd shows that no words are left over.
 */
#include "ui/dialog_template.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/count_prompt_template.h"
#include "ui/main_dialog_layout.h"

namespace ostrelle {
namespace {

// Reads a template's words the way the system does.
class TemplateReader {
 public:
  // Keeps a reference, so the words must outlive the reader; the tests hold them in a local
  // variable.
  explicit TemplateReader(const DialogTemplateWords& words) : words_(words) {}

  // at() throws past the end, so a template that is too short fails its test instead of reading
  // stray memory.
  WORD Word() { return words_.at(position_++); }
  short Short() { return static_cast<short>(Word()); }
  DWORD Dword() {
    // The low word comes first: 0x0880 then 0x80C8 gives 0x80C80880. Reading it in its own
    // statement fixes the order, which the operands of | would not.
    const DWORD low = Word();
    return low | (static_cast<DWORD>(Word()) << 16);
  }
  std::wstring Text() {
    std::wstring text;
    // Uses up the closing zero as well, so an empty text still takes one word.
    for (WORD w = Word(); w != 0; w = Word()) text.push_back(static_cast<wchar_t>(w));
    return text;
  }
  void AlignToDword() {
    // Positions count words, so an odd one is half way into a DWORD and exactly one padding word
    // follows.
    if (position_ % 2 != 0) {
      EXPECT_EQ(Word(), 0) << "padding must be zero";
    }
  }
  size_t position() const { return position_; }
  bool AtEnd() const { return position_ == words_.size(); }

 private:
  const DialogTemplateWords& words_;
  size_t position_ = 0;
};

struct ItemFields {
  DWORD style;
  short x, y, cx, cy;
  WORD id;
  WORD class_atom;
  std::wstring text;
};

// Aligns before reading, not after, because padding belongs in front of an item and the last item
// has none behind it.
ItemFields ReadItem(TemplateReader& reader) {
  reader.AlignToDword();
  EXPECT_EQ(reader.position() % 2, 0u);
  ItemFields item;
  item.style = reader.Dword();
  EXPECT_EQ(reader.Dword(), 0u) << "extended style";
  item.x = reader.Short();
  item.y = reader.Short();
  item.cx = reader.Short();
  item.cy = reader.Short();
  item.id = reader.Word();
  // 0xFFFF says that the next word is a class atom; without it the class would be a zero-ended
  // name of varying length.
  EXPECT_EQ(reader.Word(), 0xFFFF) << "class given as an atom";
  item.class_atom = reader.Word();
  item.text = reader.Text();
  EXPECT_EQ(reader.Word(), 0) << "creation data";
  return item;
}

TEST(MainDialogTemplateTest, HoldsEveryFieldInTemplateOrder) {
  const DialogTemplateWords words = MainDialogTemplate();
  TemplateReader reader(words);
  // This is the extended template form, which opens with a version and a signature; the other
  // tests read the plain form, which starts with the style.
  EXPECT_EQ(reader.Word(), 1) << "dlgVer";
  EXPECT_EQ(reader.Word(), 0xFFFF) << "signature";
  EXPECT_EQ(reader.Dword(), 0u) << "helpID";
  EXPECT_EQ(reader.Dword(), 0x00010000u) << "exStyle";
  EXPECT_EQ(reader.Dword(), 0x84C800D4u) << "style";
  EXPECT_EQ(reader.Word(), 0) << "cDlgItems";
  EXPECT_EQ(reader.Short(), 70) << "x";
  EXPECT_EQ(reader.Short(), 70) << "y";
  EXPECT_EQ(reader.Short(), 201) << "cx";
  EXPECT_EQ(reader.Short(), 73) << "cy";
  EXPECT_EQ(reader.Word(), 0) << "menu";
  EXPECT_EQ(reader.Word(), 0) << "windowClass";
  EXPECT_EQ(reader.Text(), L" ") << "title";
  EXPECT_EQ(reader.Word(), 8) << "pointsize";
  EXPECT_EQ(reader.Word(), 700) << "weight";
  // Two one-byte fields share this word, so zero checks both at once.
  EXPECT_EQ(reader.Word(), 0) << "italic and charset";
  EXPECT_EQ(reader.Text(), L"MS Sans Serif") << "typeface";
  EXPECT_TRUE(reader.AtEnd());
}

TEST(TextPromptTemplateTest, HoldsTheBoxAndItsFourItemsInOrder) {
  const DialogTemplateWords words = TextPromptTemplate(L"How many?", L"Player Count", L"10");
  TemplateReader reader(words);
  EXPECT_EQ(reader.Dword(), 0x80C80880u) << "WS_POPUP WS_CAPTION WS_SYSMENU DS_MODALFRAME DS_CENTER";
  EXPECT_EQ(reader.Dword(), 0u) << "extended style";
  EXPECT_EQ(reader.Word(), 4) << "items";
  EXPECT_EQ(reader.Short(), 65);
  EXPECT_EQ(reader.Short(), 65);
  EXPECT_EQ(reader.Short(), 150);
  EXPECT_EQ(reader.Short(), 100);
  EXPECT_EQ(reader.Word(), 0) << "menu";
  EXPECT_EQ(reader.Word(), 0) << "class";
  // The style does not include DS_SETFONT, so no font fields follow the caption and the items come
  // next.
  EXPECT_EQ(reader.Text(), L"Player Count");

  // Template order is also tab order, which puts the edit box ahead of the buttons.
  const ItemFields expected[] = {
      {0x50810080, 4, 82, 140, 12, 101, kEditClassAtom, L"10"},
      {0x50010001, 104, 5, 40, 10, IDOK, kButtonClassAtom, L"OK"},
      {0x50010000, 104, 19, 40, 10, IDCANCEL, kButtonClassAtom, L"Cancel"},
      {0x50000000, 5, 5, 95, 72, 102, kStaticClassAtom, L"How many?"},
  };
  for (const ItemFields& want : expected) {
    SCOPED_TRACE(testing::Message() << "item " << want.id);
    const ItemFields item = ReadItem(reader);
    EXPECT_EQ(item.style, want.style);
    EXPECT_EQ(item.x, want.x);
    EXPECT_EQ(item.y, want.y);
    EXPECT_EQ(item.cx, want.cx);
    EXPECT_EQ(item.cy, want.cy);
    EXPECT_EQ(item.id, want.id);
    EXPECT_EQ(item.class_atom, want.class_atom);
    EXPECT_EQ(item.text, want.text);
  }
  EXPECT_TRUE(reader.AtEnd());
}

// Every item must start on a DWORD boundary whatever the lengths of the
// texts before it; an odd or even caption or item text moves the next item.
TEST(DialogBoxTemplateTest, StartsEachItemOnADwordBoundary) {
  // The header takes 11 words and the caption its length plus one, so "a" ends at word 13 and
  // needs padding, while "ab" ends at 14 and does not.
  for (const std::wstring caption : {L"", L"a", L"ab", L"abc"}) {
    // From an even start an item takes 13 words plus its text length, so here the even lengths 0
    // and 2 need padding before the second item and length 1 does not.
    for (const std::wstring text : {L"", L"x", L"xy"}) {
      SCOPED_TRACE(testing::Message() << "caption length " << caption.size() << ", text length "
                                      << text.size());
      DialogBoxTemplate box;
      box.caption = caption;
      const std::vector<DialogItemTemplate> items = {
          {WS_CHILD, 0, 1, 2, 3, 4, 11, kStaticClassAtom, text},
          {WS_CHILD, 0, 5, 6, 7, 8, 12, kButtonClassAtom, L"second"},
      };
      const DialogTemplateWords words = BuildDialogBoxTemplate(box, items);
      TemplateReader reader(words);
      reader.Dword();
      reader.Dword();
      EXPECT_EQ(reader.Word(), 2);
      for (int i = 0; i < 6; ++i) reader.Word();  // x, y, cx, cy, menu, class
      EXPECT_EQ(reader.Text(), caption);
      const ItemFields first = ReadItem(reader);
      EXPECT_EQ(first.id, 11);
      EXPECT_EQ(first.text, text);
      // The second item is the real probe: its start depends on both the caption and the first
      // item's text, and a start one word off would spoil its id and x.
      const ItemFields second = ReadItem(reader);
      EXPECT_EQ(second.id, 12);
      EXPECT_EQ(second.x, 5);
      EXPECT_EQ(second.text, L"second");
      EXPECT_TRUE(reader.AtEnd());
    }
  }
}

}  // namespace
}  // namespace ostrelle
