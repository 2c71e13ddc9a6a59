/*
 * Tests the random values behind the name draws, how a value becomes a slot number from 1 to a
 * table's capacity, and how a time of day becomes a seed. The source is shared state that each
 * draw advances, so the tests seed it before drawing and seed it again to replay a sequence.
 */
#include "core/random_draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/name_list_loader.h"

namespace ostrelle {
namespace {

TEST(RandomDrawsTest, SlotForRandomValueCoversOneToCapacity) {
  struct Case {
    int32_t capacity;
    double r;
    int32_t slot;
  };
  // The slot is the whole part of capacity times r, plus 1: 10 * 0.75 = 7.5 gives 8. At capacity
  // 4, r = 0.25 gives exactly 1 and so slot 2, while one step of 2^-31 less stays in slot 1.
  const Case cases[] = {
      {kLastNameCapacity, 0.0, 1},
      {kLastNameCapacity, kLargestRandomValue, kLastNameCapacity},
      {kFirstNameCapacity, 0.0, 1},
      {kFirstNameCapacity, kLargestRandomValue, kFirstNameCapacity},
      {1, kLargestRandomValue, 1},
      {10, 0.5, 6},
      {10, 0.75, 8},
      {4, 0.25 - 1.0 / 2147483648.0, 1},
      {4, 0.25, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("capacity " + std::to_string(c.capacity) + ", r " + std::to_string(c.r));
    EXPECT_EQ(SlotForRandomValue(c.capacity, c.r), c.slot);
  }
}

TEST(RandomDrawsTest, ValuesAreStepsOf2ToTheMinus31BelowOne) {
  SeedNameDrawsWith(12345.678f);
  for (int i = 0; i < 10000; ++i) {
    const double r = NextRandomValue();
    ASSERT_GE(r, 0.0);
    ASSERT_LE(r, kLargestRandomValue);
    // Multiplying by 2^31 only shifts a double's exponent, so nothing is rounded and the
    // comparison can be exact.
    ASSERT_EQ(r * 2147483648.0, std::floor(r * 2147483648.0));
  }
}

std::vector<double> FirstValues(float seed, int n) {
  SeedNameDrawsWith(seed);
  std::vector<double> values;
  for (int i = 0; i < n; ++i) values.push_back(NextRandomValue());
  return values;
}

TEST(RandomDrawsTest, TheSameSeedGivesTheSameSequence) {
  EXPECT_EQ(FirstValues(100.0f, 50), FirstValues(100.0f, 50));
  EXPECT_NE(FirstValues(100.0f, 50), FirstValues(100.001f, 50));
}

// Pairs drawn at once are the slots DrawSlot draws one by one, in the same
// order, and they leave the source where DrawSlot would: runs replay their
// seeds through both.
TEST(RandomDrawsTest, SlotPairsAreTheSlotsDrawnOneByOne) {
  constexpr int32_t kPairs = 1000;
  for (const int32_t capacity : {1, 7, kFirstNameCapacity, kLastNameCapacity}) {
    SCOPED_TRACE("capacity " + std::to_string(capacity));
    SeedNameDrawsWith(4321.5f);
    std::vector<int32_t> one_by_one;
    // One draw more than the pairs need. It is compared with the single draw after DrawSlotPairs
    // and differs if the pairs took too many or too few values.
    for (int32_t i = 0; i < 2 * kPairs + 1; ++i) {
      // Even draws stand for the first of a pair and odd ones for the second, the order in which
      // the pairs are laid out below.
      one_by_one.push_back(DrawSlot(i % 2 == 0 ? capacity : kFirstNameCapacity));
    }
    SeedNameDrawsWith(4321.5f);
    std::vector<int32_t> firsts(kPairs), seconds(kPairs);
    DrawSlotPairs(capacity, kFirstNameCapacity, firsts.data(), seconds.data(), kPairs);
    std::vector<int32_t> in_pairs;
    for (int32_t i = 0; i < kPairs; ++i) {
      in_pairs.push_back(firsts[i]);
      in_pairs.push_back(seconds[i]);
    }
    in_pairs.push_back(DrawSlot(capacity));
    EXPECT_EQ(in_pairs, one_by_one);
  }
}

// For example 12:34:56.789 is 43200 + 2040 + 56.789 = 45296.789. Near 86400 neighbouring floats
// lie 1/128 apart, so 86399.999 is closer to 86400 than to the float below it.
TEST(RandomDrawsTest, SeedIsTheTimeOfDayInSecondsRoundedToSinglePrecision) {
  struct Case {
    TimeOfDay time;
    float seed;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0.0f},
      {{0, 0, 0, 1}, 0.001f},
      {{12, 34, 56, 789}, 45296.789f},
      {{23, 59, 59, 990}, 86399.99f},
      // The last milliseconds of a day round up to a whole day.
      {{23, 59, 59, 999}, 86400.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.time.hour) + ":" + std::to_string(c.time.minute) + ":" +
                 std::to_string(c.time.second) + "." + std::to_string(c.time.millisecond));
    EXPECT_EQ(SeedValueFromTime(c.time), c.seed);
  }
}

}  // namespace
}  // namespace ostrelle
