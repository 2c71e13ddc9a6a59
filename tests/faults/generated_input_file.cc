#include "tests/faults/generated_input_file.h"

#include <algorithm>
#include <cstring>

namespace ostrelle {

GeneratedInputFile::GeneratedInputFile(std::string head, std::string pattern, uint64_t repeats,
                                       std::string tail)
    : head_(std::move(head)),
      pattern_(std::move(pattern)),
      tail_(std::move(tail)),
      size_(head_.size() + pattern_.size() * repeats + tail_.size()) {}

char GeneratedInputFile::ByteAt(uint64_t position) const {
  // Every index below is within a string in memory, so it fits in size_t.
  if (position < head_.size()) return head_[static_cast<size_t>(position)];
  const uint64_t body = size_ - head_.size() - tail_.size();
  const uint64_t in_body = position - head_.size();
  if (in_body < body) return pattern_[static_cast<size_t>(in_body % pattern_.size())];
  return tail_[static_cast<size_t>(in_body - body)];
}

IoResult GeneratedInputFile::Read(char* buffer, size_t size) {
  const size_t n = static_cast<size_t>(std::min<uint64_t>(size, size_ - position_));
  const uint64_t body_begin = head_.size();
  const uint64_t body_end = size_ - tail_.size();
  size_t done = 0;
  // The body is filled a pattern at a time, so that a gigabyte costs what a
  // memset of it would, not a call per byte.
  while (done < n) {
    const uint64_t at = position_ + done;
    const uint64_t offset = at - body_begin;
    if (at >= body_begin && at < body_end && offset % pattern_.size() == 0 &&
        body_end - at >= pattern_.size() && n - done >= pattern_.size()) {
      if (pattern_.size() == 1) {
        const size_t run = static_cast<size_t>(std::min<uint64_t>(n - done, body_end - at));
        std::memset(buffer + done, pattern_[0], run);
        done += run;
      } else {
        std::memcpy(buffer + done, pattern_.data(), pattern_.size());
        done += pattern_.size();
      }
      continue;
    }
    buffer[done] = ByteAt(at);
    ++done;
  }
  position_ += n;
  IoResult result;
  result.bytes = n;
  return result;
}

}  // namespace ostrelle
