// Finding where the lines of a buffer end, in order: at every CR, every LF
// that does not follow a CR (CR LF is one line end, at its CR), and every
// end-of-text byte (0x1A). That 0x1A ends the whole text (an LF right after
// it is not reported), and that a CR at the end of one buffer may be followed
// by an LF at the start of the next, is for the caller to handle.

#ifndef OSTRELLE_CORE_LIST_READING_LINE_END_FINDER_H_
#define OSTRELLE_CORE_LIST_READING_LINE_END_FINDER_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/list_reading/byte_masks.h"

namespace ostrelle {

// Works through the buffer 64 bytes at a time: one mask answers for every
// line that ends in its block, so a line costs a bit scan rather than a
// search of its own bytes.
class LineEndFinder {
 public:
  LineEndFinder(const char* begin, const char* end)
      : begin_(begin), size_(static_cast<size_t>(end - begin)), mask_(MaskAt(0)) {}

  // The next line end after the one returned last (the first one at the
  // start), or the buffer's end once there are no more.
  const char* Next() {
    while (mask_ == 0) {
      block_ += kBlock;
      if (block_ >= size_) return begin_ + size_;
      mask_ = MaskAt(block_);
    }
    const size_t found = block_ + static_cast<size_t>(__builtin_ctzll(mask_));
    mask_ &= mask_ - 1;
    return begin_ + found;
  }

 private:
  static constexpr size_t kBlock = 64;

  // The mask of the block at `offset`. The buffer's last, short block is
  // copied out first, behind zero bytes, which are not line ends.
  uint64_t MaskAt(size_t offset) const {
    const char before = offset > 0 ? begin_[offset - 1] : '\0';
    const bool follows = before == '\r' || before == kEndOfText;
    if (size_ - offset >= kBlock) return LineEndMask64(begin_ + offset, follows);
    char last_block[kBlock] = {};
    std::memcpy(last_block, begin_ + offset, size_ - offset);
    return LineEndMask64(last_block, follows);
  }

  const char* begin_;
  size_t size_;
  size_t block_ = 0;  // offset of the block mask_ describes
  uint64_t mask_;     // the line ends in that block not yet returned
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_LIST_READING_LINE_END_FINDER_H_
