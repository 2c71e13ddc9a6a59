#include "core/list_reading/frequency_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/number_from_text.h"
#include "core/slot_count.h"

namespace ostrelle {
namespace {

TEST(FrequencyFieldTest, CommonFieldsTakeTheQuickWayAndOthersDoNot) {
  struct Case {
    std::string field;
    bool common;
  };
  const Case cases[] = {
      {" 0.906", true}, {"3.318", true},  {"99.999", true}, {"-0.002", true}, {"+1", true},
      {".5", true},     {"5.", true},     {"000000", true}, {"  -0", true},   {"0.1265", true},
      {"", false},      {"      ", false}, {" .", false},   {"1.2.3", false}, {"1e3", false},
      {"&H10", false},  {"\t0.906", false}, {"0.906 ", false}, {"- 1", false}, {"n/a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field: \"" + c.field + "\"");
    EXPECT_EQ(CommonFrequencyFieldSlotCount(c.field).has_value(), c.common);
  }
}

TEST(FrequencyFieldTest, OnlyTheCensusShapeTakesTheQuickestWay) {
  struct Case {
    std::string field;
    std::optional<int32_t> slot_count;
  };
  const Case cases[] = {
      {" 0.906", 907}, {" 0.000", 1},  {" 9.999", 10000}, {" 3.318", 3319},
      {"  .906", {}},  {"0.9060", {}}, {" 0.90", {}},     {"-0.906", {}},
      {" 0,906", {}},  {" 0.9O6", {}}, {" 0.90 ", {}},    {"10.000", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field: \"" + c.field + "\"");
    EXPECT_EQ(CensusFrequencyFieldSlotCount(c.field), c.slot_count);
  }
}

// A field ends where its view ends, whatever bytes lie after it: a short
// last line's field can sit before bytes an earlier line left behind, here
// the census shape's last digit and one more.
TEST(FrequencyFieldTest, NoByteAfterTheFieldIsRead) {
  struct Case {
    size_t length;
    std::optional<int32_t> census, common;
  };
  const Case cases[] = {
      {0, {}, {}},  {1, {}, {}},  {2, {}, 1},    {3, {}, 1},
      {4, {}, 901}, {5, {}, 901}, {6, 907, 907}, {7, {}, {}},
  };
  const std::string_view line = " 0.9061";
  for (const Case& c : cases) {
    const std::string_view field = line.substr(0, c.length);
    SCOPED_TRACE("field: \"" + std::string(field) + "\"");
    EXPECT_EQ(CensusFrequencyFieldSlotCount(field), c.census);
    // The common way REQUIRES a field no longer than the frequency field.
    if (c.length <= kFrequencyFieldLength) {
      EXPECT_EQ(CommonFrequencyFieldSlotCount(field), c.common);
    }
  }
}

// The census shape is tested on the whole field at once, so every byte
// value at every position must be told apart, those next to the digits
// (':' to '?', '/') and those that carry into the next byte included.
TEST(FrequencyFieldTest, EveryByteValueAtEveryPositionOfTheCensusShape) {
  const std::string shape = " 3.318";
  for (size_t position = 0; position < shape.size(); ++position) {
    for (int value = 0; value < 256; ++value) {
      std::string field = shape;
      field[position] = static_cast<char>(value);
      const bool is_digit = value >= '0' && value <= '9';
      const bool fits = position == 0 ? value == ' ' : position == 2 ? value == '.' : is_digit;
      std::optional<int32_t> expected;
      if (fits) {
        const auto digit = [&field](size_t i) { return field[i] - '0'; };
        expected = digit(1) * 1000 + digit(3) * 100 + digit(4) * 10 + digit(5) + 1;
      }
      ASSERT_EQ(CensusFrequencyFieldSlotCount(field), expected)
          << "byte " << value << " at position " << position;
    }
  }
}

// Every field of up to six characters over the characters that decide how a
// frequency is read: the quick ways (the census shape first, then the common
// field) must give exactly the general reader's slot count wherever they
// answer. That is 16^6 + 16^5 + ... + 1, about 17.9
// million fields: a second or two natively and under Wine. On the 32-bit
// build under an emulator it takes far longer, so it is a suite of its own
// that such a run can leave out (--gtest_filter=-FrequencyFieldExhaustiveTest.*).
TEST(FrequencyFieldExhaustiveTest, TheQuickWayGivesTheGeneralReadersSlotCount) {
  static constexpr char kCharacters[] = "0123456789. +-e&";
  static_assert(sizeof kCharacters - 1 == 16, "four bits a character");
  int64_t answered = 0;
  int64_t answered_as_census_field = 0;
  int failures = 0;
  for (size_t length = 0; length <= kFrequencyFieldLength; ++length) {
    const uint32_t fields = uint32_t{1} << (4 * length);
    char text[kFrequencyFieldLength];
    for (uint32_t n = 0; n < fields; ++n) {
      for (size_t i = 0; i < length; ++i) text[i] = kCharacters[(n >> (4 * i)) & 0xF];
      const std::string_view field(text, length);
      const std::optional<int32_t> census = CensusFrequencyFieldSlotCount(field);
      const std::optional<int32_t> quick = CommonFrequencyFieldSlotCount(field);
      if (census) {
        ++answered_as_census_field;
        if (census != quick && ++failures <= 10) {
          ADD_FAILURE() << "field \"" << field << "\": the census shape gives " << *census
                        << " slots, the common way " << (quick ? *quick : -1);
        }
      }
      if (!quick) continue;
      ++answered;
      const int32_t general = SlotCountFromFrequency(NumberFromText(field));
      if (*quick != general && ++failures <= 10) {
        ADD_FAILURE() << "field \"" << field << "\": " << *quick << " slots, the general reader "
                      << general;
      }
    }
  }
  // Blanks, a sign, then digits with at most one point: a count worked out
  // by hand would only restate the rule, but it must be millions.
  EXPECT_GT(answered, 1000000);
  // The census shape: a blank, a digit, a point, three digits.
  EXPECT_EQ(answered_as_census_field, 10 * 10 * 10 * 10);
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace ostrelle
