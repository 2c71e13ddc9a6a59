// The different names a table's draws can give, as they are written, with
// how many of the drawn slots give each. A list may hold one name on several
// lines, and different bytes may be written alike ("SMITH" and "Smith" in
// title case), so names are told apart by their spelling, not by their runs
// of slots.

#ifndef OSTRELLE_CLI_UNIQUE_NAMES_DISTINCT_NAMES_H_
#define OSTRELLE_CLI_UNIQUE_NAMES_DISTINCT_NAMES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/shaping/name_spelling.h"
#include "cli/shaping/spellings.h"
#include "core/name_table.h"

namespace ostrelle {

// The id of an empty name, which no full name has.
inline constexpr int32_t kNoName = -1;

struct DistinctNames {
  // In the order of their first slot; empty names are left out. A name's
  // id is its index here.
  Spellings spellings;
  std::vector<int64_t> weights;  // slots within DrawnSlotCount(table), per name
  // The id of each slot's name, from slot 1 to DrawnSlotCount(table);
  // kNoName for an empty one. A draw finds its name's id without spelling it.
  std::vector<int32_t> slot_ids;

  int32_t size() const { return static_cast<int32_t>(spellings.size()); }

  // Makes room for `names` names without growing again.
  void Reserve(size_t names);
  // The id of `spelled`, a new one with no weight when it is new, and
  // whether it was.
  std::pair<int32_t, bool> Add(std::string_view spelled);
  // The id of `spelled`; kNoName when it is none of these names.
  int32_t IdOf(std::string_view spelled) const;

 private:
  struct Place {
    uint32_t hash;  // of the id's spelling, which is compared only when this matches
    int32_t id;     // kNoName where free
  };

  // Where `spelled`, whose hash is `hash`, is or would go among places_.
  size_t PlaceOf(std::string_view spelled, size_t hash) const;

  // The ids by their spellings' hash, open addressing over a power of two
  // of places: ids rather than keys, so that each spelling is kept once
  // and a long list costs no allocation per name.
  std::vector<Place> places_;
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

#endif  // OSTRELLE_CLI_UNIQUE_NAMES_DISTINCT_NAMES_H_
