#include "cli/unique/free_surnames.h"

#include <algorithm>
#include <cstddef>

namespace ostrelle {
namespace {

constexpr int32_t kBlock = FullNameBits::kSurnamesPerWord;

size_t LowBit(size_t i) { return i & (~i + 1); }

}  // namespace

FreeSurnames::FreeSurnames(const std::vector<int64_t>& surname_weights, int32_t first_name_count)
    : surname_weights_(surname_weights.begin(), surname_weights.end()),
      block_count_(static_cast<int32_t>((surname_weights.size() + kBlock - 1) / kBlock)),
      top_step_(0),
      own_trees_(static_cast<size_t>(first_name_count)) {
  while (top_step_ * 2 <= block_count_) top_step_ = top_step_ == 0 ? 1 : top_step_ * 2;
  // The tree of all surnames free, built in O(blocks): each node passes its
  // sum on to its parent once.
  const auto blocks = static_cast<size_t>(block_count_);
  std::vector<uint32_t>& row = all_free_;
  row.assign(blocks, 0);
  int64_t total = 0;
  for (size_t s = 0; s < surname_weights.size(); ++s) {
    row[s / kBlock] += static_cast<uint32_t>(surname_weights[s]);
    total += surname_weights[s];
  }
  for (size_t i = 1; i <= blocks; ++i) {
    const size_t parent = i + LowBit(i);
    if (parent <= blocks) row[parent - 1] += row[i - 1];
  }
  free_weights_.assign(static_cast<size_t>(first_name_count), total);
}

void FreeSurnames::Take(int32_t first_id, int32_t surname_id) {
  const uint32_t weight = surname_weights_[static_cast<size_t>(surname_id)];
  free_weights_[static_cast<size_t>(first_id)] -= weight;
  const auto blocks = static_cast<size_t>(block_count_);
  std::unique_ptr<uint32_t[]>& row = own_trees_[static_cast<size_t>(first_id)];
  if (!row) {
    row.reset(new uint32_t[blocks]);
    std::copy(all_free_.begin(), all_free_.end(), row.get());
    ++own_tree_count_;
  }
  for (size_t i = static_cast<size_t>(surname_id / kBlock) + 1; i <= blocks; i += LowBit(i)) {
    row[i - 1] -= weight;
  }
}

int32_t FreeSurnames::SurnameAt(int32_t first_id, int64_t point, const FullNameBits& given) const {
  // The block: the last whose free blocks before it weigh no more than the point.
  const uint32_t* row = Row(first_id);
  auto left = static_cast<uint32_t>(point);
  int32_t block = 0;
  for (int32_t step = top_step_; step > 0; step /= 2) {
    if (block + step <= block_count_ && row[block + step - 1] <= left) {
      block += step;
      left -= row[block - 1];
    }
  }
  // Within it, the free surnames in order, each passing over its weight.
  // The point lies within the block's free weight, so the bits past the
  // last surname, free in this word, are never reached.
  const int32_t base = block * kBlock;
  uint64_t free = ~given.Word(first_id, block);
  for (;; free &= free - 1) {
    const int32_t surname = base + __builtin_ctzll(free);
    const uint32_t weight = surname_weights_[static_cast<size_t>(surname)];
    if (left < weight) return surname;
    left -= weight;
  }
}

size_t FreeSurnames::bytes() const {
  return (own_tree_count_ + 1) * static_cast<size_t>(block_count_) * sizeof(uint32_t) +
         surname_weights_.size() * sizeof(uint32_t) +
         own_trees_.size() * (sizeof(own_trees_[0]) + sizeof(free_weights_[0]));
}

}  // namespace ostrelle
