#include "core/name_table.h"

#include <algorithm>
#include <unordered_map>

namespace ostrelle {
namespace {

// Offset of the empty text, which the store always begins with.
constexpr uint32_t kEmptyName = 0;

}  // namespace

NameTable::NameTable(int32_t capacity)
    : capacity_(capacity),
      slots_(static_cast<size_t>(capacity), kEmptyName),
      names_(1, '\0') {}

void NameTable::StoreRun(int64_t first_slot, int64_t count, std::string_view name) {
  const int64_t first = std::max<int64_t>(first_slot, 1);
  const int64_t last = std::min<int64_t>(first_slot + count - 1, capacity_);
  if (first > last) return;
  const uint32_t offset = AddName(name);
  // Both ends now lie within 1..capacity, so they fit in size_t.
  std::fill(slots_.data() + static_cast<size_t>(first - 1), slots_.data() + static_cast<size_t>(last),
            offset);
}

void NameTable::SetFilledTotal(int64_t running_total) {
  filled_total_ = static_cast<int32_t>(std::clamp<int64_t>(running_total, 0, capacity_));
}

int32_t NameTable::CountStoredNames() const {
  int32_t names = 0;
  uint32_t previous = kEmptyName;
  for (int32_t i = 0; i < filled_total_; ++i) {
    const uint32_t offset = slots_[static_cast<size_t>(i)];
    if (offset != kEmptyName && offset != previous) ++names;
    previous = offset;
  }
  return names;
}

void NameTable::Release() {
  std::vector<uint32_t>().swap(slots_);
  std::string().swap(names_);
  capacity_ = 0;
  filled_total_ = 0;
  name_count_ = 0;
}

uint32_t NameTable::AddName(std::string_view name) {
  if (name.empty()) return kEmptyName;
  // Every stored name takes at least one slot, so more names than twice the
  // slots means most of them have been overwritten.
  if (name_count_ >= 2 * slots_.size() + 16) DropUnusedNames();
  const uint32_t offset = static_cast<uint32_t>(names_.size());
  names_.push_back(static_cast<char>(name.size()));
  names_.append(name);
  ++name_count_;
  return offset;
}

void NameTable::DropUnusedNames() {
  std::unordered_map<uint32_t, uint32_t> moved;
  std::string kept(1, '\0');
  for (uint32_t& slot : slots_) {
    if (slot == kEmptyName) continue;
    auto [entry, is_new] = moved.try_emplace(slot, static_cast<uint32_t>(kept.size()));
    if (is_new) {
      const size_t length = 1 + static_cast<unsigned char>(names_[slot]);
      kept.append(names_, slot, length);
    }
    slot = entry->second;
  }
  names_.swap(kept);
  std::string(names_).swap(names_);  // give back what the dropped names used
  name_count_ = moved.size();
}

void ReleaseNameTable(NameTable& table) { table.Release(); }

}  // namespace ostrelle
