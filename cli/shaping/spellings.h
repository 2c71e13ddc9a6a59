// The spellings of a list's different names by id, each in a record of
// its own: its length and bytes side by side, so that writing a name reads
// one place of memory, and copies it in fixed steps (PaddedText). A long
// list's spellings are read at random, and as records they take half the
// memory of strings. A spelling too long for a record, which only a name
// written as UTF-8 can be, is kept in a block behind the records.

#ifndef OSTRELLE_CLI_SHAPING_SPELLINGS_H_
#define OSTRELLE_CLI_SHAPING_SPELLINGS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/shaping/padded_text.h"
#include "core/port/prefetch.h"

namespace ostrelle {

class Spellings {
 public:
  Spellings();

  // Makes room for `names` spellings without moving the ones kept.
  void Reserve(size_t names);
  // Keeps `spelling` as the next id's.
  void Add(std::string_view spelling);

  size_t size() const { return records_.size() - 1; }
  // Views valid until the next Add. REQUIRES: id < size().
  std::string_view operator[](size_t id) const { return Padded(id).view(); }
  PaddedText Padded(size_t id) const {
    const Record& record = records_[id];
    if (record.size != kLong) return PaddedText(record.bytes, record.size);
    uint32_t start = 0;
    uint32_t size = 0;
    std::memcpy(&start, record.bytes, sizeof start);
    std::memcpy(&size, record.bytes + sizeof start, sizeof size);
    return PaddedText(long_bytes_.data() + start, size);
  }
  // Asks the processor to fetch what Padded will read for a short spelling.
  void Prefetch(size_t id) const { PrefetchForRead(&records_[id]); }
  // The memory kept.
  size_t bytes() const {
    return records_.capacity() * sizeof(Record) + long_bytes_.capacity();
  }

 private:
  struct Record {
    uint8_t size;  // kLong: the bytes hold where in long_bytes_ it starts, and its size
    char bytes[PaddedText::kCopyStep - 1];
  };
  static_assert(sizeof(Record) == PaddedText::kCopyStep, "a record is a step");
  static constexpr uint8_t kLong = 0xFF;

  // The records, and one more: a step read from the last record's bytes
  // ends within it.
  std::vector<Record> records_;
  // The long spellings one after another, and a step of padding.
  std::string long_bytes_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_SPELLINGS_H_
