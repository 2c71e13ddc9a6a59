/*
 * Checks the numbers behind the main dialog's look: the button font, the window style used at
 * creation and the font weight written to the dialog template. The tests pass plain values and
 * compare the results, without opening a window.
 */
#include "ui/main_dialog_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

// A point is 1/72 inch, so 120 pixels per inch gives 16 * 120 / 72 = 26.67 and thus -27, where
// truncation would give -26. A negative lfHeight asks for character height, not cell height.
TEST(ButtonFontTest, HeightIsSixteenPointsRoundedToNearestPixel) {
  const struct {
    int pixels_per_inch;
    LONG height;
  } cases[] = {{96, -21}, {120, -27}, {144, -32}, {72, -16}, {192, -43}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pixels_per_inch << " pixels per inch");
    EXPECT_EQ(ButtonFontHeight(c.pixels_per_inch), c.height);
  }
}

TEST(ButtonFontTest, AsksForBoldComicSansWithDefaultsElsewhere) {
  const LOGFONTW font = ButtonFont(96);
  EXPECT_EQ(font.lfHeight, -21);
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfEscapement, 0);
  EXPECT_EQ(font.lfOrientation, 0);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(font.lfUnderline, 0);
  EXPECT_EQ(font.lfStrikeOut, 0);
  EXPECT_EQ(font.lfCharSet, ANSI_CHARSET);
  EXPECT_EQ(font.lfOutPrecision, 0);
  EXPECT_EQ(font.lfClipPrecision, 0);
  EXPECT_EQ(font.lfQuality, 0);
  EXPECT_EQ(font.lfPitchAndFamily, 0);
  EXPECT_EQ(std::wstring(font.lfFaceName), L"Comic Sans MS");
}

// In the third row 0x94C800D6 loses WS_VISIBLE (0x10000000) and DS_SYSMODAL (0x2), which leaves
// 0x84C800D4.
TEST(MainDialogStyleTest, CreationKeepsTheFontFlagsAndDropsVisibleAndSystemModal) {
  const struct {
    DWORD requested;
    DWORD created;
  } cases[] = {
      {0x94C800D4, 0x84C800D4},  // what the main dialog asks for
      {0x84C80080, 0x84C800D4},  // DS_SETFONT, DS_NOFAILCREATE, DS_3DLOOK always added
      {0x94C800D6, 0x84C800D4},  // DS_SYSMODAL never kept
      {WS_VISIBLE, DS_SETFONT | DS_NOFAILCREATE | DS_3DLOOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "requested 0x" << c.requested);
    EXPECT_EQ(MainDialogCreationStyle(c.requested), c.created);
  }
}

// Zero is the "don't care" weight and becomes normal, 400; the nonzero weights, even the thin 100,
// become 700.
TEST(MainDialogStyleTest, TemplateWeightIsBoldForEveryGivenWeight) {
  const struct {
    LONG font_weight;
    WORD template_weight;
  } cases[] = {{0, 400}, {100, 700}, {400, 700}, {700, 700}, {900, 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "font weight " << c.font_weight);
    EXPECT_EQ(TemplateFontWeight(c.font_weight), c.template_weight);
  }
}

}  // namespace
}  // namespace ostrelle
