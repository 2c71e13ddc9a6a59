// Bytes collected in memory, growing as they come, for output that is made
// apart from its writing: a block of lines drawn on one thread and written
// out by another. Its interface is OutputBuffer's, so the same line writers
// fill either.

#ifndef OSTRELLE_CORE_GROWING_BUFFER_H_
#define OSTRELLE_CORE_GROWING_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace ostrelle {

class GrowingBuffer {
 public:
  // As OutputBuffer::kClaimOverrun.
  static constexpr size_t kClaimOverrun = 16;

  GrowingBuffer() = default;
  GrowingBuffer(const GrowingBuffer&) = delete;
  GrowingBuffer& operator=(const GrowingBuffer&) = delete;

  void Append(std::string_view bytes) {
    // An empty view may hold no pointer at all, nor may a buffer that has
    // not grown yet, and memcpy must get neither.
    if (bytes.empty()) return;
    std::memcpy(Claim(bytes.size()), bytes.data(), bytes.size());
  }

  // Room for the next `size` bytes, for the caller to fill at once, with
  // kClaimOverrun bytes behind it that the caller may write but that are not
  // collected. Never null: the buffer grows instead. Throws std::bad_alloc
  // when it cannot.
  char* Claim(size_t size) {
    if (size > capacity_ - used_) Grow(size);
    char* room = data_.get() + used_;
    used_ += size;
    return room;
  }

  // Room for at least `size` bytes, and kClaimOverrun behind them, for a
  // caller that fills an unknown part of it; none of it is collected until
  // CollectTo. Throws std::bad_alloc when the buffer cannot grow.
  char* Reserve(size_t size) {
    if (size > capacity_ - used_) Grow(size);
    return data_.get() + used_;
  }
  // Collects the bytes from the room Reserve gave up to `end`.
  // REQUIRES: `end` lies within that room.
  void CollectTo(const char* end) { used_ = static_cast<size_t>(end - data_.get()); }

  // What is collected.
  std::string_view bytes() const { return std::string_view(data_.get(), used_); }
  // Forgets what is collected and keeps the memory, for the next block.
  void Clear() { used_ = 0; }

 private:
  void Grow(size_t size);

  std::unique_ptr<char[]> data_;
  size_t capacity_ = 0;  // bytes collectable, not counting the overrun room
  size_t used_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_GROWING_BUFFER_H_
