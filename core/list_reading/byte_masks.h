// Where given bytes lie in a short stretch of a list, as a bit mask: bit i
// stands for byte i. Loading a list asks this of every byte of the file (where
// do lines end?) and of every name field (where are blanks?); one mask
// answers for 16 bytes at once and without a branch per byte, which a
// byte-by-byte loop cannot do.
//
// Every x86 processor the program builds for has SSE2, which does each mask
// in a few instructions; elsewhere the portable loops serve. Tests check that
// both give the same masks for every byte value at every position.

#ifndef OSTRELLE_CORE_LIST_READING_BYTE_MASKS_H_
#define OSTRELLE_CORE_LIST_READING_BYTE_MASKS_H_

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/name_list_format.h"

namespace ostrelle {

// The portable way: bit i set where bytes[i] is a blank. REQUIRES: 16
// readable bytes.
inline uint32_t PortableBlankMask16(const char* bytes) {
  uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) mask |= static_cast<uint32_t>(bytes[i] == ' ') << i;
  return mask;
}

// The portable way: bit i set where bytes[i] is a CR, an LF or the
// end-of-text byte, whatever comes before it. REQUIRES: 16 readable bytes.
inline uint32_t PortableLineEndByteMask16(const char* bytes) {
  uint32_t mask = 0;
  for (int i = 0; i < 16; ++i) {
    const char c = bytes[i];
    mask |= static_cast<uint32_t>(c == '\r' || c == '\n' || c == kEndOfText) << i;
  }
  return mask;
}

#if defined(__SSE2__)

// Bit i set where bytes[i] is a blank. REQUIRES: 16 readable bytes.
inline uint32_t BlankMask16(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(' '))));
}

// Bit i set where bytes[i] is a CR, an LF or the end-of-text byte, as
// PortableLineEndByteMask16 says. REQUIRES: 16 readable bytes.
inline uint32_t LineEndByteMask16(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i ends = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\r')),
                   _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
      _mm_cmpeq_epi8(block, _mm_set1_epi8(kEndOfText)));
  return static_cast<uint32_t>(_mm_movemask_epi8(ends));
}

#else

inline uint32_t BlankMask16(const char* bytes) { return PortableBlankMask16(bytes); }
inline uint32_t LineEndByteMask16(const char* bytes) { return PortableLineEndByteMask16(bytes); }

#endif

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_LIST_READING_BYTE_MASKS_H_
