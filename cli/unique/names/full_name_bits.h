// The full names a --unique run has given, as one bit for every pair of a
// first name and a surname the lists can give, each name numbered by its
// spelling (DistinctNames). A name is found with one memory access.
//
// A first name's row starts on a 64-bit word, so that the surnames of one
// block of kSurnamesPerWord are one word of it: a free surname can be looked
// for a word at a time.
//
// The words are kept in one of two layouts. Dense: every word of every row,
// a table whose size is fixed by the lists, not by the count drawn, which a
// run of millions of names needs. Sparse: only the words that have a bit
// set, in a hash table that grows with the names given, for a run whose
// count is small next to what the lists can give (long lists of different
// names would otherwise cost hundreds of MB for a few names, more than a
// 32-bit process can address). ChooseLayout picks one for a run.

#ifndef OSTRELLE_CLI_UNIQUE_NAMES_FULL_NAME_BITS_H_
#define OSTRELLE_CLI_UNIQUE_NAMES_FULL_NAME_BITS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/platform.h"
#include "core/port/atomic_bits.h"
#include "core/port/bits.h"
#include "core/port/prefetch.h"

namespace ostrelle {

class FullNameBits {
 public:
  static constexpr int32_t kSurnamesPerWord = 64;

  enum class Layout { kDense, kSparse };

  // The sparse layout takes up to 64 bytes a word it holds (16 an entry, a
  // quarter to a half of the entries used) and a run of n names sets at
  // most n words: the dense table is chosen only while it is no larger than
  // that.
  static constexpr int64_t kSparseBytesPerName = 64;
  static Layout ChooseLayout(int32_t first_name_count, int32_t surname_count,
                             int64_t expected_names);

  // No pair given. REQUIRES: both counts >= 0. Throws std::bad_alloc when
  // the memory cannot be had.
  FullNameBits(int32_t first_name_count, int32_t surname_count, Layout layout = Layout::kDense);

  // Marks the pair given. Returns false, changing nothing, when it was.
  // REQUIRES: both ids within their counts.
  bool Add(int32_t first_id, int32_t surname_id) {
    const uint64_t bit = uint64_t{1} << (surname_id % kSurnamesPerWord);
    uint64_t& word = dense_ ? words_[WordIndex(first_id, surname_id / kSurnamesPerWord)]
                            : SparseWordToSet(WordKey(first_id, surname_id / kSurnamesPerWord));
    // Stored either way: a caller that tries many pairs in a row then has
    // no branch on the answer to wait for, which is a coin toss when the
    // table is filling up.
    const uint64_t before = word;
    word = before | bit;
    return (before & bit) == 0;
  }

  // Marks the pair not given, as before Add gave it.
  // REQUIRES: the pair was given.
  void Remove(int32_t first_id, int32_t surname_id) {
    uint64_t& word = dense_ ? words_[WordIndex(first_id, surname_id / kSurnamesPerWord)]
                            : SparseWordToSet(WordKey(first_id, surname_id / kSurnamesPerWord));
    word &= ~(uint64_t{1} << (surname_id % kSurnamesPerWord));
  }

  // The dense layout's words by their index, for callers that keep pairs
  // as a word and a bit: the pair's word is DenseWordOf, its bit the
  // surname's id % kSurnamesPerWord. REQUIRES: the dense layout.
  size_t DenseWordOf(int32_t first_id, int32_t surname_id) const {
    return WordIndex(first_id, surname_id / kSurnamesPerWord);
  }
  size_t dense_word_count() const { return WordIndex(first_name_count_, 0); }
  // Add for the pair of bit `bit` of word `word`.
  bool AddToDenseWord(size_t word, int bit) {
    const uint64_t mask = uint64_t{1} << bit;
    const uint64_t before = words_[word];
    words_[word] = before | mask;
    return (before & mask) == 0;
  }
  // Remove for the pair of bit `bit` of word `word`.
  void RemoveFromDenseWord(size_t word, int bit) { words_[word] &= ~(uint64_t{1} << bit); }
  [[gnu::always_inline]] void PrefetchDenseWord(size_t word) const {
    PrefetchForRead(words_ + word);
  }

  // Add and Has for a dense table whose bits several threads set at once,
  // each thread only the bits of its own pairs: pairs of different threads
  // share words, so a word is set with one atomic OR and read with one
  // atomic load, and a thread's answers about its own pairs are exact.
  // Relaxed: the threads share no other memory through these bits, and
  // whoever reads them afterwards has waited for the threads to finish.
  // REQUIRES: layout() == Layout::kDense.
  bool AddShared(int32_t first_id, int32_t surname_id) {
    const uint64_t bit = uint64_t{1} << (surname_id % kSurnamesPerWord);
    uint64_t* word = words_ + WordIndex(first_id, surname_id / kSurnamesPerWord);
    return (OrBitsRelaxed(word, bit) & bit) == 0;
  }
  bool HasShared(int32_t first_id, int32_t surname_id) const {
    const uint64_t* word = words_ + WordIndex(first_id, surname_id / kSurnamesPerWord);
    return (LoadBitsRelaxed(word) >> (surname_id % kSurnamesPerWord) & 1) != 0;
  }

  // Asks the processor to fetch the pair's bit ahead of Add. Always
  // inlined, for the reason PrefetchForRead is.
  [[gnu::always_inline]] void Prefetch(int32_t first_id, int32_t surname_id) const {
    if (dense_) {
      PrefetchForRead(words_ + WordIndex(first_id, surname_id / kSurnamesPerWord));
    } else {
      PrefetchForRead(&entries_[Home(WordKey(first_id, surname_id / kSurnamesPerWord))]);
    }
  }

  // The same for the first name's words `begin` up to, not including,
  // `end`, which an exact draw reads one of once it has picked the block.
  // Only the dense layout keeps them side by side; the sparse one is left
  // to find its word when asked. Always inlined, as Prefetch is.
  [[gnu::always_inline]] void PrefetchWords(int32_t first_id, int32_t begin, int32_t end) const {
    if (!dense_ || begin >= end) return;
    PrefetchCacheLines(words_ + WordIndex(first_id, begin), words_ + WordIndex(first_id, end - 1),
                       kWordsPerCacheLine);
  }

  bool Has(int32_t first_id, int32_t surname_id) const {
    return (Word(first_id, surname_id / kSurnamesPerWord) >> (surname_id % kSurnamesPerWord) &
            1) != 0;
  }

  // Surnames word × kSurnamesPerWord onwards for `first_id`: bit i is the
  // surname kSurnamesPerWord × word + i. Bits past the last surname are 0.
  uint64_t Word(int32_t first_id, int32_t word) const {
    return dense_ ? words_[WordIndex(first_id, word)] : SparseWord(WordKey(first_id, word));
  }

  int32_t first_name_count() const { return first_name_count_; }
  int32_t surname_count() const { return surname_count_; }
  int32_t words_per_first_name() const { return words_per_first_name_; }
  Layout layout() const { return dense_ ? Layout::kDense : Layout::kSparse; }
  // The bytes the pairs are kept in: for the dense layout the address space
  // of the whole table, however much of it was touched.
  size_t bytes() const;
  // The most memory the table in `layout` may take beyond what it keeps
  // from the start, once `names` names are set: none when dense; sparse, a
  // table that doubles when half full, the old one kept while the words
  // move.
  static size_t MostBytesToCome(Layout layout, int64_t names) {
    return layout == Layout::kDense ? 0 : 6 * static_cast<size_t>(names + 1) * sizeof(SparseEntry);
  }

  // Calls visit(first_id, surname_id) for every pair given, in no
  // particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    ForEachWord([&visit](int32_t first_id, int32_t word, uint64_t bits) {
      const int32_t base = word * kSurnamesPerWord;
      for (; bits != 0; bits &= bits - 1) visit(first_id, base + LowestSetBit(bits));
    });
  }

  // Calls visit(first_id, word, bits) for every word with a pair given, in
  // no particular order: bit i of `bits` is the pair of the first name and
  // surname kSurnamesPerWord × word + i.
  template <typename Visit>
  void ForEachWord(Visit visit) const {
    if (dense_) {
      ForEachWordOfRows(0, first_name_count_, visit);
      return;
    }
    const auto row = static_cast<uint64_t>(words_per_first_name_);
    for (const SparseEntry& entry : entries_) {
      if (entry.key_plus_one == 0) continue;
      const uint64_t index = entry.key_plus_one - 1;
      visit(static_cast<int32_t>(index / row), static_cast<int32_t>(index % row), entry.word);
    }
  }

  // ForEachWord for the rows of first names `begin` up to, not including,
  // `end`, in order: threads can look through a dense table's rows apart.
  // REQUIRES: layout() == Layout::kDense.
  template <typename Visit>
  void ForEachWordOfRows(int32_t begin, int32_t end, Visit visit) const {
    // Row by row: dividing each word's index by the row's length instead
    // would cost more than looking at the word.
    const uint64_t* word = words_ + WordIndex(begin, 0);
    for (int32_t first = begin; first < end; ++first) {
      for (int32_t in_row = 0; in_row < words_per_first_name_; ++in_row, ++word) {
        if (*word != 0) visit(first, in_row, *word);
      }
    }
  }

 private:
  static constexpr int32_t kWordsPerCacheLine = 8;

  // A word of the sparse layout; all zero is a free entry.
  struct SparseEntry {
    uint64_t key_plus_one;  // WordKey, plus one
    uint64_t word;
  };

  size_t WordIndex(int32_t first_id, int32_t word) const {
    return static_cast<size_t>(first_id) * static_cast<size_t>(words_per_first_name_) +
           static_cast<size_t>(word);
  }
  // The word's index in the dense layout, which names it in the sparse one.
  uint64_t WordKey(int32_t first_id, int32_t word) const {
    return static_cast<uint64_t>(first_id) * static_cast<uint64_t>(words_per_first_name_) +
           static_cast<uint64_t>(word);
  }
  // Where the sparse layout looks for a word first.
  size_t Home(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & (entries_.size() - 1);
  }
  uint64_t SparseWord(uint64_t key) const;
  uint64_t& SparseWordToSet(uint64_t key);  // made, zero, when it was not there
  void GrowSparse();

  int32_t first_name_count_;
  int32_t surname_count_;
  int32_t words_per_first_name_;
  bool dense_;
  // Dense: zeroed pages that come in as they are first touched, so a run
  // that gives few names pays for the pages it touches, not for the whole
  // table.
  ZeroedMemory memory_;
  uint64_t* words_ = nullptr;
  // Sparse: open addressing, a power of two of entries.
  std::vector<SparseEntry> entries_;
  size_t sparse_words_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_NAMES_FULL_NAME_BITS_H_
