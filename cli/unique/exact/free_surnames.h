// For each first name, the surnames it has not been given with yet, by
// weight: finds the surname that a point of their total weight falls on,
// free surnames counted in id order, each covering as many points as its
// weight. That is how an exact draw picks a surname for its first name.
//
// Surnames are grouped in blocks of one FullNameBits word. Each first name
// keeps a tree of its blocks' free weight (a kFanOut-ary sum tree): the
// blocks' own weights, then the sums of each kFanOut of them, and so on up
// to at most kFanOut sums. A point finds its block by scanning one run of
// kFanOut sums a level, each run one or two cache lines, where a binary
// tree's search would miss the caches at nearly every step (the trees of all
// first names are much larger than the caches). The block's word of given
// bits then says which of its surnames are left. A first name's tree is made
// when it is first given (a little over 4 bytes a block); until then it
// shares the tree of all surnames free, so a short run on lists of many
// names pays for the first names it gives, not for all of them.

#ifndef OSTRELLE_CLI_UNIQUE_EXACT_FREE_SURNAMES_H_
#define OSTRELLE_CLI_UNIQUE_EXACT_FREE_SURNAMES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/unique/names/full_name_bits.h"

namespace ostrelle {

class FreeSurnames {
 public:
  // Every surname free for every first name. REQUIRES: each weight >= 1,
  // their total below 2^32.
  FreeSurnames(const std::vector<int64_t>& surname_weights, int32_t first_name_count);

  int64_t free_weight(int32_t first_id) const {
    return free_weights_[static_cast<size_t>(first_id)];
  }

  // Most blocks' surnames share one weight, kept in a table small enough
  // to stay in the caches, where the weights of all surnames are not.
  int64_t surname_weight(int32_t surname_id) const {
    const uint32_t shared = shared_weights_[static_cast<size_t>(surname_id / kBlockSurnames)];
    return shared != 0 ? shared : surname_weights_[static_cast<size_t>(surname_id)];
  }

  // Takes the surname out of the first name's free ones.
  // REQUIRES: it was free for that first name.
  void Take(int32_t first_id, int32_t surname_id);

  // The free surname of `first_id` that `point` falls on. REQUIRES:
  // 0 <= point < free_weight(first_id), and `given` has exactly the
  // surnames taken for that first name.
  int32_t SurnameAt(int32_t first_id, int64_t point, const FullNameBits& given) const;

  // The bytes of the trees and weights kept.
  size_t bytes() const;
  // The most those come to over `surname_count` surnames and
  // `first_name_count` first names once `names` names are given.
  static size_t MostBytes(size_t surname_count, size_t first_name_count, int64_t names);

 private:
  const uint32_t* Row(int32_t first_id) const {
    const std::unique_ptr<uint32_t[]>& own = own_trees_[static_cast<size_t>(first_id)];
    return own ? own.get() : all_free_.data();
  }

  std::vector<uint32_t> surname_weights_;
  // Per block, the weight all its surnames share, or 0 where they differ.
  // Long lists end in a great many names of the least weight, so most
  // blocks share one: a point then finds its surname by counting free
  // surnames, without reading a weight each.
  std::vector<uint32_t> shared_weights_;
  static constexpr int32_t kBlockSurnames = FullNameBits::kSurnamesPerWord;
  static constexpr int32_t kFanOut = 16;
  static constexpr int32_t kSumsPerCacheLine = 16;
  int32_t block_count_;
  // Where each level of a tree starts and how many sums it has, from the
  // blocks' own weights (level 0) up; the top level has at most kFanOut.
  std::vector<int32_t> level_starts_;
  std::vector<int32_t> level_sizes_;
  int32_t tree_size_ = 0;
  std::vector<uint32_t> all_free_;
  std::vector<std::unique_ptr<uint32_t[]>> own_trees_;  // null: all_free_
  size_t own_tree_count_ = 0;
  std::vector<int64_t> free_weights_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_EXACT_FREE_SURNAMES_H_
