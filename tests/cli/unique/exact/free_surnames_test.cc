#include "cli/unique/exact/free_surnames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cli/unique/names/full_name_bits.h"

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
// past a block and several blocks with a part one; weights that differ, and
// weights that blocks share (all one, or one weight up to a surname where
// the rest take another).
TEST(FreeSurnamesTest, EveryPointFallsOnItsFreeSurnameAsSurnamesAreTaken) {
  const struct {
    int32_t surnames;
    int32_t first_names;
    int64_t shared_weight;  // 0: weights that differ
    int32_t shared_from;    // surnames before this one weigh shared_weight + 1
  } cases[] = {{1, 1, 0, 0},   {5, 2, 0, 0},    {63, 2, 0, 0},   {64, 2, 0, 0},
               {65, 3, 0, 0},  {128, 1, 0, 0},  {129, 2, 0, 0},  {300, 2, 0, 0},
               {1, 1, 1, 0},   {64, 2, 1, 0},   {65, 2, 3, 0},   {200, 2, 1, 64},
               {300, 2, 2, 100}};
  std::mt19937 random(20240611);  // fixed: the test must fail the same way every time
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.surnames) + " surnames, shared weight " +
                 std::to_string(c.shared_weight) + " from " + std::to_string(c.shared_from));
    std::vector<int64_t> weights(static_cast<size_t>(c.surnames));
    for (size_t s = 0; s < weights.size(); ++s) {
      if (c.shared_weight == 0) {
        weights[s] = 1 + static_cast<int64_t>(random() % 4) * (random() % 3);
      } else {
        weights[s] = c.shared_weight + (static_cast<int32_t>(s) < c.shared_from ? 1 : 0);
      }
    }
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

// Lists long enough for trees of three and four levels of sums, with
// blocks of shared and of different weights: after taking every third
// surname, and then all but a few, every point falls where the slow model
// says.
TEST(FreeSurnamesTest, PointsFallOnTheirSurnamesInTreesOfSeveralLevels) {
  // 20,000 surnames: 313 blocks, 20 sums, 2; 70,000: 1094, 69, 5, 1.
  // 1,025 and 16,385: 17 blocks and 257, one past a full run of sums,
  // whose last sum stands alone at the next level.
  for (const int32_t surname_count : {20000, 70000, 1025, 16385}) {
    SCOPED_TRACE(std::to_string(surname_count) + " surnames");
    std::vector<int64_t> weights(static_cast<size_t>(surname_count), 1);
    for (size_t s = 0; s < weights.size() / 3; ++s) weights[s] = 1 + static_cast<int64_t>(s % 5);
    FreeSurnames free(weights, 2);
    FullNameBits given(2, surname_count);
    std::vector<bool> taken(weights.size(), false);
    for (const int32_t every : {3, 1}) {
      for (int32_t s = 0; s < surname_count - 5; s += every) {
        if (taken[static_cast<size_t>(s)]) continue;
        taken[static_cast<size_t>(s)] = true;
        given.Add(1, s);
        free.Take(1, s);
      }
      const std::vector<int32_t> expected = SurnamesByPoint(weights, taken);
      ASSERT_EQ(free.free_weight(1), static_cast<int64_t>(expected.size()));
      for (size_t point = 0; point < expected.size(); ++point) {
        ASSERT_EQ(free.SurnameAt(1, static_cast<int64_t>(point), given), expected[point])
            << "point " << point << ", taking every " << every;
      }
      EXPECT_EQ(free.SurnameAt(0, free.free_weight(0) - 1, given), surname_count - 1);
    }
  }
}

// A first name's tree is made when it is first given: a few of many first
// names given cost a few trees, not one per first name.
TEST(FreeSurnamesTest, OnlyFirstNamesGivenHaveATreeOfTheirOwn) {
  constexpr int32_t kFirstNames = 10000;
  const std::vector<int64_t> weights(64 * 100, 1);  // 100 blocks: 100 + 7 sums a tree
  FreeSurnames free(weights, kFirstNames);
  const size_t before = free.bytes();
  EXPECT_LT(before, size_t{kFirstNames} * 400 / 10);
  free.Take(7, 5);
  free.Take(7, 6000);
  free.Take(9000, 0);
  EXPECT_EQ(free.bytes() - before, 2 * 107 * sizeof(uint32_t));
}

}  // namespace
}  // namespace ostrelle
