/*
 * Stores spellings so that a whole copy step can be read from each one's start. Add fills the
 * blank record at the end of records_ and then adds a new blank one, so size() is one less than
 * the records.
 */
#include "cli/shaping/spellings.h"

#include <new>

namespace ostrelle {

Spellings::Spellings() : records_(1, Record{}), long_bytes_(PaddedText::kCopyStep, '\0') {}

void Spellings::Reserve(size_t names) { records_.reserve(names + 1); }

void Spellings::Add(std::string_view spelling) {
  Record& record = records_.back();
  if (spelling.size() <= sizeof record.bytes) {
    record.size = static_cast<uint8_t>(spelling.size());
    std::memcpy(record.bytes, spelling.data(), spelling.size());
  } else {
    // Where the padding began: the spelling takes its place, and new
    // padding follows it.
    const size_t start = long_bytes_.size() - PaddedText::kCopyStep;
    // Start and size are kept in 32 bits each. A first long spelling of 20 bytes starts at 0, the
    // next at 20.
    if (start + spelling.size() > UINT32_MAX) throw std::bad_alloc();
    long_bytes_.resize(start);
    long_bytes_.append(spelling);
    long_bytes_.append(PaddedText::kCopyStep, '\0');
    record.size = kLong;
    const auto start32 = static_cast<uint32_t>(start);
    const auto size32 = static_cast<uint32_t>(spelling.size());
    std::memcpy(record.bytes, &start32, sizeof start32);
    std::memcpy(record.bytes + sizeof start32, &size32, sizeof size32);
  }
  records_.push_back(Record{});
}

}  // namespace ostrelle
