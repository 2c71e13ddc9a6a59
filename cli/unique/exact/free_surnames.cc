#include "cli/unique/exact/free_surnames.h"

#include <algorithm>
#include <cstddef>

#include "core/port/bits.h"
#include "core/port/prefetch.h"

namespace ostrelle {
namespace {

constexpr int32_t kBlock = FullNameBits::kSurnamesPerWord;

// How many bits of `bits` are set in each of its bytes, a count a byte. The
// shipped processors need not count bits in one instruction, and the
// compiler's fallback is a call a byte.
uint64_t SetBitsPerByte(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  return (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
}

// The place of the set bit of `bits` that has `n` set bits below it.
// REQUIRES: more than n bits set.
int32_t NthSetBit(uint64_t bits, uint32_t n) {
  const uint64_t per_byte = SetBitsPerByte(bits);
  int32_t base = 0;
  for (;; base += 8) {
    const auto in_byte = static_cast<uint32_t>((per_byte >> base) & 0xFF);
    if (n < in_byte) break;
    n -= in_byte;
  }
  bits >>= base;
  for (; n > 0; --n) bits &= bits - 1;
  return base + LowestSetBit(bits);
}

}  // namespace

FreeSurnames::FreeSurnames(const std::vector<int64_t>& surname_weights, int32_t first_name_count)
    : surname_weights_(surname_weights.begin(), surname_weights.end()),
      block_count_(static_cast<int32_t>((surname_weights.size() + kBlock - 1) / kBlock)),
      own_trees_(static_cast<size_t>(first_name_count)) {
  for (int32_t size = block_count_;; size = (size + kFanOut - 1) / kFanOut) {
    level_starts_.push_back(tree_size_);
    level_sizes_.push_back(size);
    tree_size_ += size;
    if (size <= kFanOut) break;
  }
  // The tree of all surnames free.
  const auto blocks = static_cast<size_t>(block_count_);
  std::vector<uint32_t>& tree = all_free_;
  tree.assign(static_cast<size_t>(tree_size_), 0);
  int64_t total = 0;
  for (size_t s = 0; s < surname_weights.size(); ++s) {
    tree[s / kBlock] += static_cast<uint32_t>(surname_weights[s]);
    total += surname_weights[s];
  }
  for (size_t level = 1; level < level_starts_.size(); ++level) {
    const auto below = static_cast<size_t>(level_starts_[level - 1]);
    const auto here = static_cast<size_t>(level_starts_[level]);
    for (size_t i = 0; i < static_cast<size_t>(level_sizes_[level - 1]); ++i) {
      tree[here + i / kFanOut] += tree[below + i];
    }
  }
  shared_weights_.assign(blocks, 0);
  for (size_t block = 0; block < blocks; ++block) {
    const size_t end = std::min(surname_weights.size(), (block + 1) * kBlock);
    const uint32_t first_weight = surname_weights_[block * kBlock];
    bool shared = true;
    for (size_t s = block * kBlock; s < end; ++s) {
      shared = shared && surname_weights_[s] == first_weight;
    }
    if (shared) shared_weights_[block] = first_weight;
  }
  free_weights_.assign(static_cast<size_t>(first_name_count), total);
}

void FreeSurnames::Take(int32_t first_id, int32_t surname_id) {
  const auto weight = static_cast<uint32_t>(surname_weight(surname_id));
  free_weights_[static_cast<size_t>(first_id)] -= weight;
  std::unique_ptr<uint32_t[]>& tree = own_trees_[static_cast<size_t>(first_id)];
  if (!tree) {
    tree.reset(new uint32_t[static_cast<size_t>(tree_size_)]);
    std::copy(all_free_.begin(), all_free_.end(), tree.get());
    ++own_tree_count_;
  }
  int32_t node = surname_id / kBlock;
  for (const int32_t level_start : level_starts_) {
    tree[static_cast<size_t>(level_start + node)] -= weight;
    node /= kFanOut;
  }
}

int32_t FreeSurnames::SurnameAt(int32_t first_id, int64_t point, const FullNameBits& given) const {
  // Level by level from the top, the node the point falls in: its run of
  // sums is passed over while a sum is no larger than what is left of the
  // point. The point lies within the free weight, so a run always holds it.
  //
  // Each level's run waits on the one above it, and the trees of all first
  // names are far larger than the caches: the top two levels, a few cache
  // lines, are fetched at once (the top one alone when there are only two),
  // and the lowest run is fetched together with
  // its blocks' words of given bits, so that a draw waits on memory about
  // twice instead of four times.
  const uint32_t* tree = Row(first_id);
  const size_t levels = level_starts_.size();
  const auto lines = [](const uint32_t* from, const uint32_t* to) {
    PrefetchCacheLines(from, to - 1, kSumsPerCacheLine);
  };
  lines(tree + level_starts_[levels > 2 ? levels - 2 : levels - 1], tree + tree_size_);
  auto left = static_cast<uint32_t>(point);
  int32_t node = 0;
  for (size_t level = levels; level-- > 0;) {
    const uint32_t* sums = tree + level_starts_[level];
    while (sums[node] <= left) left -= sums[node++];
    if (level > 0) node *= kFanOut;
    if (level == 1) {
      const int32_t end = std::min(node + kFanOut, block_count_);
      lines(tree + level_starts_[0] + node, tree + level_starts_[0] + end);
      given.PrefetchWords(first_id, node, end);
    }
  }
  const int32_t block = node;
  // Within it, the free surnames in order, each passing over its weight.
  // The point lies within the block's free weight, so the bits past the
  // last surname, free in this word, are never reached.
  const int32_t base = block * kBlock;
  uint64_t free = ~given.Word(first_id, block);
  const uint32_t shared_weight = shared_weights_[static_cast<size_t>(block)];
  if (shared_weight != 0) return base + NthSetBit(free, left / shared_weight);
  for (;; free &= free - 1) {
    const int32_t surname = base + LowestSetBit(free);
    const uint32_t weight = surname_weights_[static_cast<size_t>(surname)];
    if (left < weight) return surname;
    left -= weight;
  }
}

size_t FreeSurnames::MostBytes(size_t surname_count, size_t first_name_count, int64_t names) {
  // A tree a first name given, and one of all surnames free; each level a
  // kFanOut-th of the one below, so all levels under twice the blocks.
  const size_t tree = 2 * ((surname_count + kBlock - 1) / kBlock) + kFanOut;
  const size_t trees = std::min(first_name_count, static_cast<size_t>(names)) + 1;
  return trees * tree * sizeof(uint32_t) + surname_count * 2 * sizeof(uint32_t) +
         first_name_count * (sizeof(std::unique_ptr<uint32_t[]>) + sizeof(int64_t));
}

size_t FreeSurnames::bytes() const {
  return (own_tree_count_ + 1) * static_cast<size_t>(tree_size_) * sizeof(uint32_t) +
         (surname_weights_.size() + shared_weights_.size()) * sizeof(uint32_t) +
         own_trees_.size() * (sizeof(own_trees_[0]) + sizeof(free_weights_[0]));
}

}  // namespace ostrelle
