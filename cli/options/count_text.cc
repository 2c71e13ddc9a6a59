#include "cli/options/count_text.h"

#include <algorithm>
#include <string>

namespace ostrelle {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads digits from `*at`, appending them to `digits`; with `grouped`, a
// single '_' may stand between two digits. False when no digit is there or
// a '_' does not stand between two digits.
bool ReadDigits(std::string_view text, size_t* at, bool grouped, std::string* digits) {
  size_t i = *at;
  if (i >= text.size() || !IsDigit(text[i])) return false;
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      *digits += text[i++];
    } else if (grouped && text[i] == '_' && i + 1 < text.size() && IsDigit(text[i + 1])) {
      ++i;
    } else {
      break;
    }
  }
  *at = i;
  return true;
}

// An exponent's digits, held once they are far past any count that could
// still come to a whole number in range: past the digits of any text too,
// since a long enough run of zeros pays for a negative exponent, and far
// enough below int64_t's limit that the scale cannot overflow.
constexpr int64_t kExponentHold = int64_t{1} << 50;

}  // namespace

CountReading ReadCountText(std::string_view text, int64_t largest) {
  CountReading reading;
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  // The number's significant digits, and the power of ten they are scaled by.
  std::string digits;
  if (!ReadDigits(text, &i, true, &digits)) return reading;
  int64_t scale = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    const size_t fraction_start = digits.size();
    if (!ReadDigits(text, &i, false, &digits)) return reading;
    scale -= static_cast<int64_t>(digits.size() - fraction_start);
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    std::string exponent_digits;
    if (!ReadDigits(text, &i, false, &exponent_digits)) return reading;
    int64_t exponent = 0;
    for (const char digit : exponent_digits) {
      exponent = std::min(exponent * 10 + (digit - '0'), kExponentHold);
    }
    scale += exponent_negative ? -exponent : exponent;
  }
  if (i != text.size()) return reading;

  // Exact arithmetic on the digits: leading zeros say nothing, and trailing
  // ones may pay for a negative scale.
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    reading.problem = CountTextProblem::kBelowOne;
    return reading;
  }
  digits.erase(0, first);
  while (scale < 0 && digits.back() == '0') {
    digits.pop_back();
    ++scale;
  }
  if (scale < 0) return reading;
  if (negative) {
    reading.problem = CountTextProblem::kBelowOne;
    return reading;
  }
  // `largest` has at most 17 digits, so a longer number is too large, and a
  // shorter one is computed without overflow.
  if (static_cast<int64_t>(digits.size()) + scale > 17) {
    reading.problem = CountTextProblem::kTooLarge;
    return reading;
  }
  int64_t count = 0;
  for (const char digit : digits) count = count * 10 + (digit - '0');
  for (int64_t k = 0; k < scale; ++k) count *= 10;
  if (count > largest) {
    reading.problem = CountTextProblem::kTooLarge;
    return reading;
  }
  reading.problem = CountTextProblem::kNone;
  reading.count = count;
  return reading;
}

}  // namespace ostrelle
