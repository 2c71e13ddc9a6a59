/*
 * Runs a table of byte strings through Utf8FromListBytes, expecting well-formed UTF-8 back
 * unchanged and other input read byte by byte as Windows-1252.
 */
#include "cli/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

TEST(Windows1252Test, BytesThatAreNotUtf8AreReadAsWindows1252) {
  struct Case {
    const char* what;
    // Built from a plain literal, which ends at its first zero byte, so a row holding one would be
    // cut short.
    std::string bytes;
    std::string utf8;
  };
  // A \x escape takes in every hex digit after it: "\xDCLLER" works because L is not one, but a
  // following A to F would need a split literal. In the surrogate row ED, A0 and 80 each convert
  // alone, to C3 AD, C2 A0 and E2 82 AC.
  const Case cases[] = {
      {"ASCII", "SMITH", "SMITH"},
      {"1252 e acute", "JOS\xC9", "JOS\xC3\x89"},
      {"1252 u umlaut then ASCII", "M\xDCLLER", "M\xC3\x9CLLER"},
      {"UTF-8 kept", "JOS\xC3\x89", "JOS\xC3\x89"},
      {"UTF-8 three bytes kept", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"UTF-8 four bytes kept", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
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
      {"beyond U+10FFFF is not UTF-8", "\xF4\x90\x80\x80",
       "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"lead byte without its continuation", "\xC3Z", "\xC3\x83Z"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace tells which row failed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8FromListBytes(c.bytes), c.utf8);
  }
}

}  // namespace
}  // namespace ostrelle
