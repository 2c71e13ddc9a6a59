// The different names a table's draws can give, as they are written, with
// how many of the drawn slots give each. A list may hold one name on several
// lines, and different bytes may be written alike ("SMITH" and "Smith" in
// title case), so names are told apart by their spelling, not by their runs
// of slots.

#ifndef OSTRELLE_CLI_UNIQUE_DISTINCT_NAMES_H_
#define OSTRELLE_CLI_UNIQUE_DISTINCT_NAMES_H_

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/name_spelling.h"
#include "core/name_table.h"

namespace ostrelle {

// The id of an empty name, which no full name has.
inline constexpr int32_t kNoName = -1;

struct DistinctNames {
  // In the order of their first slot; empty names are left out. A name's
  // id is its index here.
  std::vector<std::string> spellings;
  std::vector<int64_t> weights;  // slots within DrawnSlotCount(table), per name
  std::unordered_map<std::string, int32_t> index_of;
  // The id of each slot's name, from slot 1 to DrawnSlotCount(table);
  // kNoName for an empty one. A draw finds its name's id without spelling it.
  std::vector<int32_t> slot_ids;

  int32_t size() const { return static_cast<int32_t>(spellings.size()); }
};

DistinctNames FindDistinctNames(const NameTable& table, const NameSpelling& spelling);

// How many different non-empty names the table's draws can give, counting
// no further than `enough`: a caller that only needs to know whether there
// are that many is spared reading the rest of a long list.
int64_t CountDistinctNames(const NameTable& table, const NameSpelling& spelling, int64_t enough);

// How many different non-empty names the draws of either table can give, a
// name spelled alike in both counted once.
int64_t CountDistinctNamesOfEither(const NameTable& one, const NameTable& other,
                                   const NameSpelling& spelling);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_DISTINCT_NAMES_H_
