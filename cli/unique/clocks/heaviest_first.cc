#include "cli/unique/clocks/heaviest_first.h"

#include <algorithm>
#include <numeric>

namespace ostrelle {

std::vector<int32_t> HeaviestFirst(const std::vector<int64_t>& weights) {
  std::vector<int32_t> order(weights.size());
  if (weights.empty()) return order;
  const int64_t heaviest = *std::max_element(weights.begin(), weights.end());
  // A list's slots are few, so its names are counted into place by weight,
  // where sorting a long list would cost more than the rest of setting up.
  // Weights that are products of slots, those of first names for --sex
  // any, are many fewer names, and sorted.
  const auto most_counted = static_cast<int64_t>(2 * weights.size() + 1024);
  if (heaviest >= most_counted) {
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&weights](int32_t a, int32_t b) {
      return weights[static_cast<size_t>(a)] > weights[static_cast<size_t>(b)];
    });
    return order;
  }
  // The place of the first id of each weight, the heaviest's first.
  std::vector<size_t> place(static_cast<size_t>(heaviest) + 2, 0);
  for (const int64_t weight : weights) ++place[static_cast<size_t>(heaviest - weight) + 1];
  for (size_t i = 1; i < place.size(); ++i) place[i] += place[i - 1];
  for (size_t id = 0; id < weights.size(); ++id) {
    order[place[static_cast<size_t>(heaviest - weights[id])]++] = static_cast<int32_t>(id);
  }
  return order;
}

}  // namespace ostrelle
