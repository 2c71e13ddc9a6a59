// The full names a --unique run has given so far. A name is kept as the pair
// of slots it was drawn from, 12 bytes in one flat table, and found again by
// the hash of its spelling: a run of 32767 names then touches a fraction of
// the memory a set of strings would, and no allocation per name. The table
// lives in the core's zeroed memory, which comes in huge pages where the
// system has them: on machines where page faults are slow, faulting in a
// fresh table page by page cost more than all the draws of a run.

#ifndef OSTRELLE_CLI_UNIQUE_NAMES_GIVEN_FULL_NAMES_H_
#define OSTRELLE_CLI_UNIQUE_NAMES_GIVEN_FULL_NAMES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/shaping/name_spelling.h"
#include "core/name_table.h"
#include "core/platform.h"

namespace ostrelle {

// A run of --sex any draws first names from two tables; a slot of the
// second is kept as minus its number, so that one entry still names its
// table and slot, and a name spelled alike from both tables is one name.
class GivenFullNames {
 public:
  // Room for `expected` names without growing. The tables must outlive this.
  // `second_first_names` is null for a run with one first-name table.
  GivenFullNames(const NameTable& first_names, const NameTable& last_names,
                 const NameSpelling& spelling, int32_t expected,
                 const NameTable* second_first_names = nullptr);

  // Adds the full name of two slots, spelled `first` and `last`: a first
  // name slot above 0 is one of first_names, below 0 minus one of
  // second_first_names. Returns false, adding nothing, when a name spelled
  // the same was given before.
  bool Add(int32_t first_slot, int32_t surname_slot, std::string_view first,
           std::string_view last);

  // The list text of a first-name slot as Add takes it.
  std::string_view FirstNameText(int32_t first_slot) const {
    return first_slot > 0 ? first_names_.SlotText(first_slot)
                          : second_first_names_->SlotText(-first_slot);
  }

  // Calls visit(first_slot, surname_slot) for every name given, in no
  // particular order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    for (size_t i = 0; i < entry_count_; ++i) {
      if (entries_[i].first_slot != 0) visit(entries_[i].first_slot, entries_[i].surname_slot);
    }
  }

  int32_t size() const { return size_; }

 private:
  // All zero bytes is a free entry, as the memory comes.
  struct Entry {
    uint32_t hash;
    int32_t first_slot;  // 0: the entry is free; slots count from 1 (-1 in the second table)
    int32_t surname_slot;
  };

  bool IsSameName(const Entry& entry, int32_t first_slot, int32_t surname_slot,
                  std::string_view first, std::string_view last) const;
  bool SpellsAs(std::string_view text, std::string_view spelled) const;
  void Allocate(size_t entry_count);
  void Grow();
  void Place(const Entry& entry);

  const NameTable& first_names_;
  const NameTable* second_first_names_;
  const NameTable& last_names_;
  NameSpelling spelling_;
  ZeroedMemory memory_;
  Entry* entries_ = nullptr;  // open addressing
  size_t entry_count_ = 0;    // a power of two
  int32_t size_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_NAMES_GIVEN_FULL_NAMES_H_
