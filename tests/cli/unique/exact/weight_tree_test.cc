#include "cli/unique/exact/weight_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace ostrelle {
namespace {

// The item every point of the running total falls on, the slow way.
std::vector<int32_t> ItemsByPoint(const std::vector<int64_t>& weights) {
  std::vector<int32_t> items;
  for (size_t i = 0; i < weights.size(); ++i) {
    for (int64_t k = 0; k < weights[i]; ++k) items.push_back(static_cast<int32_t>(i));
  }
  return items;
}

TEST(WeightTreeTest, PointsFallOnTheirItemsAsWeightsChange) {
  // Zero weights at the ends and inside, and a length that is no power of two.
  std::vector<int64_t> weights = {0, 3, 0, 0, 5, 1, 2, 0, 7, 4, 0};
  WeightTree tree(weights);
  const struct {
    int32_t item;
    int64_t change;
  } changes[] = {{4, -5}, {1, -2}, {10, 6}, {0, 1}, {8, -7}, {9, -4}, {5, -1}};
  for (size_t step = 0;; ++step) {
    SCOPED_TRACE("after " + std::to_string(step) + " changes");
    const std::vector<int32_t> expected = ItemsByPoint(weights);
    ASSERT_EQ(tree.total(), static_cast<int64_t>(expected.size()));
    for (size_t point = 0; point < expected.size(); ++point) {
      EXPECT_EQ(tree.ItemAt(static_cast<int64_t>(point)), expected[point]) << "point " << point;
    }
    if (step == std::size(changes)) break;
    tree.Add(changes[step].item, changes[step].change);
    weights[static_cast<size_t>(changes[step].item)] += changes[step].change;
  }
}

// Lengths on both sides of powers of two, where the search's steps end at
// the last item or run past it; the weight at the last item, the first, or
// spread with zeros between.
TEST(WeightTreeTest, PointsFallOnTheirItemsForLengthsAroundPowersOfTwo) {
  for (const size_t length : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33}) {
    std::vector<std::vector<int64_t>> weight_sets(3, std::vector<int64_t>(length, 0));
    weight_sets[0].back() = 5;
    weight_sets[1].front() = 3;
    for (size_t i = 0; i < length; ++i) weight_sets[2][i] = static_cast<int64_t>(i % 3);
    weight_sets[2].back() += 1;
    for (std::vector<int64_t>& weights : weight_sets) {
      SCOPED_TRACE("length " + std::to_string(length) + ", weights at " +
                   std::to_string(&weights - weight_sets.data()));
      WeightTree tree(weights);
      for (int round = 0; round < 2; ++round) {
        const std::vector<int32_t> expected = ItemsByPoint(weights);
        ASSERT_EQ(tree.total(), static_cast<int64_t>(expected.size()));
        for (size_t point = 0; point < expected.size(); ++point) {
          EXPECT_EQ(tree.ItemAt(static_cast<int64_t>(point)), expected[point])
              << "point " << point << ", round " << round;
        }
        // Then the last item gains weight: the sums along the tree's edge change.
        tree.Add(static_cast<int32_t>(length - 1), 2);
        weights.back() += 2;
      }
    }
  }
}

TEST(WeightTreeTest, AnEmptyTreeHasNoWeight) {
  const WeightTree tree(std::vector<int64_t>{});
  EXPECT_EQ(tree.total(), 0);
}

}  // namespace
}  // namespace ostrelle
