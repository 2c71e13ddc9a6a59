// Finding where a list line ends: at its first CR, LF or end-of-text byte
// (0x1A). The loader calls this once per line. That CR LF is one line end,
// at its CR, and that 0x1A ends the whole text, is for the caller to handle
// once it knows which byte it found.

#ifndef OSTRELLE_CORE_LIST_READING_LINE_END_SEARCH_H_
#define OSTRELLE_CORE_LIST_READING_LINE_END_SEARCH_H_

#include <cstddef>
#include <cstdint>

#include "core/list_reading/byte_masks.h"
#include "core/port/bits.h"

namespace ostrelle {

// The first CR, LF or end-of-text byte in [from, end), or `end` when there is
// none. Looks at 16 bytes at a time, so a line costs a bit scan per block
// rather than a test per byte; the last block may read up to 15 bytes past
// `end`, whatever they hold. REQUIRES: from <= end, and 15 readable bytes
// after `end`.
inline const char* FindLineEndFrom(const char* from, const char* end) {
  for (const char* block = from; block < end; block += 16) {
    uint32_t line_ends = LineEndByteMask16(block);
    const ptrdiff_t left = end - block;
    if (left < 16) line_ends &= (uint32_t{1} << left) - 1;
    if (line_ends != 0) return block + LowestSetBit(line_ends);
  }
  return end;
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_LIST_READING_LINE_END_SEARCH_H_
