/*
 * Sets up the storage for a table of bit words and runs the hash table used when only a few words
 * have bits. The constructor fills one of two stores, and dense_ then tells every access which to
 * use. Sparse writes go through SparseWordToSet, which may grow the table before probing;
 * SparseWord only reads. Both step linearly from Home, relying on a power-of-two size and a free
 * entry to stop at.
 */
#include "cli/unique/names/full_name_bits.h"

#include <limits>
#include <new>

namespace ostrelle {
namespace {

// The sparse layout's first table: room for a few hundred words.
constexpr size_t kFirstSparseEntries = 1024;

// The bytes of the dense layout: `first_name_count` rows of `words` words.
uint64_t DenseBytes(int32_t first_name_count, int32_t words) {
  // Multiplied in 64 bits, so a 32-bit size_t cannot wrap before TableBytes checks the result.
  return static_cast<uint64_t>(first_name_count) * static_cast<uint64_t>(words) * sizeof(uint64_t);
}

// DenseBytes as a size; throws std::bad_alloc for a table larger than the
// address space.
size_t TableBytes(int32_t first_name_count, int32_t words) {
  const uint64_t bytes = DenseBytes(first_name_count, words);
  if (bytes > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
  return static_cast<size_t>(bytes);
}

}  // namespace

FullNameBits::Layout FullNameBits::ChooseLayout(int32_t first_name_count, int32_t surname_count,
                                                int64_t expected_names) {
  const int32_t words = (surname_count + kSurnamesPerWord - 1) / kSurnamesPerWord;
  const uint64_t dense = DenseBytes(first_name_count, words);
  const uint64_t sparse = static_cast<uint64_t>(expected_names) * kSparseBytesPerName;
  // With 1000 first names and 6400 surnames, dense takes 1000 × 100 × 8 = 800000 bytes: 12500
  // expected names tie and go dense, 12499 go sparse.
  return dense <= sparse ? Layout::kDense : Layout::kSparse;
}

FullNameBits::FullNameBits(int32_t first_name_count, int32_t surname_count, Layout layout)
    : first_name_count_(first_name_count),
      surname_count_(surname_count),
      words_per_first_name_((surname_count + kSurnamesPerWord - 1) / kSurnamesPerWord),
      dense_(layout == Layout::kDense) {
  if (dense_) {
    memory_ = ZeroedMemory(TableBytes(first_name_count, words_per_first_name_));
    words_ = reinterpret_cast<uint64_t*>(memory_.data());
  } else {
    entries_.resize(kFirstSparseEntries);
  }
}

size_t FullNameBits::bytes() const {
  return dense_ ? memory_.size() : entries_.size() * sizeof(SparseEntry);
}

uint64_t FullNameBits::SparseWord(uint64_t key) const {
  const size_t mask = entries_.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    const SparseEntry& entry = entries_[i];
    if (entry.key_plus_one == key + 1) return entry.word;
    // A free entry proves the key absent, since Remove clears bits but never frees an entry.
    if (entry.key_plus_one == 0) return 0;
  }
}

// The reference lasts only until the table next grows, which moves the entries.
uint64_t& FullNameBits::SparseWordToSet(uint64_t key) {
  // At most half of the entries are used, so a look ends soon.
  if (2 * (sparse_words_ + 1) > entries_.size()) GrowSparse();
  const size_t mask = entries_.size() - 1;
  for (size_t i = Home(key);; i = (i + 1) & mask) {
    SparseEntry& entry = entries_[i];
    if (entry.key_plus_one == key + 1) return entry.word;
    if (entry.key_plus_one == 0) {
      entry.key_plus_one = key + 1;
      ++sparse_words_;
      return entry.word;
    }
  }
}

void FullNameBits::GrowSparse() {
  // Allocated before the swap, so a failed allocation leaves the table as it was.
  std::vector<SparseEntry> old(entries_.size() * 2);
  old.swap(entries_);
  const size_t mask = entries_.size() - 1;
  for (const SparseEntry& entry : old) {
    if (entry.key_plus_one == 0) continue;
    // Home already masks by the doubled size here, so each entry must be placed afresh.
    size_t i = Home(entry.key_plus_one - 1);
    while (entries_[i].key_plus_one != 0) i = (i + 1) & mask;
    entries_[i] = entry;
  }
}

}  // namespace ostrelle
