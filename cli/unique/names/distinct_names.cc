#include "cli/unique/names/distinct_names.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_set>

#include "core/full_name_draws.h"

namespace ostrelle {
namespace {

// Calls visit(text, first_slot, slots) for every run of slots holding one
// stored copy of a non-empty name, in slot order. Slots of one run share the copy, so a
// pointer comparison finds a run's end without comparing text.
template <typename Visit>
void ForEachRun(const NameTable& table, Visit visit) {
  const int32_t range = DrawnSlotCount(table);
  int32_t slot = 1;
  while (slot <= range) {
    const std::string_view text = table.SlotText(slot);
    int32_t end = slot + 1;
    while (end <= range && table.SlotText(end).data() == text.data()) ++end;
    if (!text.empty()) {
      if (!visit(text, slot, end - slot)) return;
    }
    slot = end;
  }
}

// Sorts `names`, drops repeats and returns how many are left.
int64_t SortedDistinct(std::vector<std::string_view>& names) {
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return static_cast<int64_t>(names.size());
}

}  // namespace

DistinctNames FindDistinctNames(const NameTable& table, const NameSpelling& spelling) {
  DistinctNames names;
  names.slot_ids.assign(static_cast<size_t>(DrawnSlotCount(table)), kNoName);
  // Room for every run at once: growing the index as names come in would
  // move every name already in it several times over.
  size_t runs = 0;
  ForEachRun(table, [&runs](std::string_view, int32_t, int32_t) { return ++runs > 0; });
  names.Reserve(runs);
  ForEachRun(table, [&](std::string_view text, int32_t first_slot, int32_t slots) {
    const int32_t id = names.Add(SpelledName(text, spelling)).first;
    names.weights[static_cast<size_t>(id)] += slots;
    std::fill_n(names.slot_ids.begin() + (first_slot - 1), slots, id);
    return true;
  });
  return names;
}

namespace {

size_t HashOf(std::string_view spelled) { return std::hash<std::string_view>()(spelled); }

}  // namespace

void DistinctNames::Reserve(size_t names) {
  spellings.Reserve(names);
  weights.reserve(names);
  size_t places = 16;
  while (places < 2 * names) places *= 2;
  if (places <= places_.size()) return;
  places_.assign(places, Place{0, kNoName});
  for (size_t id = 0; id < spellings.size(); ++id) {
    const size_t hash = HashOf(spellings[id]);
    places_[PlaceOf(spellings[id], hash)] =
        Place{static_cast<uint32_t>(hash), static_cast<int32_t>(id)};
  }
}

std::pair<int32_t, bool> DistinctNames::Add(std::string_view spelled) {
  if (2 * (spellings.size() + 1) > places_.size()) Reserve(2 * spellings.size() + 1);
  const size_t hash = HashOf(spelled);
  Place& place = places_[PlaceOf(spelled, hash)];
  if (place.id != kNoName) return {place.id, false};
  place = Place{static_cast<uint32_t>(hash), size()};
  spellings.Add(spelled);
  weights.push_back(0);
  return {place.id, true};
}

int32_t DistinctNames::IdOf(std::string_view spelled) const {
  return places_.empty() ? kNoName : places_[PlaceOf(spelled, HashOf(spelled))].id;
}

size_t DistinctNames::PlaceOf(std::string_view spelled, size_t hash) const {
  const size_t mask = places_.size() - 1;
  // The low bits pick the place and the hash kept is the low 32, so a
  // spelling is compared only when all of them match.
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Place& place = places_[at];
    if (place.id == kNoName) return at;
    if (place.hash == static_cast<uint32_t>(hash) &&
        spellings[static_cast<size_t>(place.id)] == spelled) {
      return at;
    }
  }
}

int64_t CountDistinctNames(const NameTable& table, const NameSpelling& spelling, int64_t enough) {
  if (!spelling.keeps_bytes()) {
    std::unordered_set<std::string> seen;
    ForEachRun(table, [&](std::string_view text, int32_t, int32_t) {
      seen.insert(SpelledName(text, spelling));
      return static_cast<int64_t>(seen.size()) < enough;
    });
    return static_cast<int64_t>(seen.size());
  }
  // Every --unique run counts its first names: views of the table's own
  // bytes, sorted, cost a fraction of a set of copies.
  // The names so far are sorted only when they could reach `enough`, and
  // then not again before they have doubled, so a list full of repeats
  // costs no more than one without.
  std::vector<std::string_view> names;
  int64_t next_count_at = enough;
  ForEachRun(table, [&](std::string_view text, int32_t, int32_t) {
    names.push_back(text);
    if (static_cast<int64_t>(names.size()) < next_count_at) return true;
    const int64_t distinct = SortedDistinct(names);
    next_count_at = std::max(enough, 2 * distinct);
    return distinct < enough;
  });
  return SortedDistinct(names);
}

int64_t CountDistinctNamesOfEither(const NameTable& one, const NameTable& other,
                                   const NameSpelling& spelling) {
  std::unordered_set<std::string> seen;
  for (const NameTable* table : {&one, &other}) {
    ForEachRun(*table, [&](std::string_view text, int32_t, int32_t) {
      seen.insert(SpelledName(text, spelling));
      return true;
    });
  }
  return static_cast<int64_t>(seen.size());
}

}  // namespace ostrelle
