#include "cli/app/random_seed.h"

#include <cmath>

#include "core/platform.h"

namespace ostrelle {
namespace {

constexpr uint32_t kBelowTwoTo24 = uint32_t{1} << 24;
constexpr uint32_t kPerBinade = uint32_t{1} << 23;
// Draws are taken from this many random bits, the fewest that cover every
// seed, so that few are drawn again.
constexpr int kDrawBits = 27;
static_assert(kWholeSeedCount <= (uint32_t{1} << kDrawBits) &&
              kWholeSeedCount > (uint32_t{1} << (kDrawBits - 1)));

}  // namespace

std::optional<float> WholeSeedNumbered(uint32_t draw) {
  if (draw >= kWholeSeedCount) return std::nullopt;
  if (draw < kBelowTwoTo24) return static_cast<float>(draw);
  // Binade k holds 2^(24+k) to 2^(25+k), in steps of 2^(k+1).
  const uint32_t binade = (draw - kBelowTwoTo24) / kPerBinade;
  const uint32_t step = (draw - kBelowTwoTo24) % kPerBinade;
  return std::ldexp(static_cast<float>(kPerBinade + step), static_cast<int>(binade) + 1);
}

float WholeSeedFromTime(const TimeOfDay& time) {
  const int64_t milliseconds =
      ((int64_t{time.hour} * 60 + time.minute) * 60 + time.second) * 1000 + time.millisecond;
  return static_cast<float>(milliseconds);
}

float RandomSeed() {
  // A draw past the last seed is drawn again, so that every seed is as
  // likely; each draw is taken with a chance of more than one half.
  for (int attempt = 0; attempt < 64; ++attempt) {
    uint32_t bits;
    if (!ReadSystemRandomness(&bits, sizeof bits)) break;
    const std::optional<float> seed = WholeSeedNumbered(bits >> (32 - kDrawBits));
    if (seed) return *seed;
  }
  // A system with no randomness to give: the time of day still serves.
  return WholeSeedFromTime(LocalTimeOfDay());
}

}  // namespace ostrelle
