// Comparing a run's output with what it should be: when they differ, the
// failure shows the first line where they part, by number and text, instead
// of two outputs too long to read or a bare hash.
//
//   EXPECT_PRED_FORMAT2(SameLines, actual, expected);

#ifndef OSTRELLE_TESTS_FIRST_DIFFERENCE_H_
#define OSTRELLE_TESTS_FIRST_DIFFERENCE_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace ostrelle {

// The first line (from 1) where `actual` and `expected` differ, with both
// lines' text; success when they are the same bytes. Lines end at '\n', and
// what cannot be read as it is (the CR of CR LF, bytes of other code pages)
// is shown escaped, so that a difference in line ends or a single byte shows.
::testing::AssertionResult SameLines(const char* actual_expression,
                                     const char* expected_expression, std::string_view actual,
                                     std::string_view expected);

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_FIRST_DIFFERENCE_H_
