#include "cli/unique/full_name_bits.h"

#include <limits>
#include <new>

namespace ostrelle {
namespace {

// The bytes of `first_name_count` rows of `words` words each; throws
// std::bad_alloc for a table larger than the address space.
size_t TableBytes(int32_t first_name_count, int32_t words) {
  const uint64_t bytes = static_cast<uint64_t>(first_name_count) * static_cast<uint64_t>(words) *
                         sizeof(uint64_t);
  if (bytes > std::numeric_limits<size_t>::max() / 2) throw std::bad_alloc();
  return static_cast<size_t>(bytes);
}

}  // namespace

FullNameBits::FullNameBits(int32_t first_name_count, int32_t surname_count)
    : first_name_count_(first_name_count),
      surname_count_(surname_count),
      words_per_first_name_((surname_count + kSurnamesPerWord - 1) / kSurnamesPerWord),
      memory_(TableBytes(first_name_count, words_per_first_name_)),
      words_(reinterpret_cast<uint64_t*>(memory_.data())) {}

}  // namespace ostrelle
