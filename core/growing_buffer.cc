#include "core/growing_buffer.h"

#include <algorithm>

namespace ostrelle {

void GrowingBuffer::Grow(size_t size) {
  // Doubling keeps the copies to a few for any block; the memory is left
  // uninitialized, so pages not yet written take none of the process's
  // memory.
  const size_t capacity = std::max({capacity_ * 2, used_ + size, size_t{4096}});
  std::unique_ptr<char[]> data(new char[capacity + kClaimOverrun]);
  if (used_ > 0) std::memcpy(data.get(), data_.get(), used_);
  data_ = std::move(data);
  capacity_ = capacity;
}

}  // namespace ostrelle
