#include "cli/unique/distinct_names.h"

#include <algorithm>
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
  names.index_of.reserve(runs);
  names.spellings.reserve(runs);
  names.weights.reserve(runs);
  ForEachRun(table, [&](std::string_view text, int32_t first_slot, int32_t slots) {
    std::string spelled = SpelledName(text, spelling);
    const auto [entry, added] = names.index_of.try_emplace(spelled, names.size());
    if (added) {
      names.spellings.push_back(std::move(spelled));
      names.weights.push_back(0);
    }
    const int32_t id = entry->second;
    names.weights[static_cast<size_t>(id)] += slots;
    std::fill_n(names.slot_ids.begin() + (first_slot - 1), slots, id);
    return true;
  });
  return names;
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
