/*
 * Checks which platform identifiers count as the NT family, and that text survives conversion
 * between the ANSI code page and UTF-16.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ansi_text_windows.h"
#include "ui/platform_family.h"

namespace ostrelle {
namespace {

TEST(PlatformFamilyTest, OnlyTheNtFamilyRuns) {
  const struct {
    DWORD platform_id;
    bool runs;
  } cases[] = {{VER_PLATFORM_WIN32_NT, true},
               {VER_PLATFORM_WIN32_WINDOWS, false},
               {VER_PLATFORM_WIN32s, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "platform " << c.platform_id);
    EXPECT_EQ(IsNtFamily(c.platform_id), c.runs);
  }
}

TEST(AnsiTextTest, ConvertsBothWaysWithoutLoss) {
  for (const std::string text : {"", "Give Me the Names", " Finished creating the file C:\\x"}) {
    SCOPED_TRACE(text);
    const std::wstring wide = WideFromAnsi(text);
    // The sizes match because these texts are ASCII, one byte and one UTF-16 unit per character.
    EXPECT_EQ(wide.size(), text.size());
    EXPECT_EQ(AnsiFromWide(wide), text);
  }
}

TEST(AnsiTextTest, UsesTheAnsiCodePage) {
  // Bytes above 0x7F stand for other characters in other code pages, so the expectations below
  // hold only under 1252.
  if (GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is " << GetACP();
  EXPECT_EQ(WideFromAnsi("\xE9"), L"\u00E9");
  EXPECT_EQ(AnsiFromWide(L"\u00E9"), "\xE9");
  // This byte tells 1252 from Latin-1, which agrees on 0xE9 but maps 0x80 to U+0080.
  EXPECT_EQ(WideFromAnsi("\x80"), L"\u20AC");
}

}  // namespace
}  // namespace ostrelle
