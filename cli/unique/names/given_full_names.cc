/*
 * Remembers which full names were given, so that a name spelled like an earlier one is refused.
 * Add hashes the spelling and probes from the hash's entry to the first free one, comparing
 * spellings only where hashes match. A new name goes in through Place, after Grow has doubled the
 * table if it would pass half full.
 */
#include "cli/unique/names/given_full_names.h"

#include <utility>

#include "core/fnv1a_hash.h"

namespace ostrelle {
namespace {

// Both names with a separator no name holds.
uint64_t HashOf(std::string_view first, std::string_view last) {
  Fnv1aHash hash;
  hash.Add(first);
  hash.Add("\n");
  hash.Add(last);
  return hash.Folded();
}

size_t TableSizeFor(int32_t expected) {
  // For 100 expected names the size doubles from 16 to 256, the first power of two not below 200.
  size_t size = 16;
  while (size < 2 * static_cast<size_t>(expected)) size *= 2;  // at most half full
  return size;
}

}  // namespace

GivenFullNames::GivenFullNames(const NameTable& first_names, const NameTable& last_names,
                               const NameSpelling& spelling, int32_t expected,
                               const NameTable* second_first_names)
    : first_names_(first_names),
      second_first_names_(second_first_names),
      last_names_(last_names),
      spelling_(spelling) {
  Allocate(TableSizeFor(expected));
}

bool GivenFullNames::Add(int32_t first_slot, int32_t surname_slot, std::string_view first,
                         std::string_view last) {
  const auto hash = static_cast<uint32_t>(HashOf(first, last));
  const size_t mask = entry_count_ - 1;
  // The probe wraps at the end and must meet a free entry, since at least half are free.
  for (size_t at = hash & mask; entries_[at].first_slot != 0; at = (at + 1) & mask) {
    const Entry& entry = entries_[at];
    if (entry.hash == hash && IsSameName(entry, first_slot, surname_slot, first, last)) {
      return false;
    }
  }
  // With 16 entries the ninth name grows the table to 32. Growing moves entries, so Place probes
  // afresh instead of reusing the place found above.
  if (2 * static_cast<size_t>(size_ + 1) > entry_count_) Grow();
  Place(Entry{hash, first_slot, surname_slot});
  ++size_;
  return true;
}

bool GivenFullNames::IsSameName(const Entry& entry, int32_t first_slot, int32_t surname_slot,
                                std::string_view first, std::string_view last) const {
  if (entry.first_slot == first_slot && entry.surname_slot == surname_slot) return true;
  // Different slots can still spell alike, so both texts are compared as the run spells them.
  return SpellsAs(FirstNameText(entry.first_slot), first) &&
         SpellsAs(last_names_.SlotText(entry.surname_slot), last);
}

bool GivenFullNames::SpellsAs(std::string_view text, std::string_view spelled) const {
  if (spelling_.keeps_bytes()) return text == spelled;
  return SpelledName(text, spelling_) == spelled;
}

void GivenFullNames::Allocate(size_t entry_count) {
  memory_ = ZeroedMemory(entry_count * sizeof(Entry));
  entries_ = reinterpret_cast<Entry*>(memory_.data());
  entry_count_ = entry_count;
}

void GivenFullNames::Grow() {
  // Keeps the old block alive while its entries are copied out.
  const ZeroedMemory old = std::move(memory_);
  const Entry* old_entries = entries_;
  const size_t old_count = entry_count_;
  Allocate(old_count * 2);
  for (size_t i = 0; i < old_count; ++i) {
    if (old_entries[i].first_slot != 0) Place(old_entries[i]);
  }
}

// Looks for no duplicate: the caller must have ruled one out and left a free entry, or the loop
// would not end.
void GivenFullNames::Place(const Entry& entry) {
  const size_t mask = entry_count_ - 1;
  size_t at = entry.hash & mask;
  while (entries_[at].first_slot != 0) at = (at + 1) & mask;
  entries_[at] = entry;
}

}  // namespace ostrelle
