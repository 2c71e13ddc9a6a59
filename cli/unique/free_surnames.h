// For each first name, the surnames it has not been given with yet, by
// weight: finds the surname that a point of their total weight falls on,
// free surnames counted in id order, each covering as many points as its
// weight. That is how an exact draw picks a surname for its first name.
//
// Surnames are grouped in blocks of one FullNameBits word. Each first name
// keeps a Fenwick tree of its blocks' free weight, so a point finds its
// block in a few steps however many names are used, and the block's word
// of given bits says which of its surnames are left. A first name's tree
// is made when it is first given (4 bytes a block); until then it shares
// the tree of all surnames free, so a short run on lists of many names pays
// for the first names it gives, not for all of them.

#ifndef OSTRELLE_CLI_UNIQUE_FREE_SURNAMES_H_
#define OSTRELLE_CLI_UNIQUE_FREE_SURNAMES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/unique/full_name_bits.h"

namespace ostrelle {

class FreeSurnames {
 public:
  // Every surname free for every first name. REQUIRES: each weight >= 1,
  // their total below 2^32.
  FreeSurnames(const std::vector<int64_t>& surname_weights, int32_t first_name_count);

  int64_t free_weight(int32_t first_id) const {
    return free_weights_[static_cast<size_t>(first_id)];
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

 private:
  const uint32_t* Row(int32_t first_id) const {
    const std::unique_ptr<uint32_t[]>& own = own_trees_[static_cast<size_t>(first_id)];
    return own ? own.get() : all_free_.data();
  }

  std::vector<uint32_t> surname_weights_;
  int32_t block_count_;
  int32_t top_step_;  // the largest power of two <= block_count_, or 0
  // A tree is block_count_ Fenwick nodes: node i (from 1) at [i - 1] sums
  // the free weight of blocks i - lowbit(i) .. i - 1.
  std::vector<uint32_t> all_free_;
  std::vector<std::unique_ptr<uint32_t[]>> own_trees_;  // null: all_free_
  size_t own_tree_count_ = 0;
  std::vector<int64_t> free_weights_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_FREE_SURNAMES_H_
