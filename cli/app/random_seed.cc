#include "cli/app/random_seed.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "cli/options/command_line.h"
#include "core/platform.h"
#include "core/random_draws.h"

namespace ostrelle {
float RandomSeed() {
  for (int attempt = 0; attempt < 64; ++attempt) {
    uint32_t bits;
    if (!ReadSystemRandomness(&bits, sizeof bits)) break;
    float seed;
    std::memcpy(&seed, &bits, sizeof seed);
    if (!std::isfinite(seed) || (seed == 0 && std::signbit(seed))) continue;  // -0 is 0
    if (SeedFromText(SeedText(seed)) == seed) return seed;
  }
  // A system with no randomness to give: the time of day still serves.
  return SeedValueFromTime(LocalTimeOfDay());
}

}  // namespace ostrelle
