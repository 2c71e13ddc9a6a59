// The library's seeds: picked as ostrelle-cli picks them, written and read
// as its --show-seed and --seed do.

#include <cmath>

#include "cli/app/random_seed.h"
#include "cli/options/command_line.h"
#include "ostrelle/ostrelle.h"

namespace ostrelle {

float NewSeed() { return RandomSeed(); }

std::string ShortestSeedText(float seed) {
  // The number reader's range, which every seed --seed can give lies in.
  if (!std::isfinite(seed) || std::fabs(seed) >= 0x1p127f) {
    throw ArgumentError("no text gives the seed " + std::to_string(seed));
  }
  return SeedText(seed);
}

float ParseSeed(const std::string& text) {
  const std::optional<float> seed = SeedFromText(text);
  if (!seed) throw ArgumentError("a seed must be a finite number, not '" + text + "'");
  return *seed;
}

}  // namespace ostrelle
