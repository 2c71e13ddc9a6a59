#include "cli/unique/exact/weight_tree.h"

#include <algorithm>

namespace ostrelle {

WeightTree::WeightTree(const std::vector<int64_t>& weights)
    : size_(weights.size()), top_step_(size_ == 0 ? 0 : 1) {
  while (top_step_ != 0 && top_step_ * 2 <= size_) top_step_ *= 2;
  tree_.assign(size_ + 1, 0);
  // Built in O(n): each node passes its sum on to its parent once.
  for (size_t i = 1; i <= size_; ++i) {
    tree_[i] += weights[i - 1];
    total_ += weights[i - 1];
    const size_t parent = i + (i & (~i + 1));
    if (parent <= size_) tree_[parent] += tree_[i];
  }
  tree_.resize(std::max(size_ + 1, 2 * top_step_), INT64_MAX);
}

void WeightTree::Add(int32_t item, int64_t change) {
  total_ += change;
  for (size_t i = static_cast<size_t>(item) + 1; i <= size_; i += i & (~i + 1)) {
    tree_[i] += change;
  }
}

int32_t WeightTree::ItemAt(int64_t point) const {
  // Which way each step goes is a coin toss: taken by a mask, not a branch,
  // it leaves the processor no guess to take back.
  size_t position = 0;
  for (size_t step = top_step_; step > 0; step /= 2) {
    const int64_t sum = tree_[position + step];
    const int64_t further = -static_cast<int64_t>(sum <= point);  // all ones or none
    position += step & static_cast<size_t>(further);
    point -= sum & further;
  }
  return static_cast<int32_t>(position);
}

}  // namespace ostrelle
