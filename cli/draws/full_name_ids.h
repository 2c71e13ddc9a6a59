// Plain lines of a --unique run by the ids of their names' spellings: line
// n takes the random values a plain run's line n takes, and its slots are
// looked up in the tables of slot ids (DistinctNames::slot_ids) instead of
// being copied. A run tries them in order and keeps the ones that give a
// name not given before.

#ifndef OSTRELLE_CLI_DRAWS_FULL_NAME_IDS_H_
#define OSTRELLE_CLI_DRAWS_FULL_NAME_IDS_H_

#include <cstdint>

#include "cli/draws/name_sex.h"
#include "core/random_draws.h"

namespace ostrelle {

// A full name by the ids of its spellings; a plain line's first_id or
// surname_id is kNoName when its slot is empty.
struct FullNameIds {
  int32_t first_id;
  int32_t surname_id;
  Sex sex;
};

// The slots a table's draws cover, and the id of each slot's name.
struct SlotIds {
  int32_t range = 0;
  const int32_t* ids = nullptr;  // ids[slot - 1]
};

class PlainLineIds {
 public:
  // Lines of one first-name table; `first` gives male names, as a plain run
  // of one table says.
  PlainLineIds(SlotIds surnames, SlotIds first);
  // Lines of --sex any: each takes its sex first, then a surname, then a
  // first name from the female or the male table.
  PlainLineIds(SlotIds surnames, SlotIds female_first, SlotIds male_first);

  // The values a line takes.
  uint64_t values_per_line() const { return ValuesPerLine(male_first_.ids != nullptr); }

  // The next `count` lines, drawn from `source`, into `lines`. Safe to call
  // on several threads at once with sources of their own.
  void Draw(RandomSequence& source, FullNameIds* lines, int32_t count) const;

 private:
  void DrawOneTable(RandomSequence& source, FullNameIds* lines, int32_t count) const;
  void DrawEitherTable(RandomSequence& source, FullNameIds* lines, int32_t count) const;
  void LookUpIds(FullNameIds* lines, int32_t count) const;

  SlotIds surnames_;
  SlotIds first_;       // the female table's for --sex any
  SlotIds male_first_;  // for --sex any only
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_DRAWS_FULL_NAME_IDS_H_
