/*
 * Checks which products a draw may keep for a given bound, then that draws made from one running
 * state stay below their bounds and fall evenly.
 */
#include "cli/unique/clocks/uniform_below.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/share_tolerance.h"

namespace ostrelle {
namespace {

// 2^32 mod bound products are drawn again: for 3, the one whose low half
// is 0; for 2^31 + 1, those below 2^31 - 1.
TEST(UniformBelowTest, TheProductsThatWouldFavourSomeResultsAreDrawnAgain) {
  const struct {
    uint32_t bound;
    uint32_t low;
    bool unbiased;
  } cases[] = {
      {3, 0, false},
      {3, 1, true},
      {3, 2, true},
      {3, 3, true},
      {0x80000001u, 0x7FFFFFFEu, false},
      {0x80000001u, 0x7FFFFFFFu, true},
      {1, 0, true},
      {4, 0, true},  // a power of two favours nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Unbiased((uint64_t{5} << 32) | c.low, c.bound), c.unbiased)
        << c.bound << " " << c.low;
  }
}

TEST(UniformBelowTest, EveryResultIsBelowTheBoundAndEachComesAlike) {
  uint64_t state = 12345;
  int seen[7] = {};
  constexpr int kDraws = 70000;
  for (int i = 0; i < kDraws; ++i) {
    const uint32_t value = UniformBelow(state, 7);
    // An ASSERT, since a value of 7 or more must end the test before it indexes past seen.
    ASSERT_LT(value, 7u);
    ++seen[value];
  }
  uint32_t first = 0;
  uint32_t second = 0;
  for (int i = 0; i < 1000; ++i) {
    // For 2^31 + 1 nearly half of the low halves, 2^31 - 1 of 2^32, are ones to draw again.
    UniformPairBelow(state, 5, 0x80000001u, first, second);
    ASSERT_LT(first, 5u);
    ASSERT_LT(second, 0x80000001u);
  }
  for (const int times : seen) {
    // Counts from the first loop only, about 10,000 of 70,000 for each value.
    EXPECT_NEAR(times / double{kDraws}, 1.0 / 7, ShareTolerance(1.0 / 7, kDraws));
  }
}

}  // namespace
}  // namespace ostrelle
