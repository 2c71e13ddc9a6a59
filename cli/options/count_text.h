// How --count reads its value: strictly, so that a count is never misread
// in silence. It takes a whole number written as digits, optionally grouped
// with '_' (1_000_000), optionally with a fraction and an exponent that
// together come to a whole number (1e6, 2.5e3). The Windows program's prompt
// reads counts its own, forgiving way (core's NameCountFromText); this is
// the command line's.

#ifndef OSTRELLE_CLI_OPTIONS_COUNT_TEXT_H_
#define OSTRELLE_CLI_OPTIONS_COUNT_TEXT_H_

#include <cstdint>
#include <string_view>

namespace ostrelle {

enum class CountTextProblem {
  kNone,
  kNotAWholeNumber,  // not in the form above ("1,000", "10k", ""), or not whole ("12.5")
  kBelowOne,         // 0 in any form ("0", "0e9"), or '-' before the form ("-5")
  kTooLarge,         // more than `largest`
};

struct CountReading {
  CountTextProblem problem = CountTextProblem::kNotAWholeNumber;
  int64_t count = 0;  // when problem is kNone: from 1 to `largest`
};

// Reads `text` as a count from 1 to `largest`, exactly: no digit is
// rounded, however long the text.
// REQUIRES: 1 <= largest < 10^17.
CountReading ReadCountText(std::string_view text, int64_t largest);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_COUNT_TEXT_H_
