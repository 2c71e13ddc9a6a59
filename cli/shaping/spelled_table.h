// A name table's names as a run writes them (in its case, in UTF-8), each
// spelled once, for a long run that would otherwise spell every name it
// draws anew: a slot's spelling is then one look-up, copied in fixed steps.

#ifndef OSTRELLE_CLI_SHAPING_SPELLED_TABLE_H_
#define OSTRELLE_CLI_SHAPING_SPELLED_TABLE_H_

#include <cstdint>
#include <vector>

#include "cli/shaping/name_spelling.h"
#include "cli/shaping/padded_text.h"
#include "cli/shaping/spellings.h"
#include "core/name_table.h"
#include "core/port/prefetch.h"

namespace ostrelle {

class SpelledTable {
 public:
  // Spells every name `table` holds with `spelling`.
  SpelledTable(const NameTable& table, const NameSpelling& spelling);

  // The spelling of slot `slot`'s name, as NameTable::SlotText gives its
  // bytes. REQUIRES: 1 <= slot <= the table's capacity.
  PaddedText SlotText(int32_t slot) const { return spellings_.Padded(ids_[slot - 1]); }
  // Asks the processor to fetch the slot, then the spelling it refers to,
  // ahead of SlotText, as NameTable's prefetches do.
  void PrefetchSlot(int32_t slot) const { PrefetchForRead(&ids_[slot - 1]); }
  void PrefetchSlotText(int32_t slot) const { spellings_.Prefetch(ids_[slot - 1]); }
  // The longest spelling's length.
  size_t longest() const { return longest_; }

 private:
  std::vector<uint32_t> ids_;  // each slot's spelling in spellings_
  Spellings spellings_;
  size_t longest_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_SPELLED_TABLE_H_
