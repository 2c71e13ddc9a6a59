// FNV-1a, 64-bit: a hash that spreads names over buckets and partitions
// whatever their letters. It decides only where a name is kept, never what
// is written, so it may change without changing any output.

#ifndef OSTRELLE_CORE_FNV1A_HASH_H_
#define OSTRELLE_CORE_FNV1A_HASH_H_

#include <cstdint>
#include <string_view>

namespace ostrelle {

class Fnv1aHash {
 public:
  // Adds bytes to what is hashed; several calls hash their bytes joined.
  void Add(std::string_view bytes) {
    for (const char byte : bytes) {
      hash_ ^= static_cast<unsigned char>(byte);
      hash_ *= 0x100000001B3u;
    }
  }
  // The hash with its high half folded into the low, so that a table of any
  // power-of-two size, or a 32-bit size_t, gets bits from the whole of it.
  uint64_t Folded() const { return hash_ ^ (hash_ >> 32); }

 private:
  uint64_t hash_ = 0xCBF29CE484222325u;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_FNV1A_HASH_H_
