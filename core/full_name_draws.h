// The one loop behind every way of writing random names: each line draws a
// surname slot, then a first-name slot, and yields both names as views of
// the tables' bytes, in draw order. The plain writer, the CLI's formats and
// its no-repeat draws all take their lines from here, so a seed gives the
// same names however they are written.

#ifndef OSTRELLE_CORE_FULL_NAME_DRAWS_H_
#define OSTRELLE_CORE_FULL_NAME_DRAWS_H_

#include <cstdint>
#include <string_view>

#include "core/name_table.h"
#include "core/random_draws.h"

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
  std::string_view first_name;
  std::string_view surname;
};

class FullNameDraws {
 public:
  // The tables must outlive this object.
  FullNameDraws(const NameTable& first_names, const NameTable& last_names)
      : first_names_(first_names),
        last_names_(last_names),
        first_name_slots_(DrawnSlotCount(first_names)),
        surname_slots_(DrawnSlotCount(last_names)) {}

  // The next line, from the process's random source. The surname is drawn
  // first although it is written last: line k uses random values 2k - 1 and
  // 2k, and replayed seeds rely on that order.
  DrawnFullName Next() {
    DrawnFullName name;
    name.surname_slot = DrawSlot(surname_slots_);
    name.first_name_slot = DrawSlot(first_name_slots_);
    name.first_name = first_names_.SlotText(name.first_name_slot);
    name.surname = last_names_.SlotText(name.surname_slot);
    return name;
  }

 private:
  const NameTable& first_names_;
  const NameTable& last_names_;
  int32_t first_name_slots_;
  int32_t surname_slots_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_FULL_NAME_DRAWS_H_
