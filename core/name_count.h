// NameCount: how many names a run writes, from the text the user gave.

#ifndef OSTRELLE_CORE_NAME_COUNT_H_
#define OSTRELLE_CORE_NAME_COUNT_H_

#include <cstdint>
#include <string_view>

namespace ostrelle {

// The text's number (NumberFromText), rounded to the nearest integer with
// ties to even and held in 16 bits: above 32767 it is 32767, the most one run
// writes; below -32768 it is -32768. A text without a number gives 0.
int16_t NameCountFromText(std::string_view text);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_COUNT_H_
