// The full names a --unique run has given, as one bit for every pair of a
// first name and a surname the lists can give, each name numbered by its
// spelling (DistinctNames). Its size is fixed by the lists, not by the count
// drawn, and a name is found with one memory access: what a run of millions
// of names needs, where a table of the names given would grow with each.
//
// A first name's row starts on a 64-bit word, so that the surnames of one
// block of kSurnamesPerWord are one word of it: a free surname can be looked
// for a word at a time.

#ifndef OSTRELLE_CLI_UNIQUE_FULL_NAME_BITS_H_
#define OSTRELLE_CLI_UNIQUE_FULL_NAME_BITS_H_

#include <cstddef>
#include <cstdint>

#include "core/platform.h"

namespace ostrelle {

class FullNameBits {
 public:
  static constexpr int32_t kSurnamesPerWord = 64;

  // No pair given. REQUIRES: both counts >= 0. Throws std::bad_alloc when
  // the memory cannot be had.
  FullNameBits(int32_t first_name_count, int32_t surname_count);

  // Marks the pair given. Returns false, changing nothing, when it was.
  // REQUIRES: both ids within their counts.
  bool Add(int32_t first_id, int32_t surname_id) {
    uint64_t& word = words_[WordIndex(first_id, surname_id / kSurnamesPerWord)];
    const uint64_t bit = uint64_t{1} << (surname_id % kSurnamesPerWord);
    if ((word & bit) != 0) return false;
    word |= bit;
    return true;
  }

  // Asks the processor to fetch the pair's bit ahead of Add.
  void Prefetch(int32_t first_id, int32_t surname_id) const {
    __builtin_prefetch(words_ + WordIndex(first_id, surname_id / kSurnamesPerWord));
  }

  bool Has(int32_t first_id, int32_t surname_id) const {
    return (Word(first_id, surname_id / kSurnamesPerWord) >> (surname_id % kSurnamesPerWord) &
            1) != 0;
  }

  // Surnames word × kSurnamesPerWord onwards for `first_id`: bit i is the
  // surname kSurnamesPerWord × word + i. Bits past the last surname are 0.
  uint64_t Word(int32_t first_id, int32_t word) const { return words_[WordIndex(first_id, word)]; }

  int32_t first_name_count() const { return first_name_count_; }
  int32_t surname_count() const { return surname_count_; }
  int32_t words_per_first_name() const { return words_per_first_name_; }

  // Calls visit(first_id, surname_id) for every pair given, in id order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (int32_t first = 0; first < first_name_count_; ++first) {
      for (int32_t w = 0; w < words_per_first_name_; ++w) {
        for (uint64_t bits = Word(first, w); bits != 0; bits &= bits - 1) {
          visit(first, w * kSurnamesPerWord + __builtin_ctzll(bits));
        }
      }
    }
  }

 private:
  size_t WordIndex(int32_t first_id, int32_t word) const {
    return static_cast<size_t>(first_id) * static_cast<size_t>(words_per_first_name_) +
           static_cast<size_t>(word);
  }

  int32_t first_name_count_;
  int32_t surname_count_;
  int32_t words_per_first_name_;
  // Zeroed pages that come in as they are first touched: a run that gives
  // few names pays for the pages it touches, not for the whole table.
  ZeroedMemory memory_;
  uint64_t* words_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_FULL_NAME_BITS_H_
