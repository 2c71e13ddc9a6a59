/*
 * Draws the ids of full names in batches, in two passes. The first pass puts random slot numbers
 * into the id fields of each line, and LookUpIds then replaces them in place with the ids those
 * slots hold. An object has either one table of first names or a female and a male one, and null
 * ids in male_first_ mark the first kind.
 */
#include "cli/draws/full_name_ids.h"

#include <algorithm>

#include "core/port/prefetch.h"

namespace ostrelle {
namespace {

// Lines drawn at once: their table reads are all asked for before the
// first is used, so that they overlap.
constexpr int32_t kLinesAtOnce = 128;

}  // namespace

PlainLineIds::PlainLineIds(SlotIds surnames, SlotIds first) : surnames_(surnames), first_(first) {}

// In this mode first_ holds the female names, so the order of the two arguments matters.
PlainLineIds::PlainLineIds(SlotIds surnames, SlotIds female_first, SlotIds male_first)
    : surnames_(surnames), first_(female_first), male_first_(male_first) {}

// A count of 300 runs as batches of 128, 128 and 44; a count of 0 draws nothing.
void PlainLineIds::Draw(RandomSequence& source, FullNameIds* lines, int32_t count) const {
  for (int32_t done = 0; done < count; done += kLinesAtOnce) {
    const int32_t now = std::min(kLinesAtOnce, count - done);
    if (male_first_.ids != nullptr) {
      DrawEitherTable(source, lines + done, now);
    } else {
      DrawOneTable(source, lines + done, now);
    }
    LookUpIds(lines + done, now);
  }
}

// The count must not exceed kLinesAtOnce, the size of both arrays; Draw sees to that.
void PlainLineIds::DrawOneTable(RandomSequence& source, FullNameIds* lines, int32_t count) const {
  int32_t surname_slots[kLinesAtOnce];
  int32_t first_slots[kLinesAtOnce];
  source.DrawSlotPairs(surnames_.range, first_.range, surname_slots, first_slots, count);
  for (int32_t i = 0; i < count; ++i) {
    lines[i] = FullNameIds{first_slots[i], surname_slots[i], Sex::kMale};
  }
}

// The sex is drawn first because it picks the range for the first name. Reordering the three draws
// would change the names that a given seed yields.
void PlainLineIds::DrawEitherTable(RandomSequence& source, FullNameIds* lines,
                                   int32_t count) const {
  for (int32_t i = 0; i < count; ++i) {
    FullNameIds& line = lines[i];
    line.sex = DrawSex(source);
    line.surname_id = source.DrawSlot(surnames_.range);
    line.first_id = source.DrawSlot(line.sex == Sex::kMale ? male_first_.range : first_.range);
  }
}

void PlainLineIds::LookUpIds(FullNameIds* lines, int32_t count) const {
  // The slots' ids are too many for the processor's caches: fetched for
  // all the lines at once, the reads overlap.
  const auto first_ids = [this](Sex sex) {
    // Lines from DrawOneTable are all marked male, so the null test is what sends them to first_.
    return sex == Sex::kFemale || male_first_.ids == nullptr ? first_.ids : male_first_.ids;
  };
  for (int32_t i = 0; i < count; ++i) {
    // Slots count from 1: slot 1 reads ids[0].
    PrefetchForRead(surnames_.ids + (lines[i].surname_id - 1));
    PrefetchForRead(first_ids(lines[i].sex) + (lines[i].first_id - 1));
  }
  for (int32_t i = 0; i < count; ++i) {
    FullNameIds& line = lines[i];
    // Overwrites the slot with its id, so a second pass over the same lines would take ids for
    // slots.
    line.surname_id = surnames_.ids[line.surname_id - 1];
    line.first_id = first_ids(line.sex)[line.first_id - 1];
  }
}

}  // namespace ostrelle
