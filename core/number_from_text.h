// Reading numbers out of text: the one conversion the program uses for the
// frequency field of a name list line and for the count the user types.
//
// A text is read from its start: leading blanks, tabs, CRs and LFs are
// skipped, then either a decimal number (sign, digits, one point, an exponent
// with E, e, D or d) or an '&' integer in base 16, 8 or 2 with its optional
// type mark. Reading stops quietly at the first character that does not
// continue the number; a text that does not begin with a number is 0.

#ifndef OSTRELLE_CORE_NUMBER_FROM_TEXT_H_
#define OSTRELLE_CORE_NUMBER_FROM_TEXT_H_

#include <cfloat>
#include <cstddef>
#include <string_view>

namespace ostrelle {

// Slot counts and counts are rounded from the full extended-precision value;
// a narrower long double would change them.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended format");

struct NumberReading {
  long double value = 0;    // 0 when no number was found
  bool has_digits = false;  // whether any digit was read
  bool overflowed = false;  // the number was too large: value holds kDecimalOverflowValue
  size_t end = 0;           // index just past the last character taken
};

// Reads the number at the start of `text`. Never fails.
NumberReading ReadNumber(std::string_view text);

// The value of ReadNumber(text).
long double NumberFromText(std::string_view text);

// The largest magnitude a decimal number can have: 10^4932 or more reads as
// this, with its sign.
constexpr long double kDecimalOverflowValue = 170141183460469231731687303715884105728.0L;  // 2^127

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NUMBER_FROM_TEXT_H_
