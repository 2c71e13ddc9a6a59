#include "core/random_draws.h"

#include <cstring>

#include "core/split_mix64.h"

namespace ostrelle {
namespace {

SplitMix64 random_source;

// The top 31 bits of the source's next number, as a multiple of 2^-31.
double RandomValueFrom(SplitMix64& source) {
  return static_cast<double>(source.Next() >> 33) / 2147483648.0;
}

}  // namespace

float SeedValueFromTime(const TimeOfDay& time) {
  const int32_t milliseconds = time.hour * 3600000 + time.minute * 60000 +
                               time.second * 1000 + time.millisecond;
  // The quotient is exact in double to far more bits than single precision
  // needs, so rounding it once more to float is the single correct rounding.
  return static_cast<float>(milliseconds / 1000.0);
}

void SeedNameDraws() { SeedNameDrawsWith(SeedValueFromTime(LocalTimeOfDay())); }

void SeedNameDrawsWith(float seed_value) {
  // The state is the value's bit pattern, and -0 and 0 are one value.
  if (seed_value == 0) seed_value = 0;
  uint32_t bits;
  std::memcpy(&bits, &seed_value, sizeof bits);
  random_source.Seed(bits);
}

double NextRandomValue() { return RandomValueFrom(random_source); }

int32_t SlotForRandomValue(int32_t capacity, double r) {
  // With r of 31 bits and a capacity below 2^22 the product and the sum are
  // exact in double, so no rounding can carry capacity + 1 - ε up to
  // capacity + 1; truncation of a value >= 1 is the floor. Only larger
  // capacities can round up, and they are held to their last slot.
  const int32_t slot = static_cast<int32_t>(1.0 + capacity * r);
  return slot > capacity ? capacity : slot;
}

int32_t DrawSlot(int32_t capacity) { return SlotForRandomValue(capacity, NextRandomValue()); }

void DrawSlotPairs(int32_t first_capacity, int32_t second_capacity, int32_t* firsts,
                   int32_t* seconds, int32_t count) {
  SplitMix64 source = random_source;
  for (int32_t i = 0; i < count; ++i) {
    firsts[i] = SlotForRandomValue(first_capacity, RandomValueFrom(source));
    seconds[i] = SlotForRandomValue(second_capacity, RandomValueFrom(source));
  }
  random_source = source;
}

}  // namespace ostrelle
