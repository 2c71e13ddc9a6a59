/*
 * Checks how the bytes of a name list are read: text that is valid UTF-8 passes unchanged, and
 * text that is not is converted from Windows-1252. The first test probes the border between the
 * two with Utf8FromListBytes and holds IsUtf8 to the same verdict. The second goes through the
 * bytes 80 to 9F one at a time with AppendUtf8Of1252Byte.
 */
#include "cli/shaping/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

TEST(Windows1252Test, BytesThatAreNotUtf8AreReadAsWindows1252) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string utf8;
  };
  // A sequence that fails as UTF-8 is converted byte by byte, so the surrogate ED A0 80 comes out
  // as three characters: i acute, a no-break space and the euro sign.
  const Case cases[] = {
      {"ASCII", "SMITH", "SMITH"},
      {"1252 e acute", "JOS\xC9", "JOS\xC3\x89"},
      {"1252 u umlaut then ASCII", "M\xDCLLER", "M\xC3\x9CLLER"},
      {"UTF-8 kept", "JOS\xC3\x89", "JOS\xC3\x89"},
      {"UTF-8 three bytes kept", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"UTF-8 four bytes kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"UTF-8 with the lowest continuation byte kept", "\xC2\x80", "\xC2\x80"},
      {"UTF-8 with the highest continuation byte kept", "\xDF\xBF", "\xDF\xBF"},
      {"1252 euro sign", "\x80", "\xE2\x82\xAC"},
      {"1252 S caron", "\x8A", "\xC5\xA0"},
      {"1252 Y diaeresis", "\x9F", "\xC5\xB8"},
      {"1252 no-break space", "\xA0", "\xC2\xA0"},
      {"1252 y diaeresis", "\xFF", "\xC3\xBF"},
      {"undefined 0x81", "\x81", "\xC2\x81"},
      {"undefined 0x8D", "\x8D", "\xC2\x8D"},
      {"undefined 0x8F", "\x8F", "\xC2\x8F"},
      {"undefined 0x90", "\x90", "\xC2\x90"},
      {"undefined 0x9D", "\x9D", "\xC2\x9D"},
      {"UTF-8 cut short by the name field", "AB\xC3", "AB\xC3\x83"},
      {"overlong form is not UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate is not UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      // Each lead byte's bounds on the second byte, from both sides.
      {"lowest three-byte form kept", "\xE0\xA0\x80", "\xE0\xA0\x80"},
      {"overlong three-byte form is not UTF-8", "\xE0\x9F\xBF", "\xC3\xA0\xC5\xB8\xC2\xBF"},
      {"last code point before the surrogates kept", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"lowest four-byte form kept", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
      {"overlong four-byte form is not UTF-8", "\xF0\x8F\xBF\xBF",
       "\xC3\xB0\xC2\x8F\xC2\xBF\xC2\xBF"},
      {"highest code point kept", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"beyond the highest code point is not UTF-8", "\xF4\x90\x80\x80",
       "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"beyond U+10FFFF is not UTF-8", "\xF4\x90\x80\x80",
       "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"lead byte without its continuation", "\xC3Z", "\xC3\x83Z"},
      {"lead byte 0xF5 is not UTF-8", "\xF5\x80\x80\x80",
       "\xC3\xB5\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
      {"a third byte past the continuations is not UTF-8", "\xE2\x82\xC0",
       "\xC3\xA2\xE2\x80\x9A\xC3\x80"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8FromListBytes(c.bytes), c.utf8);
    // Only UTF-8 comes through unchanged: every other byte grows.
    EXPECT_EQ(IsUtf8(c.bytes), c.utf8 == c.bytes);
  }
}

// The code page's own table for the bytes where it differs from Latin-1,
// the five it leaves undefined kept as the C1 controls Windows gives them.
TEST(Windows1252Test, EveryByteFrom0x80To0x9FIsItsCodePoint) {
  // Indexed by the byte less 0x80: 8A is entry 10, which holds 0x0160.
  constexpr char32_t kCodePoints[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  for (int i = 0; i < 32; ++i) {
    const char32_t c = kCodePoints[i];
    std::string expected;
    // The expected bytes are worked out here rather than with the code under test. For 0x0160 the
    // upper bits give C0 | 5 and the lower six 80 | 20, so C5 A0. One-byte forms need no branch,
    // as the smallest entry is 0x0081.
    if (c < 0x800) {
      expected = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      // Three bytes are enough, the largest entry being 0x2122. The euro sign 0x20AC splits into
      // 2, 2 and 2C, which gives E2 82 AC.
      expected = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F))};
    }
    SCOPED_TRACE(0x80 + i);
    std::string utf8;
    // The function appends, so the string has to start empty for each byte.
    AppendUtf8Of1252Byte(static_cast<unsigned char>(0x80 + i), utf8);
    EXPECT_EQ(utf8, expected);
  }
}

}  // namespace
}  // namespace ostrelle
