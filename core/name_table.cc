#include "core/name_table.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace ostrelle {
namespace {

constexpr size_t kRecordLimit = 1 + kMaxNameLength;

// Room for the names of a table of `capacity` slots: every name that is
// still referred to holds at least one slot, so the names in use never take
// more than half of it, and dropping unused ones always frees at least half.
size_t NameRoomFor(int32_t capacity) {
  return 2 * (static_cast<size_t>(capacity) + 1) * kRecordLimit;
}

}  // namespace

NameTable::NameTable(int32_t capacity)
    : capacity_(capacity),
      memory_(static_cast<size_t>(capacity) * sizeof(uint32_t) + NameRoomFor(capacity) +
              kTextCopyLength),
      slots_(reinterpret_cast<uint32_t*>(memory_.data())),
      names_(memory_.data() + static_cast<size_t>(capacity) * sizeof(uint32_t)),
      names_used_(1),  // the empty text: a zero length byte, already in place
      names_room_(NameRoomFor(capacity)) {}

NameTable& NameTable::operator=(NameTable&& other) noexcept {
  if (this != &other) {
    capacity_ = std::exchange(other.capacity_, 0);
    filled_total_ = std::exchange(other.filled_total_, 0);
    memory_ = std::move(other.memory_);
    slots_ = std::exchange(other.slots_, nullptr);
    names_ = std::exchange(other.names_, nullptr);
    names_used_ = std::exchange(other.names_used_, 0);
    names_room_ = std::exchange(other.names_room_, 0);
  }
  return *this;
}

int64_t NameTable::StoreRun(int64_t first_slot, int64_t count, std::string_view name) {
  const int64_t first = std::max<int64_t>(first_slot, 1);
  const int64_t last = std::min<int64_t>(first_slot + count - 1, capacity_);
  if (first > last) return 0;
  const uint32_t offset = AddName(name);
  // Both ends now lie within 1..capacity.
  std::fill(slots_ + (first - 1), slots_ + last, offset);
  return last - first + 1;
}

void NameTable::SetFilledTotal(int64_t running_total) {
  filled_total_ = static_cast<int32_t>(std::clamp<int64_t>(running_total, 0, capacity_));
}

int32_t NameTable::CountStoredNames() const {
  if (filled_total_ == 0) return 0;
  // Branch-free, so that the compiler can vectorise the pass.
  int32_t names = slots_[0] != kEmptyNameOffset;
  for (int32_t i = 1; i < filled_total_; ++i) {
    names += (slots_[i] != kEmptyNameOffset) & (slots_[i] != slots_[i - 1]);
  }
  return names;
}

void NameTable::Release() {
  memory_.Release();
  capacity_ = 0;
  filled_total_ = 0;
  slots_ = nullptr;
  names_ = nullptr;
  names_used_ = 0;
  names_room_ = 0;
}

uint32_t NameTable::AddName(std::string_view name) {
  if (name.empty()) return kEmptyNameOffset;
  if (names_used_ + 1 + name.size() > names_room_) DropUnusedNames();
  const auto offset = static_cast<uint32_t>(names_used_);
  names_[names_used_] = static_cast<char>(name.size());
  std::memcpy(names_ + names_used_ + 1, name.data(), name.size());
  names_used_ += 1 + name.size();
  return offset;
}

void NameTable::DropUnusedNames() {
  std::vector<uint32_t> live(slots_, slots_ + capacity_);
  std::sort(live.begin(), live.end());
  live.erase(std::unique(live.begin(), live.end()), live.end());
  // Moving the names that are still used down in order of their offsets
  // never overwrites one that has yet to move.
  std::vector<uint32_t> moved_to(live.size());
  size_t used = 1;
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i] == kEmptyNameOffset) continue;
    const size_t length = 1 + static_cast<unsigned char>(names_[live[i]]);
    std::memmove(names_ + used, names_ + live[i], length);
    moved_to[i] = static_cast<uint32_t>(used);
    used += length;
  }
  for (int32_t i = 0; i < capacity_; ++i) {
    if (slots_[i] == kEmptyNameOffset) continue;
    slots_[i] = moved_to[static_cast<size_t>(
        std::lower_bound(live.begin(), live.end(), slots_[i]) - live.begin())];
  }
  names_used_ = used;
}

void ReleaseNameTable(NameTable& table) { table.Release(); }

}  // namespace ostrelle
