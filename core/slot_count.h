// How many slots a name of a given frequency gets: frequency × 1000 + 1,
// worked out in single precision with every step rounded to nearest, ties to
// even. Lists written with three decimals get exactly 1000 × frequency + 1;
// finer frequencies are decided by the single-precision steps (0.1265 gives
// 127, not 128), and stored lists rely on that.

#ifndef OSTRELLE_CORE_SLOT_COUNT_H_
#define OSTRELLE_CORE_SLOT_COUNT_H_

#include <cstdint>

namespace ostrelle {

// The slot count for `frequency`, a percentage. Counts beyond the 32-bit
// range are held at its ends.
int32_t SlotCountFromFrequency(long double frequency);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_SLOT_COUNT_H_
