// Fuzzes the number reader with arbitrary bytes. Besides what the sanitizers
// catch, it checks properties every text must have: the value is finite (a
// decimal past the range reads as the documented limit), reading never passes
// the end, the value is decided by the characters taken alone, leading blanks
// and a minus sign change nothing but what they should, and the conversions
// built on the reader stay defined for every value it gives.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/name_count.h"
#include "core/number_from_text.h"
#include "core/slot_count.h"
#include "fuzz/fuzz_check.h"

namespace ostrelle {
namespace {

bool SameReading(const NumberReading& a, const NumberReading& b, size_t end_shift) {
  return a.value == b.value && a.has_digits == b.has_digits && a.end == b.end + end_shift;
}

size_t FirstNonBlank(std::string_view text) {
  size_t i = 0;
  while (i < text.size() &&
         (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) {
    ++i;
  }
  return i;
}

void CheckReading(std::string_view text) {
  const NumberReading reading = ReadNumber(text);
  FuzzCheck(reading.end <= text.size(), "reading stays within the text");
  FuzzCheck(std::isfinite(reading.value), "the value is finite");
  FuzzCheck(reading.has_digits || reading.value == 0, "a text without digits reads as 0");
  FuzzCheck(NumberFromText(text) == reading.value, "NumberFromText gives ReadNumber's value");

  const NumberReading taken = ReadNumber(text.substr(0, reading.end));
  FuzzCheck(SameReading(taken, reading, 0), "the characters taken alone give the same reading");

  for (std::string_view blanks : {std::string_view(" "), std::string_view("\t\r\n  ")}) {
    const std::string padded = std::string(blanks) + std::string(text);
    FuzzCheck(SameReading(ReadNumber(padded), reading, blanks.size()),
              "leading blanks change nothing but the end");
  }

  const size_t start = FirstNonBlank(text);
  if (start < text.size() && (text[start] == '.' || (text[start] >= '0' && text[start] <= '9'))) {
    std::string negated(text);
    negated.insert(start, 1, '-');
    const NumberReading negative = ReadNumber(negated);
    // Without digits nothing is taken, the sign included.
    const size_t end = reading.has_digits ? reading.end + 1 : reading.end;
    FuzzCheck(negative.value == -reading.value && negative.end == end &&
                  negative.has_digits == reading.has_digits,
              "a minus sign negates the value");
  }

  // Both narrow the extended value to integers; UBSan reports any
  // conversion that falls outside the target type.
  const int16_t count = NameCountFromText(text);
  const long double rounded = std::nearbyint(reading.value);
  FuzzCheck(rounded > 32767 ? count == 32767 : rounded < -32768 ? count == -32768 : count == rounded,
            "the name count is the rounded value held to 16 bits");
  const int32_t slots = SlotCountFromFrequency(reading.value);
  FuzzCheck(reading.value >= 0 ? slots >= 1 : slots <= 1, "a frequency's sign decides its slots");
}

}  // namespace
}  // namespace ostrelle

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ostrelle::CheckReading(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
