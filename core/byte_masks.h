// Where given bytes lie in a short stretch of a list, as a bit mask: bit i
// stands for byte i. Loading a list asks this of every byte of the file (for
// line ends) and of every name field (for blanks); one mask answers for 16 or
// 64 bytes at once and without a branch per byte, which a byte-by-byte loop
// cannot do.
//
// Every x86 processor the program builds for has SSE2, which does each mask
// in a few instructions; elsewhere the portable loops serve. Tests check that
// both give the same masks for every byte value at every position.

#ifndef OSTRELLE_CORE_BYTE_MASKS_H_
#define OSTRELLE_CORE_BYTE_MASKS_H_

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/name_list_format.h"

namespace ostrelle {

// The portable way: bit i set where bytes[i] is a CR, an LF or the
// end-of-text byte. REQUIRES: 64 readable bytes.
inline uint64_t PortableLineEndMask64(const char* bytes) {
  uint64_t mask = 0;
  for (int i = 0; i < 64; ++i) {
    const char c = bytes[i];
    mask |= static_cast<uint64_t>(c == '\r' || c == '\n' || c == kEndOfText) << i;
  }
  return mask;
}

// The portable way: bit i set where bytes[i] is a blank. REQUIRES: 16
// readable bytes.
inline uint32_t PortableBlankMask16(const char* bytes) {
  uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= static_cast<uint32_t>(bytes[i] == ' ') << i;
  return mask;
}

#if defined(__SSE2__)

inline uint32_t Sse2LineEndMask16(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i hits = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
      _mm_cmpeq_epi8(block, _mm_set1_epi8(kEndOfText)));
  return static_cast<uint32_t>(_mm_movemask_epi8(hits));
}

// Bit i set where bytes[i] is a CR, an LF or the end-of-text byte.
// REQUIRES: 64 readable bytes.
inline uint64_t LineEndMask64(const char* bytes) {
  const uint32_t low = Sse2LineEndMask16(bytes) | Sse2LineEndMask16(bytes + 16) << 16;
  const uint32_t high = Sse2LineEndMask16(bytes + 32) | Sse2LineEndMask16(bytes + 48) << 16;
  return static_cast<uint64_t>(high) << 32 | low;
}

// Bit i set where bytes[i] is a blank. REQUIRES: 16 readable bytes.
inline uint32_t BlankMask16(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(' '))));
}

#else

inline uint64_t LineEndMask64(const char* bytes) { return PortableLineEndMask64(bytes); }
inline uint32_t BlankMask16(const char* bytes) { return PortableBlankMask16(bytes); }

#endif

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_BYTE_MASKS_H_
