#include "cli/options/count_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ostrelle {
namespace {

// --count's own rows are in command_line_test.cc; these hold the reader to
// its exact arithmetic at the widest bound it allows, 17 digits.
TEST(CountTextTest, SeventeenDigitsAreExact) {
  constexpr int64_t kLargest = 99999999999999999;
  struct Case {
    std::string_view text;
    CountTextProblem problem;
    int64_t count;
  };
  const Case cases[] = {
      {"99999999999999999", CountTextProblem::kNone, kLargest},
      {"99_999_999_999_999_999", CountTextProblem::kNone, kLargest},
      {"9999999999999999.9e1", CountTextProblem::kNone, kLargest},
      {"10000000000000000", CountTextProblem::kNone, 10000000000000000},
      {"1e16", CountTextProblem::kNone, 10000000000000000},
      {"100000000000000000", CountTextProblem::kTooLarge, 0},
      {"1e17", CountTextProblem::kTooLarge, 0},
      {"999999999999999990e-1", CountTextProblem::kNone, kLargest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CountReading reading = ReadCountText(c.text, kLargest);
    EXPECT_EQ(reading.problem, c.problem);
    if (c.problem == CountTextProblem::kNone) {
      EXPECT_EQ(reading.count, c.count);
    }
  }
  EXPECT_EQ(ReadCountText("1000", 999).problem, CountTextProblem::kTooLarge);
  EXPECT_EQ(ReadCountText("999", 999).count, 999);
}

// Texts as long as a command line allows: an exponent of more digits than
// the others have is still exact, whether zeros pay for it or it for them.
TEST(CountTextTest, ExponentsPastTheOtherDigitsAreExact) {
  const std::string zeros(100000, '0');
  struct Case {
    std::string text;
    CountTextProblem problem;
    int64_t count;
  };
  const Case cases[] = {
      {"1" + zeros + "e-100000", CountTextProblem::kNone, 1},
      {"1" + zeros + "e-100001", CountTextProblem::kNotAWholeNumber, 0},  // 0.1
      {"0." + zeros + "1e100001", CountTextProblem::kNone, 1},
      {"0." + zeros + "1e100002", CountTextProblem::kNone, 10},
      {"0." + zeros + "1e100000", CountTextProblem::kNotAWholeNumber, 0},
      {"1e99999999999999999999", CountTextProblem::kTooLarge, 0},
      {"1e-99999999999999999999", CountTextProblem::kNotAWholeNumber, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(c.text.size() - 10));
    const CountReading reading = ReadCountText(c.text, 1000);
    EXPECT_EQ(reading.problem, c.problem);
    if (c.problem == CountTextProblem::kNone) {
      EXPECT_EQ(reading.count, c.count);
    }
  }
}

}  // namespace
}  // namespace ostrelle
