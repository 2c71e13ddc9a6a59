/*
 * Tests how a number is read from the start of a text, in decimal or after an ampersand in base
 * 16, 8 or 2. Text that follows the number is ignored, and text without a number gives 0 rather
 * than an error. ExpectValues compares values through NumberFromText; the last test asks
 * ReadNumber whether there were digits and where the reading stopped.
 */
#include "core/number_from_text.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

struct NumberCase {
  std::string text;
  // Compared exactly, without a tolerance. Fractions in the cases therefore carry the L suffix: a
  // plain 0.906 would first be rounded to double and differ wherever long double is wider.
  long double value;
};

void ExpectValues(const std::vector<NumberCase>& cases) {
  for (const NumberCase& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    EXPECT_EQ(NumberFromText(c.text), c.value);
  }
}

TEST(NumberFromTextTest, DecimalForms) {
  ExpectValues({
      {"", 0},
      {"   ", 0},
      {"10", 10},
      {"     0.906", 0.906L},
      {"\t\r\n 42", 42},
      {"abc", 0},
      {"25 names", 25},
      {"12.5", 12.5L},
      {"-7", -7},
      {"+3", 3},
      {"1e3", 1000},
      {"1E3", 1000},
      {"1d3", 1000},
      {"1D3", 1000},
      {"2.5e-1", 0.25L},
      {"1e-3", 0.001L},
      {"1,000", 1},
      {"1.2.3", 1.2L},
      {".5", 0.5L},
      {"5.", 5},
      {"+", 0},
      {"-", 0},
      {".", 0},
      {"- 5", 0},
      {"0.000", 0},
      {"007", 7},
  });
}

TEST(NumberFromTextTest, AnExponentWithoutDigitsIsNotRead) {
  ExpectValues({{"1e", 1}, {"1e+", 1}, {"1E-x", 1}, {"4d", 4}, {"2.5ex3", 2.5L}});
}

TEST(NumberFromTextTest, OnlyTheFirst18SignificantDigitsCount) {
  ExpectValues({
      {"123456789012345678", 123456789012345678.0L},
      {"1234567890123456789", 1234567890123456780.0L},  // the 19th digit is read as 0
      {"123456789012345678999", 123456789012345678000.0L},
      {"123456789012345678.9", 123456789012345678.0L},
      {"0.0001234567890123456789", 0.000123456789012345678L},
      {"000000000000000000001", 1},  // leading zeros are not significant
  });
}

// The limit goes by the size of the value, not the written exponent: 10e4931 is 1e4932 and
// overflows too. Overflow gives 2^127 with the number's sign, not infinity; a value below 1e-4933
// becomes 0.
TEST(NumberFromTextTest, OverflowAndUnderflowLimits) {
  const long double two_to_127 = 170141183460469231731687303715884105728.0L;
  ExpectValues({
      {"1e4932", two_to_127},
      {"-1e4932", -two_to_127},
      {"10e4931", two_to_127},
      {"1e99999999999999", two_to_127},
      {"9e-4934", 0},
      {"0.99999e-4933", 0},
      {"1e-99999999999999", 0},
      {"0e999999", 0},
  });
  EXPECT_GT(NumberFromText("9.99e4931"), 9.98e4931L);
  EXPECT_GT(NumberFromText("1e-4933"), 0);
  EXPECT_GT(NumberFromText("1.5e-4933"), NumberFromText("1e-4933"));
}

// Without a suffix the digits choose the width: &HFFFF fills 16 bits and is -1, while the extra
// zero in &H0FFFF makes it 65535. One & after the digits reads 32 bits and two read 64, so
// &H80000000& is negative and &H80000000&& is not. Without a base letter the digits are octal: &17
// is 8 + 7 = 15.
TEST(NumberFromTextTest, AmpersandForms) {
  ExpectValues({
      {"&HFFFF", -1},
      {"&H0FFFF", 65535},
      {"&HFFFF&", 65535},
      {"&HFFFF&&", 65535},
      {"&HFFFF%", -1},
      {"&HFFFF?", 65535},
      {"&H10", 16},
      {"&h1f", 31},
      {"&17", 15},
      {"&O17", 15},
      {"&q17", 15},
      {"&B101", 5},
      {"&b102", 2},  // 2 is no binary digit
      {"&H1_2", 1},  // nor is a sign just below the small letters a hex digit
      {"  &H7FFF", 32767},
      {"&H8000", -32768},
      {"&H8000&", 32768},
      {"&H10000", 65536},
      {"&H7FFFFFFF", 2147483647},
      {"&H80000000", -2147483648.0L},
      {"&H80000000&", -2147483648.0L},
      {"&H80000000&&", 2147483648.0L},
      {"&H080000000", 2147483648.0L},
      {"&HFFFFFFFFFFFFFFFF", -1},
      {"&H0FFFFFFFFFFFFFFFF", -1},
      {"&HFFFFFFFFFFFFFFFF?", 0},
      {"&H7FFFFFFFFFFFFFFF??", 9223372036854775807.0L},
      {"&H10000000000000000", 0},  // 65 bits
      {"&H000000000000000001", 1},
      {"&B" + std::string(64, '1'), -1},
      {"&B1" + std::string(64, '0'), 0},
      {"&1777777777777777777777", -1},  // 22 octal digits, 64 bits
      {"&3777777777777777777777", 0},   // 65 bits
  });
}

TEST(NumberFromTextTest, AmpersandWithoutDigitsIsZero) {
  ExpectValues({{"&", 0}, {"&H", 0}, {"&HG1", 0}, {"&8", 0}, {"&%", 0}, {"&H&", 0}});
}

TEST(NumberFromTextTest, ReadingReportsWhereTheNumberEnds) {
  struct EndCase {
    std::string text;
    bool has_digits;
    size_t end;
  };
  const EndCase cases[] = {
      {"", false, 0},         {"  ", false, 2},          {"abc", false, 0},
      {"-", false, 0},        {"  12x", true, 4},        {"1.5e3z", true, 5},
      {"1e+", true, 1},       {"&HFF&&z", true, 6},      {"&H1???x", true, 6},
      {"&H1????", true, 6},   {"&Hz", false, 2},         {".5.", true, 2},
      {".0", true, 2},        {" -.000x", true, 6},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE("text: \"" + c.text + "\"");
    const NumberReading reading = ReadNumber(c.text);
    EXPECT_EQ(reading.has_digits, c.has_digits);
    EXPECT_EQ(reading.end, c.end);
  }
}

}  // namespace
}  // namespace ostrelle
