// The seed of a run without --seed.

#ifndef OSTRELLE_CLI_APP_RANDOM_SEED_H_
#define OSTRELLE_CLI_APP_RANDOM_SEED_H_

#include <cstdint>
#include <optional>

#include "core/platform.h"

namespace ostrelle {

// How many floats are whole numbers from 0 to 2^32 - 1: every number below
// 2^24, then 2^23 in each of the eight binades up to 2^32.
inline constexpr uint32_t kWholeSeedCount = (uint32_t{1} << 24) + 8 * (uint32_t{1} << 23);

// The whole-number seed that `draw` stands for: draws 0 to kWholeSeedCount - 1
// map one to one, in order, onto the floats that are whole numbers from 0
// to 2^32 - 1; nothing for a larger draw.
std::optional<float> WholeSeedNumbered(uint32_t draw);

// The seed for a time of day where the system has no randomness to give:
// its whole milliseconds since midnight, which a float rounds to a whole
// number near them.
float WholeSeedFromTime(const TimeOfDay& time);

// The seed of a run without --seed: one of the whole numbers above, each as
// likely, from the system's randomness, so that runs started together
// differ and a seed is one people can read and type; else
// WholeSeedFromTime(the local time of day).
float RandomSeed();

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_RANDOM_SEED_H_
