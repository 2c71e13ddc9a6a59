#include "cli/unique/clocks/heaviest_first.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

namespace ostrelle {
namespace {

// The order a stable sort by weight gives, heaviest first.
std::vector<int32_t> SortedByWeight(const std::vector<int64_t>& weights) {
  std::vector<int32_t> order(weights.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&weights](int32_t a, int32_t b) {
    return weights[static_cast<size_t>(a)] > weights[static_cast<size_t>(b)];
  });
  return order;
}

// Weights of slots, which are counted into place, and weights too heavy
// for that, which are sorted: both with ties, whose ids keep their order.
TEST(HeaviestFirstTest, HeavierFirstAndTiesInTheOrderOfTheirIds) {
  struct Case {
    const char* what;
    std::vector<int64_t> weights;
  };
  std::vector<int64_t> many_ties;
  uint64_t state = 99;
  for (int i = 0; i < 3000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    many_ties.push_back(1 + static_cast<int64_t>((state >> 33) % 7));
  }
  std::vector<int64_t> products = many_ties;
  for (int64_t& weight : products) weight *= int64_t{1} << 40;
  const Case cases[] = {
      {"none", {}},
      {"one", {5}},
      {"slots with ties", {3, 1, 3, 2, 1, 3}},
      {"zero weights last", {0, 2, 0, 2}},
      {"heavier than slots, with ties", {int64_t{1} << 40, 7, int64_t{1} << 40, 7, int64_t{1} << 41}},
      {"many ties, counted", many_ties},
      {"many ties, sorted", products},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HeaviestFirst(c.weights), SortedByWeight(c.weights));
  }
}

}  // namespace
}  // namespace ostrelle
