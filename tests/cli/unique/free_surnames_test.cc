#include "cli/unique/free_surnames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cli/unique/full_name_bits.h"

namespace ostrelle {
namespace {

// The surname each point of a first name's free weight falls on, the slow
// way: the free surnames in order, each repeated as often as its weight.
std::vector<int32_t> SurnamesByPoint(const std::vector<int64_t>& weights,
                                     const std::vector<bool>& taken) {
  std::vector<int32_t> surnames;
  for (size_t s = 0; s < weights.size(); ++s) {
    if (taken[s]) continue;
    for (int64_t k = 0; k < weights[s]; ++k) surnames.push_back(static_cast<int32_t>(s));
  }
  return surnames;
}

// Takes surnames for each first name in a shuffled order and compares every
// point with the slow model after each step, until every surname is taken:
// lists shorter than a block, of exactly one and two blocks, one surname
// past a block and several blocks with a part one.
TEST(FreeSurnamesTest, EveryPointFallsOnItsFreeSurnameAsSurnamesAreTaken) {
  const struct {
    int32_t surnames;
    int32_t first_names;
  } cases[] = {{1, 1}, {5, 2}, {63, 2}, {64, 2}, {65, 3}, {128, 1}, {129, 2}, {300, 2}};
  std::mt19937 random(20240611);  // fixed: the test must fail the same way every time
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.surnames) + " surnames");
    std::vector<int64_t> weights(static_cast<size_t>(c.surnames));
    for (int64_t& w : weights) w = 1 + static_cast<int64_t>(random() % 4) * (random() % 3);
    FreeSurnames free(weights, c.first_names);
    FullNameBits given(c.first_names, c.surnames);
    std::vector<std::vector<bool>> taken(static_cast<size_t>(c.first_names),
                                         std::vector<bool>(weights.size(), false));
    for (int32_t first = 0; first < c.first_names; ++first) {
      std::vector<int32_t> order(static_cast<size_t>(c.surnames));
      for (int32_t s = 0; s < c.surnames; ++s) order[static_cast<size_t>(s)] = s;
      std::shuffle(order.begin(), order.end(), random);
      for (size_t step = 0;; ++step) {
        SCOPED_TRACE("first name " + std::to_string(first) + " after " + std::to_string(step) +
                     " taken");
        const std::vector<int32_t> expected =
            SurnamesByPoint(weights, taken[static_cast<size_t>(first)]);
        ASSERT_EQ(free.free_weight(first), static_cast<int64_t>(expected.size()));
        for (size_t point = 0; point < expected.size(); ++point) {
          ASSERT_EQ(free.SurnameAt(first, static_cast<int64_t>(point), given), expected[point])
              << "point " << point;
        }
        if (step == order.size()) break;
        given.Add(first, order[step]);
        free.Take(first, order[step]);
        taken[static_cast<size_t>(first)][static_cast<size_t>(order[step])] = true;
      }
    }
  }
}

// A first name's surnames taken leave every other first name's free ones as
// they were.
TEST(FreeSurnamesTest, FirstNamesKeepTheirOwnFreeSurnames) {
  const std::vector<int64_t> weights = {3, 1, 2, 5};
  FreeSurnames free(weights, 3);
  FullNameBits given(3, 4);
  given.Add(1, 0);
  free.Take(1, 0);
  given.Add(1, 3);
  free.Take(1, 3);
  EXPECT_EQ(free.free_weight(0), 11);
  EXPECT_EQ(free.free_weight(1), 3);
  EXPECT_EQ(free.free_weight(2), 11);
  EXPECT_EQ(free.SurnameAt(0, 0, given), 0);
  EXPECT_EQ(free.SurnameAt(1, 0, given), 1);
  EXPECT_EQ(free.SurnameAt(1, 2, given), 2);
  EXPECT_EQ(free.SurnameAt(2, 10, given), 3);
}

// A first name's tree is made when it is first given: a few of many first
// names given cost a few trees, not one per first name.
TEST(FreeSurnamesTest, OnlyFirstNamesGivenHaveATreeOfTheirOwn) {
  constexpr int32_t kFirstNames = 10000;
  const std::vector<int64_t> weights(64 * 100, 1);  // 100 blocks: 400 bytes a tree
  FreeSurnames free(weights, kFirstNames);
  const size_t before = free.bytes();
  EXPECT_LT(before, size_t{kFirstNames} * 400 / 10);
  free.Take(7, 5);
  free.Take(7, 6000);
  free.Take(9000, 0);
  EXPECT_EQ(free.bytes() - before, 2 * 100 * sizeof(uint32_t));
}

}  // namespace
}  // namespace ostrelle
