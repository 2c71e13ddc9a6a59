// The slot count of a list line's frequency field, read without the general
// number reader where the field is written as nearly every real list writes
// it. Loading the census surnames means reading 88,799 such fields, so the
// general reader's cost shows in every load and in a whole run. The census
// lists' own shape, " 0.906", is tried first, with no loop at all; a line of
// both fields goes to it straight away, which makes the surname load quicker
// again than the common way alone (figures in docs/benchmarks.md,
// BM_LoadSurnames).
//
// Both must give exactly what SlotCountFromFrequency(NumberFromText(field))
// gives; a test checks that for every field of up to six characters over
// digits, point, blank, both signs, 'e' and '&', and another that the census
// shape's test of the whole field at once tells every byte value apart at
// every position.

#ifndef OSTRELLE_CORE_LIST_READING_FREQUENCY_FIELD_H_
#define OSTRELLE_CORE_LIST_READING_FREQUENCY_FIELD_H_

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/name_list_format.h"
#include "core/port/bits.h"
#include "core/slot_count.h"

namespace ostrelle {

// The 8 bytes of a list line from column 13 on, columns 13 and 14 (the end
// of the name field) in the low bytes and the frequency field in the upper
// six, as the loader reads them from a line of both fields in one load.
// REQUIRES: 8 readable bytes at `bytes`.
inline uint64_t FrequencyWordAt(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (!kLittleEndian) word = ReversedBytes(word);
  return word;
}

// For a frequency word whose field has the census lists' own shape, " 0.906"
// (a blank, a digit, a point, three digits): its slot count, the frequency
// in thousandths plus one, which is at least 1. For any other field: 0. The
// whole field is tested at once, eight bytes in one register: a byte is a
// digit when its high half is 3 and stays 3 once 6 is added to it, and the
// fixed bytes must equal the blank and the point. The low two bytes are not
// looked at.
inline int32_t CensusFrequencyWordSlotCount(uint64_t word) {
  // Bytes 3, 5, 6 and 7 are digits, byte 2 the blank and byte 4 the point.
  constexpr uint64_t kTested = 0xF0F0F0FFF0FF0000;
  constexpr uint64_t kExpected = 0x3030302E30200000;
  constexpr uint64_t kDigitPush = 0x0606060006000000;
  // A byte that carries into the next one when 6 is added has a high half
  // of F, so it fails the first test whatever it does to its neighbour.
  if (((word & kTested) != kExpected) | (((word + kDigitPush) & kTested) != kExpected)) return 0;
  const auto digit = [word](int byte) { return static_cast<int32_t>(word >> (8 * byte) & 0xF); };
  return digit(3) * 1000 + digit(5) * 100 + digit(6) * 10 + digit(7) + 1;
}

// CensusFrequencyWordSlotCount for a field given on its own.
inline std::optional<int32_t> CensusFrequencyFieldSlotCount(std::string_view field) {
  if (field.size() != kFrequencyFieldLength) return std::nullopt;
  char bytes[8] = {};
  std::memcpy(bytes + 2, field.data(), kFrequencyFieldLength);
  const int32_t slot_count = CensusFrequencyWordSlotCount(FrequencyWordAt(bytes));
  if (slot_count == 0) return std::nullopt;
  return slot_count;
}

// For a field of blanks, then an optional sign, then at least one digit with
// at most one point among them, running to the field's end: its slot count.
// Nothing for any other field. REQUIRES: field.size() <= kFrequencyFieldLength.
inline std::optional<int32_t> CommonFrequencyFieldSlotCount(std::string_view field) {
  if (const std::optional<int32_t> census = CensusFrequencyFieldSlotCount(field)) return census;
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  uint32_t digits = 0;  // six digits at most, so no overflow
  int decimals = 0;
  bool has_digit = false;
  bool has_point = false;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c >= '0' && c <= '9') {
      digits = digits * 10 + static_cast<uint32_t>(c - '0');
      has_digit = true;
      decimals += has_point;
    } else if (c == '.' && !has_point) {
      has_point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!has_digit) return std::nullopt;
  // Below 100 % with at most three decimals every single-precision step is
  // exact, so the count is plain integer arithmetic, and the division below,
  // the slowest step of reading a line, is not needed.
  static constexpr uint32_t kThousandthsPer[4] = {1000, 100, 10, 1};
  if (decimals <= 3) {
    const uint32_t thousandths = digits * kThousandthsPer[decimals];  // below 10^9
    if (thousandths < 100000) {
      const auto count = static_cast<int32_t>(thousandths);
      return negative ? 1 - count : count + 1;
    }
  }
  static constexpr double kPowersOfTen[kFrequencyFieldLength] = {1, 10, 100, 1e3, 1e4, 1e5};
  // The quotient is rounded once to double and once more to float. That
  // equals rounding the exact value once to float, as the general reader's
  // extended value does: a quotient of integers below 10^6 by 10^k lies
  // more than 2^-42 of itself away from any float halfway point, far above
  // double's rounding error. The exhaustive test shows it too.
  float f = static_cast<float>(digits / kPowersOfTen[decimals]);
  if (negative) f = -f;
  return SlotCountFromSingle(f);
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_LIST_READING_FREQUENCY_FIELD_H_
