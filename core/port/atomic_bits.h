// Setting and reading bits of a plain 64-bit word from several threads at
// once. The words are a large array allocated and read as plain integers
// everywhere else, so they cannot be std::atomic; C++20's std::atomic_ref
// is what this would be, and until then the compiler's own atomic
// operations are, spelled in this one header, so another compiler is a
// change here.

#ifndef OSTRELLE_CORE_PORT_ATOMIC_BITS_H_
#define OSTRELLE_CORE_PORT_ATOMIC_BITS_H_

#include <cstdint>

namespace ostrelle {

// ORs `bits` into *word as one indivisible step, and returns the word as it
// was before. Relaxed: it orders no other memory, so it suits bits that
// carry no other data between threads, read after the threads are joined.
// REQUIRES: word is 8-byte aligned.
inline uint64_t OrBitsRelaxed(uint64_t* word, uint64_t bits) {
  return __atomic_fetch_or(word, bits, __ATOMIC_RELAXED);
}

// *word, read as one indivisible step, with the same relaxed order.
// REQUIRES: word is 8-byte aligned.
inline uint64_t LoadBitsRelaxed(const uint64_t* word) {
  return __atomic_load_n(word, __ATOMIC_RELAXED);
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_PORT_ATOMIC_BITS_H_
