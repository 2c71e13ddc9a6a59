#include "cli/app/random_seed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "cli/options/command_line.h"

namespace ostrelle {
namespace {

TEST(RandomSeedTest, DrawsNumberTheWholeFloatsBelowTwoTo32InOrder) {
  struct Case {
    uint32_t draw;
    std::optional<float> seed;
  };
  const Case cases[] = {
      {0, 0.0f},
      {1, 1.0f},
      {16777215, 16777215.0f},
      {16777216, 16777216.0f},            // 2^24: from here on, every other whole number
      {16777217, 16777218.0f},
      {16777216 + 8388607, 33554430.0f},  // the last below 2^25
      {16777216 + 8388608, 33554432.0f},  // 2^25, then every fourth
      {16777216 + 8388609, 33554436.0f},
      {kWholeSeedCount - 1, 4294967040.0f},  // 2^32 - 2^8, the last float below 2^32
      {kWholeSeedCount, std::nullopt},
      {UINT32_MAX, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    EXPECT_EQ(WholeSeedNumbered(c.draw), c.seed);
  }
  EXPECT_EQ(kWholeSeedCount, 83886080u);
}

// One to one onto every whole float below 2^32: each draw gives the next
// whole float after the one before it.
TEST(RandomSeedTest, EveryWholeFloatBelowTwoTo32IsOneDraw) {
  float previous = *WholeSeedNumbered(0);
  for (uint32_t draw = 1; draw < kWholeSeedCount; ++draw) {
    const float seed = *WholeSeedNumbered(draw);
    const float next_whole = previous < 16777216.0f ? previous + 1 : std::nextafter(previous, 1e30f);
    if (seed != next_whole) {
      FAIL() << "draw " << draw << " gives " << seed << " after " << previous;
    }
    previous = seed;
  }
  EXPECT_EQ(previous, 4294967040.0f);
}

TEST(RandomSeedTest, WithoutRandomnessTheTimeOfDayInWholeMilliseconds) {
  struct Case {
    TimeOfDay time;
    float seed;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, 0.0f},
      {{0, 0, 0, 1}, 1.0f},
      {{0, 0, 1, 0}, 1000.0f},
      {{0, 1, 0, 0}, 60000.0f},
      {{1, 2, 3, 4}, 3723004.0f},
      {{23, 59, 59, 999}, 86400000.0f},  // 86,399,999 to the nearest float, a multiple of 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    EXPECT_EQ(WholeSeedFromTime(c.time), c.seed);
  }
}

TEST(RandomSeedTest, PickedSeedsAreWholeNumbersThatReplay) {
  std::set<float> seeds;
  for (int run = 0; run < 50; ++run) {
    const float seed = RandomSeed();
    SCOPED_TRACE(seed);
    EXPECT_EQ(std::trunc(seed), seed);
    EXPECT_GE(seed, 0.0f);
    EXPECT_LT(seed, 4294967296.0f);
    const std::string text = SeedText(seed);
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
    EXPECT_EQ(SeedFromText(text), seed);
    seeds.insert(seed);
  }
  // Fifty draws among 83,886,080 seeds repeat one once in about 68,000 runs.
  EXPECT_GE(seeds.size(), 49u);
}

// Drawn from the whole range: a tenth of the seeds lie from 2^31 on, a fifth
// below 2^24, so 200 picks that miss either (a chance below 10^-9) were
// drawn from too few bits.
TEST(RandomSeedTest, PickedSeedsSpanTheWholeRange) {
  int from_two_to_31 = 0;
  int below_two_to_24 = 0;
  for (int run = 0; run < 200; ++run) {
    const float seed = RandomSeed();
    if (seed >= 2147483648.0f) ++from_two_to_31;
    if (seed < 16777216.0f) ++below_two_to_24;
  }
  EXPECT_GT(from_two_to_31, 0);
  EXPECT_GT(below_two_to_24, 0);
}

}  // namespace
}  // namespace ostrelle
