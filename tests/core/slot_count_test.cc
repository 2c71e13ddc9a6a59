/*
 * Checks the path from a frequency field's text to its slot count: NumberFromText reads the field,
 * SlotCountFromFrequency turns the number into slots. Chosen fields cover ties, negatives and
 * overflow. A sweep then covers 0.000 to 99.999.
 */
#include "core/slot_count.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/number_from_text.h"

namespace ostrelle {
namespace {

TEST(SlotCountTest, SinglePrecisionStepsDecideTheCount) {
  struct Case {
    std::string frequency_field;
    int32_t slots;
  };
  // The ties fit adding 1 before rounding halves to even: 0.0015 makes 2.5 and so 2, 0.0025 makes
  // 3.5 and so 4.
  const Case cases[] = {
      {" 0.906", 907},
      {"", 1},
      {" 0.000", 1},
      {"abc", 1},
      {"0.0004", 1},
      {"0.0005", 2},
      {"0.0015", 2},
      {"0.0025", 4},
      {"0.1265", 127},  // exact decimal arithmetic would give 128
      {"1.0005", 1001},  // and here 1002
      {"-0.001", 0},
      {"-0.002", -1},
      {" 3.318", 3319},
      {"99.999", 99999 + 1},
      {"1e300", INT32_MAX},
      {"-1e300", INT32_MIN},
      {"1e4932", INT32_MAX},  // the overflow value 2^127 still overflows the count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("frequency field: \"" + c.frequency_field + "\"");
    EXPECT_EQ(SlotCountFromFrequency(NumberFromText(c.frequency_field)), c.slots);
  }
}

TEST(SlotCountTest, EveryThreeDecimalFrequencyGivesAThousandSlotsAPercentPlusOne) {
  for (int thousandths = 0; thousandths <= 99999; ++thousandths) {
    // Pads the fraction by hand to three digits: 7 gets two zeros and reads 0.007, 42 gets one and
    // reads 0.042.
    const std::string text = std::to_string(thousandths / 1000) + "." +
                             std::string(thousandths % 1000 < 100 ? 1 : 0, '0') +
                             std::string(thousandths % 1000 < 10 ? 1 : 0, '0') +
                             std::to_string(thousandths % 1000);
    ASSERT_EQ(SlotCountFromFrequency(NumberFromText(text)), thousandths + 1) << text;
  }
}

}  // namespace
}  // namespace ostrelle
