/*
 * Keeps running sums of item weights in a Fenwick tree, so changing a weight and finding the item
 * at a point both take logarithmic time.
 */
#include "cli/unique/weight_tree.h"

namespace ostrelle {

WeightTree::WeightTree(const std::vector<int64_t>& weights) : tree_(weights.size() + 1, 0) {
  // Built in O(n): each node passes its sum on to its parent once.
  const size_t size = weights.size();
  for (size_t i = 1; i <= size; ++i) {
    tree_[i] += weights[i - 1];
    total_ += weights[i - 1];
    // Adds i's lowest set bit: node 6 passes its sum to node 8.
    const size_t parent = i + (i & (~i + 1));
    if (parent <= size) tree_[parent] += tree_[i];
  }
}

void WeightTree::Add(int32_t item, int64_t change) {
  total_ += change;
  for (size_t i = static_cast<size_t>(item) + 1; i < tree_.size(); i += i & (~i + 1)) {
    tree_[i] += change;
  }
}

int32_t WeightTree::ItemAt(int64_t point) const {
  const size_t size = tree_.size() - 1;
  size_t step = 1;
  while (step * 2 <= size) step *= 2;
  size_t position = 0;
  for (; step > 0; step /= 2) {
    // Taking equality skips items of zero weight: with weights 2, 0, 3, point 2 gives item 2.
    if (position + step <= size && tree_[position + step] <= point) {
      position += step;
      point -= tree_[position];
    }
  }
  return static_cast<int32_t>(position);
}

}  // namespace ostrelle
