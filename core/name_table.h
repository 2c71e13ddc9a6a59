// NameTable: the weighted table a name list is loaded into. Slots are
// numbered 1 to a fixed capacity; every name of the list fills a run of
// consecutive slots as long as its weight, so a slot drawn uniformly at random
// yields names in proportion to their frequency.
//
// Storage is compact, since the tables are a run's main memory cost: each slot
// is a 4-byte offset of one shared copy of its name, and names are kept back
// to back, each behind a length byte. Offset 0 of that store is the empty
// text, which every slot refers to until it is filled. Slots and names share
// one block of zeroed memory, obtained at once when the table is created.

#ifndef OSTRELLE_CORE_NAME_TABLE_H_
#define OSTRELLE_CORE_NAME_TABLE_H_

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/name_list_format.h"
#include "core/platform.h"
#include "core/port/prefetch.h"
#include "core/slot_text.h"

namespace ostrelle {

// The longest name a slot holds: a name list's whole name field.
constexpr size_t kMaxNameLength = kNameFieldLength;

class NameTable {
 public:
  // A table with no slots, as after ReleaseNameTable.
  NameTable() = default;
  // REQUIRES: capacity >= 1. Every slot holds the empty text.
  explicit NameTable(int32_t capacity);

  NameTable(NameTable&& other) noexcept { *this = std::move(other); }
  NameTable& operator=(NameTable&& other) noexcept;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // A slot's text may be copied this many bytes at a time, whatever its
  // length: the store keeps that many readable bytes behind its last name.
  static constexpr size_t kTextCopyLength = ostrelle::SlotText::kCopyLength;
  static_assert(kMaxNameLength <= kTextCopyLength, "a name is copied in one step");

  int32_t capacity() const { return capacity_; }
  // The running total after the last line stored, clamped to 0..capacity.
  int32_t filled_total() const { return filled_total_; }

  // The text of slot `slot`. REQUIRES: 1 <= slot <= capacity().
  ostrelle::SlotText SlotText(int32_t slot) const {
    const char* record = names_ + slots_[slot - 1];
    return ostrelle::SlotText(record + 1, static_cast<unsigned char>(record[0]));
  }

  // Asks the processor to fetch slot `slot`, then the text it refers to,
  // ahead of SlotText: tables are hundreds of KiB and read at random, so
  // nearly every read would otherwise wait for memory on its own.
  // REQUIRES: 1 <= slot <= capacity().
  void PrefetchSlot(int32_t slot) const { PrefetchForRead(slots_ + (slot - 1)); }
  void PrefetchSlotText(int32_t slot) const { PrefetchForRead(names_ + slots_[slot - 1]); }

  // Stores `name` in every slot from first_slot to first_slot + count - 1 that
  // lies within 1..capacity; slots outside are skipped. Returns how many were
  // stored. REQUIRES: name.size() <= kMaxNameLength.
  int64_t StoreRun(int64_t first_slot, int64_t count, std::string_view name);

  // Stores the runs of many lines in a row, the quick way: the table's
  // fill level stays in registers instead of being read back from memory
  // after every name, since a compiler must assume a name's bytes could
  // overwrite it. The table takes the fill level back when the batch ends;
  // the table is not to be used in any other way while a batch is open.
  class StoreBatch {
   public:
    explicit StoreBatch(NameTable& table)
        : table_(table),
          slots_(table.slots_),
          names_(table.names_),
          capacity_(table.capacity_),
          names_used_(table.names_used_),
          names_room_(table.names_room_) {}
    ~StoreBatch() { table_.names_used_ = names_used_; }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;

    // StoreRun for a non-empty name whose run of at least one slot starts
    // at slot 1 or later: returns how many slots it stored, 0 for a run
    // that starts past the table's end. Returns -1 and stores nothing for
    // any other run, and when fewer than kTextCopyLength bytes of room for
    // names are left. REQUIRES: name.size() <= kMaxNameLength, and
    // kTextCopyLength readable bytes at name.data().
    int32_t TryStoreRun(int64_t first_slot, int32_t count, std::string_view name) {
      if (name.empty() || first_slot < 1 || count < 1) return -1;
      if (first_slot > capacity_) return 0;
      if (names_used_ + 1 + kTextCopyLength > names_room_) return -1;
      // The part of the run that lies within the table.
      count = static_cast<int32_t>(std::min<int64_t>(count, capacity_ - first_slot + 1));
      const auto offset = static_cast<uint32_t>(names_used_);
      names_[names_used_] = static_cast<char>(name.size());
      std::memcpy(names_ + names_used_ + 1, name.data(), kTextCopyLength);
      names_used_ += 1 + name.size();
      // Nearly every name of a long list holds one or two slots: those are
      // stored without a loop.
      uint32_t* run = slots_ + (first_slot - 1);
      run[0] = offset;
      run[count - 1] = offset;
      for (int32_t i = 1; i < count - 1; ++i) run[i] = offset;
      return count;
    }

   private:
    NameTable& table_;
    uint32_t* const slots_;
    char* const names_;
    const int32_t capacity_;
    size_t names_used_;
    const size_t names_room_;
  };

  // Calls `visit` with each name the store holds, in the order stored, at
  // least every name a slot refers to (names that slots no longer refer to
  // may be among them): one pass over the names, without the slots.
  template <typename Visit>
  void ForEachStoredName(Visit visit) const {
    for (size_t at = 0; at < names_used_;) {
      const auto size = static_cast<unsigned char>(names_[at]);
      if (size > 0) visit(std::string_view(names_ + at + 1, size));
      at += 1 + size;
    }
  }

  // Records the running total after the last line.
  void SetFilledTotal(int64_t running_total);

  // How many names a run can draw: runs of equal, non-empty slots among
  // slots 1 to filled_total().
  int32_t CountStoredNames() const;

  // Frees every slot and name; the table then holds no slots.
  void Release();

 private:
  // Where the store keeps the empty text, which every slot refers to until
  // it is filled.
  static constexpr uint32_t kEmptyNameOffset = 0;

  // Appends `name` to the store, first dropping unused names when it is
  // full, and gives its offset; the empty text's offset for an empty name.
  uint32_t AddName(std::string_view name);
  // Drops the names no slot refers to any more, so that a list that keeps
  // overwriting its own slots never runs out of room for names.
  void DropUnusedNames();

  int32_t capacity_ = 0;
  int32_t filled_total_ = 0;
  ZeroedMemory memory_;
  uint32_t* slots_ = nullptr;  // capacity_ offsets into names_
  char* names_ = nullptr;      // length byte + bytes, per name
  size_t names_used_ = 0;
  size_t names_room_ = 0;  // bytes names_ holds
};

// Frees the table's slots and names.
void ReleaseNameTable(NameTable& table);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_TABLE_H_
