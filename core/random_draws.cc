#include "core/random_draws.h"

#include <cstring>

#include "core/split_mix64.h"

namespace ostrelle {
namespace {

// The top 31 bits of the next number, as a multiple of 2^-31.
double RandomValueFrom(uint64_t& state) {
  return static_cast<double>(NextSplitMix64(state) >> 33) / 2147483648.0;
}

RandomSequence process_sequence(0.0f);

}  // namespace

RandomSequence::RandomSequence(float seed_value) {
  // The state is the value's bit pattern, and -0 and 0 are one value.
  if (seed_value == 0) seed_value = 0;
  uint32_t bits;
  std::memcpy(&bits, &seed_value, sizeof bits);
  state_ = bits;
}

RandomSequence RandomSequence::Skipped(uint64_t values) const {
  RandomSequence later = *this;
  later.state_ += values * kSplitMix64Increment;  // modulo 2^64, as the steps are
  return later;
}

double RandomSequence::NextValue() { return RandomValueFrom(state_); }

int32_t RandomSequence::DrawSlot(int32_t capacity) {
  return SlotForRandomValue(capacity, NextValue());
}

void RandomSequence::DrawSlotPairs(int32_t first_capacity, int32_t second_capacity,
                                   int32_t* firsts, int32_t* seconds, int32_t count) {
  uint64_t state = state_;
  for (int32_t i = 0; i < count; ++i) {
    firsts[i] = SlotForRandomValue(first_capacity, RandomValueFrom(state));
    seconds[i] = SlotForRandomValue(second_capacity, RandomValueFrom(state));
  }
  state_ = state;
}

float SeedValueFromTime(const TimeOfDay& time) {
  const int32_t milliseconds = time.hour * 3600000 + time.minute * 60000 +
                               time.second * 1000 + time.millisecond;
  // The quotient is exact in double to far more bits than single precision
  // needs, so rounding it once more to float is the single correct rounding.
  return static_cast<float>(milliseconds / 1000.0);
}

void SeedNameDraws() { SeedNameDrawsWith(SeedValueFromTime(LocalTimeOfDay())); }

void SeedNameDrawsWith(float seed_value) { process_sequence = RandomSequence(seed_value); }

RandomSequence& ProcessRandomSequence() { return process_sequence; }

double NextRandomValue() { return process_sequence.NextValue(); }

int32_t SlotForRandomValue(int32_t capacity, double r) {
  // With r of 31 bits and a capacity below 2^22 the product and the sum are
  // exact in double, so no rounding can carry capacity + 1 - ε up to
  // capacity + 1; truncation of a value >= 1 is the floor. Only larger
  // capacities can round up, and they are held to their last slot.
  const int32_t slot = static_cast<int32_t>(1.0 + capacity * r);
  return slot > capacity ? capacity : slot;
}

int32_t DrawSlot(int32_t capacity) { return process_sequence.DrawSlot(capacity); }

void DrawSlotPairs(int32_t first_capacity, int32_t second_capacity, int32_t* firsts,
                   int32_t* seconds, int32_t count) {
  process_sequence.DrawSlotPairs(first_capacity, second_capacity, firsts, seconds, count);
}

}  // namespace ostrelle
