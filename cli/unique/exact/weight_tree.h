// A Fenwick tree of non-negative weights: changing one weight and picking
// the item a point of the running total falls on both take O(log n), which
// keeps exact weighted draws fast while weights keep changing.

#ifndef OSTRELLE_CLI_UNIQUE_EXACT_WEIGHT_TREE_H_
#define OSTRELLE_CLI_UNIQUE_EXACT_WEIGHT_TREE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrelle {

class WeightTree {
 public:
  explicit WeightTree(const std::vector<int64_t>& weights);
  // The most memory a tree of `items` items keeps.
  static size_t MostBytes(size_t items) { return 2 * (items + 1) * sizeof(int64_t); }

  int64_t total() const { return total_; }
  // REQUIRES: the item's weight stays non-negative.
  void Add(int32_t item, int64_t change);
  // The item whose share of the running total holds `point`: the i with
  // weights 0..i-1 summing to <= point < weights 0..i. Items of weight 0
  // are never found. REQUIRES: 0 <= point < total().
  int32_t ItemAt(int64_t point) const;

 private:
  // 1-based: tree_[i] sums the weights i - lowbit(i) .. i - 1, for i up to
  // size_; past it, up to twice the largest power of two no larger than
  // size_, sums that no point reaches, so that ItemAt reads them without a
  // test of its own.
  std::vector<int64_t> tree_;
  size_t size_;
  size_t top_step_;  // the largest power of two no larger than size_, or 0
  int64_t total_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_EXACT_WEIGHT_TREE_H_
