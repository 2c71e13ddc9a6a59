#include "core/number_from_text.h"

#include <cstdint>
#include <limits>

namespace ostrelle {
namespace {

// Digits beyond the 18th significant one are read but do not count.
constexpr int kSignificantDigits = 18;
// Decimal values of 10^4932 or more overflow; values below 10^-4933 are 0.
constexpr int64_t kLargestDecimalOrder = 4931;
constexpr int64_t kSmallestDecimalOrder = -4933;
// Exponents are read with saturation well beyond any value that still counts.
constexpr int64_t kExponentSaturation = 1000000;

bool IsLeadingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// Value of c as a digit of bases up to 36, or -1.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return -1;
}

// 10^0 to 10^27 are exact in extended precision (5^27 still fits in the
// 64-bit significand), and list frequencies only ever need these.
constexpr int kExactPowers = 28;
struct ExactPowersOfTen {
  long double values[kExactPowers];
  constexpr ExactPowersOfTen() : values() {
    long double power = 1;
    for (int k = 0; k < kExactPowers; ++k, power *= 10) values[k] = power;
  }
};
constexpr ExactPowersOfTen kPowersOfTen;

// 10^k: exact up to 10^27; beyond, by repeated squaring within a few units in
// the last place, the same on every build since all of them use x87 extended
// precision.
long double PowerOfTen(int64_t k) {
  if (k < kExactPowers) return kPowersOfTen.values[k];
  long double result = 1;
  long double square = 10;
  while (k > 0) {
    if (k & 1) result *= square;
    square *= square;
    k >>= 1;
  }
  return result;
}

// mantissa × 10^exponent, where the result is known to lie in range.
long double ScaleByPowerOfTen(uint64_t mantissa, int64_t exponent) {
  long double value = static_cast<long double>(mantissa);
  if (exponent >= 0) return value * PowerOfTen(exponent);
  // Two steps keep the divisor finite for the smallest values.
  constexpr int64_t kStep = 4900;
  if (-exponent > kStep) {
    value /= PowerOfTen(kStep);
    exponent += kStep;
  }
  return value / PowerOfTen(-exponent);
}

// a + b, held within ±kExponentSaturation.
int64_t AddWithinExponentLimits(int64_t a, int64_t b) {
  int64_t sum = a + b;  // both operands stay far below int64 limits
  if (sum > kExponentSaturation) return kExponentSaturation;
  if (sum < -kExponentSaturation) return -kExponentSaturation;
  return sum;
}

enum class TypeMark { kNone, kPercent, kAmpersand, kTwoAmpersands, kQuestion };

// Reads the optional mark after an '&' number's digits, advancing *i past it.
TypeMark ReadTypeMark(std::string_view text, size_t* i) {
  if (*i >= text.size()) return TypeMark::kNone;
  switch (text[*i]) {
    case '%':
      ++*i;
      return TypeMark::kPercent;
    case '&':
      ++*i;
      if (*i < text.size() && text[*i] == '&') {
        ++*i;
        return TypeMark::kTwoAmpersands;
      }
      return TypeMark::kAmpersand;
    case '?': {
      int marks = 0;
      while (*i < text.size() && text[*i] == '?' && marks < 3) {
        ++*i;
        ++marks;
      }
      return TypeMark::kQuestion;
    }
    default:
      return TypeMark::kNone;
  }
}

int64_t AsSigned64(uint64_t pattern) {
  if (pattern <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    return static_cast<int64_t>(pattern);
  }
  return -static_cast<int64_t>(~pattern) - 1;
}

// The value of a digit pattern given its mark, widening 16- and 32-bit
// patterns with their top bit set to negative numbers unless a mark or a
// leading zero says the number is wider.
long double ValueOfPattern(uint64_t pattern, bool leading_zero, TypeMark mark) {
  if (mark == TypeMark::kQuestion) {
    return (pattern >> 63) != 0 ? 0 : static_cast<long double>(pattern);
  }
  if (!leading_zero) {
    bool fits_16_bits = pattern <= 0xFFFFu;
    bool fits_32_bits = pattern <= 0xFFFFFFFFu;
    bool wider_than_16 = mark == TypeMark::kAmpersand || mark == TypeMark::kTwoAmpersands;
    if (fits_16_bits && (pattern & 0x8000u) != 0 && !wider_than_16) {
      return static_cast<long double>(static_cast<int64_t>(pattern) - 0x10000);
    }
    if (!fits_16_bits && fits_32_bits && (pattern & 0x80000000u) != 0 &&
        mark != TypeMark::kTwoAmpersands) {
      return static_cast<long double>(static_cast<int64_t>(pattern) - 0x100000000);
    }
  }
  return static_cast<long double>(AsSigned64(pattern));
}

// Reads "&[HOQB]digits[mark]" starting at the ampersand.
NumberReading ReadBasedInteger(std::string_view text, size_t start) {
  size_t i = start + 1;
  int base = 8;
  if (i < text.size()) {
    switch (text[i]) {
      case 'H': case 'h': base = 16; ++i; break;
      case 'O': case 'o': case 'Q': case 'q': base = 8; ++i; break;
      case 'B': case 'b': base = 2; ++i; break;
      default: break;
    }
  }
  const int bits_per_digit = base == 16 ? 4 : base == 8 ? 3 : 1;
  const size_t first_digit = i;
  uint64_t pattern = 0;
  bool too_wide = false;
  for (; i < text.size(); ++i) {
    int digit = DigitValue(text[i]);
    if (digit < 0 || digit >= base) break;
    if ((pattern >> (64 - bits_per_digit)) != 0) too_wide = true;
    pattern = (pattern << bits_per_digit) | static_cast<uint64_t>(digit);
  }
  NumberReading reading;
  reading.has_digits = i > first_digit;
  TypeMark mark = ReadTypeMark(text, &i);
  reading.end = i;
  if (reading.has_digits && !too_wide) {
    reading.value = ValueOfPattern(pattern, text[first_digit] == '0', mark);
  }
  return reading;
}

// Reads "[+-]digits[.digits][(E|e|D|d)[+-]digits]" from `start`.
NumberReading ReadDecimal(std::string_view text, size_t start) {
  size_t i = start;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint64_t mantissa = 0;
  int significant = 0;
  int64_t exponent = 0;
  bool has_digits = false;
  // Leading zeros are not significant; they only show that a digit was read.
  for (; i < text.size() && text[i] == '0'; ++i) has_digits = true;
  for (; i < text.size() && IsDecimalDigit(text[i]); ++i) {
    has_digits = true;
    if (significant < kSignificantDigits) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
      ++significant;
    } else {
      exponent = AddWithinExponentLimits(exponent, 1);  // an uncounted digit still scales
    }
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (mantissa == 0) {
      for (; i < text.size() && text[i] == '0'; ++i) {
        has_digits = true;
        exponent = AddWithinExponentLimits(exponent, -1);  // a leading zero only shifts the point
      }
    }
    for (; i < text.size() && IsDecimalDigit(text[i]); ++i) {
      has_digits = true;
      if (significant < kSignificantDigits) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(text[i] - '0');
        ++significant;
        --exponent;
      }
    }
  }
  NumberReading reading;
  if (!has_digits) {
    reading.end = start;
    return reading;
  }
  reading.has_digits = true;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    size_t j = i + 1;
    bool negative_exponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative_exponent = text[j] == '-';
      ++j;
    }
    if (j < text.size() && IsDecimalDigit(text[j])) {
      int64_t written = 0;
      for (; j < text.size() && IsDecimalDigit(text[j]); ++j) {
        written = AddWithinExponentLimits(written * 10 > kExponentSaturation ? kExponentSaturation : written * 10,
                                text[j] - '0');
      }
      exponent = AddWithinExponentLimits(exponent, negative_exponent ? -written : written);
      i = j;
    }
  }
  reading.end = i;
  if (mantissa == 0) return reading;
  const int64_t order = significant - 1 + exponent;  // value lies in [10^order, 10^(order+1))
  long double magnitude;
  if (order > kLargestDecimalOrder) {
    magnitude = kDecimalOverflowValue;
    reading.overflowed = true;
  } else if (order < kSmallestDecimalOrder) {
    magnitude = 0;
  } else {
    magnitude = ScaleByPowerOfTen(mantissa, exponent);
  }
  reading.value = negative ? -magnitude : magnitude;
  return reading;
}

}  // namespace

NumberReading ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsLeadingBlank(text[i])) ++i;
  if (i == text.size()) {
    NumberReading nothing;
    nothing.end = i;
    return nothing;
  }
  if (text[i] == '&') return ReadBasedInteger(text, i);
  return ReadDecimal(text, i);
}

long double NumberFromText(std::string_view text) { return ReadNumber(text).value; }

}  // namespace ostrelle
