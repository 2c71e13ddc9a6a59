// The random source and the slot draws.
//
// The source yields reals r with 0 <= r < 1 in steps of 2^-31, from a seed
// value of single precision: the Windows program seeds each run from the
// local time of day, as seconds since midnight, and ostrelle-cli from the
// system's randomness or --seed. The same seed value always gives the same
// sequence, so a run can be replayed from its seed. Any stretch of a seed's
// sequence can be drawn on its own (RandomSequence), so that the lines of a
// run can be drawn in blocks, each from where its first line's values begin.

#ifndef OSTRELLE_CORE_RANDOM_DRAWS_H_
#define OSTRELLE_CORE_RANDOM_DRAWS_H_

#include <cstdint>

#include "core/platform.h"

namespace ostrelle {

// The largest value the source yields.
inline constexpr double kLargestRandomValue = 1.0 - 1.0 / 2147483648.0;

// The values of one seed's sequence, from any place in it. The source is
// SplitMix64, whose state after k values is the seed's state plus k times a
// fixed increment, so a place is reached in one step, however far in.
class RandomSequence {
 public:
  // The sequence SeedNameDrawsWith(seed_value) starts.
  explicit RandomSequence(float seed_value);

  // The same sequence, `values` values further on.
  RandomSequence Skipped(uint64_t values) const;

  // The next value.
  double NextValue();
  // Draws a slot from 1 to `capacity` with the next value.
  int32_t DrawSlot(int32_t capacity);
  // Draws `count` pairs of slots, as many calls of DrawSlot would in this
  // order: for pair i, firsts[i] from 1 to first_capacity, then seconds[i]
  // from 1 to second_capacity. One call for many draws, so that the state
  // stays in registers.
  void DrawSlotPairs(int32_t first_capacity, int32_t second_capacity, int32_t* firsts,
                     int32_t* seconds, int32_t count);

 private:
  uint64_t state_;
};

// The seed value for a time of day: its milliseconds since midnight divided
// by 1000, rounded to the nearest single-precision real.
float SeedValueFromTime(const TimeOfDay& time);

// Seeds the random source with the local time of day.
void SeedNameDraws();
// Seeds the random source with a given seed value, to replay a run. Equal
// values (-0 and 0 too) give the same sequence.
void SeedNameDrawsWith(float seed_value);

// The process's random source, which the functions below draw from.
RandomSequence& ProcessRandomSequence();

// The next value of the random source.
double NextRandomValue();

// The slot that random value r picks among `capacity` slots: 1 + ⌊capacity × r⌋.
// REQUIRES: capacity >= 1, 0 <= r < 1 with at most 31 significant bits.
int32_t SlotForRandomValue(int32_t capacity, double r);

// Draws a slot from 1 to `capacity` with the next random value.
int32_t DrawSlot(int32_t capacity);

// RandomSequence::DrawSlotPairs on the process's source.
void DrawSlotPairs(int32_t first_capacity, int32_t second_capacity, int32_t* firsts,
                   int32_t* seconds, int32_t count);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_RANDOM_DRAWS_H_
