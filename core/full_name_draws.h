// The one loop behind every way of writing random names: each line draws a
// surname slot, then a first-name slot, and yields both names as views of
// the tables' bytes, in draw order. The plain writer, the CLI's formats and
// its no-repeat draws all take their lines from here, so a seed gives the
// same names however they are written.

#ifndef OSTRELLE_CORE_FULL_NAME_DRAWS_H_
#define OSTRELLE_CORE_FULL_NAME_DRAWS_H_

#include <algorithm>
#include <cstdint>

#include "core/name_table.h"
#include "core/random_draws.h"
#include "core/slot_text.h"

namespace ostrelle {

// How many slots a table's draws cover: its filled slots when it has any,
// else its whole capacity.
inline int32_t DrawnSlotCount(const NameTable& table) {
  // Drawing over the whole capacity would make every list that falls short of
  // it write mostly empty names.
  return table.filled_total() >= 1 ? table.filled_total() : table.capacity();
}

// One line's names and the slots they come from. The views stay valid as
// long as the tables do.
struct DrawnFullName {
  int32_t first_name_slot = 0;
  int32_t surname_slot = 0;
  SlotText first_name;
  SlotText surname;
};

class FullNameDraws {
 public:
  // `lines` is how many lines the caller will take, at most, or 0 when it
  // cannot say. Up to kLookahead of them are drawn before they are taken,
  // so that their table reads overlap instead of each waiting for memory,
  // which makes drawing markedly quicker (docs/benchmarks.md,
  // BM_Write32767NamesPlain). The random values are
  // still taken in draw order, only earlier: a caller that draws anything
  // else from the random source between lines must pass 0, and then each
  // line is drawn when it is taken. The tables must outlive this object.
  FullNameDraws(const NameTable& first_names, const NameTable& last_names, int32_t lines)
      : FullNameDraws(first_names, last_names, lines, ProcessRandomSequence()) {}
  // The same, drawn from `source` instead of the process's random source;
  // `source` must outlive this object.
  FullNameDraws(const NameTable& first_names, const NameTable& last_names, int32_t lines,
                RandomSequence& source)
      : first_names_(first_names),
        last_names_(last_names),
        source_(source),
        first_name_slots_(DrawnSlotCount(first_names)),
        surname_slots_(DrawnSlotCount(last_names)),
        lines_left_(lines) {}

  // The next line. The surname is drawn first although it is written last:
  // line k uses random values 2k - 1 and 2k, and replayed seeds rely on
  // that order. REQUIRES: with `lines` > 0, fewer lines taken than that.
  DrawnFullName Next() {
    if (next_ == ahead_) DrawAhead();
    // A text is fetched a few lines ahead of its use, by when the slot that
    // leads to it has come in; fetching every text of a batch at once would
    // wait on its slots instead.
    if (next_ + kTextDistance < ahead_) {
      const DrawnFullName& later = lines_[next_ + kTextDistance];
      last_names_.PrefetchSlotText(later.surname_slot);
      first_names_.PrefetchSlotText(later.first_name_slot);
    }
    DrawnFullName& name = lines_[next_++];
    name.first_name = first_names_.SlotText(name.first_name_slot);
    name.surname = last_names_.SlotText(name.surname_slot);
    return name;
  }

 private:
  static constexpr int32_t kLookahead = 32;
  // How many lines ahead of its use a line's texts are fetched. Fetching them
  // all as a batch is drawn waits on slots not yet in; fetching them this far
  // ahead is quicker (docs/benchmarks.md, BM_Write32767Names).
  static constexpr int32_t kTextDistance = 8;

  void DrawAhead() {
    ahead_ = std::clamp(lines_left_, 1, kLookahead);
    lines_left_ = std::max(lines_left_ - ahead_, 0);
    next_ = 0;
    int32_t surname_slots[kLookahead];
    int32_t first_name_slots[kLookahead];
    source_.DrawSlotPairs(surname_slots_, first_name_slots_, surname_slots, first_name_slots,
                          ahead_);
    for (int32_t i = 0; i < ahead_; ++i) {
      lines_[i].surname_slot = surname_slots[i];
      lines_[i].first_name_slot = first_name_slots[i];
      last_names_.PrefetchSlot(lines_[i].surname_slot);
      first_names_.PrefetchSlot(lines_[i].first_name_slot);
    }
    // Next fetches the texts of the lines after these.
    for (int32_t i = 0; i < std::min(ahead_, kTextDistance + 1); ++i) {
      last_names_.PrefetchSlotText(lines_[i].surname_slot);
      first_names_.PrefetchSlotText(lines_[i].first_name_slot);
    }
  }

  const NameTable& first_names_;
  const NameTable& last_names_;
  RandomSequence& source_;
  int32_t first_name_slots_;
  int32_t surname_slots_;
  int32_t lines_left_;  // not yet drawn
  DrawnFullName lines_[kLookahead];
  int32_t ahead_ = 0;  // lines drawn into lines_
  int32_t next_ = 0;   // the next of them to take
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_FULL_NAME_DRAWS_H_
