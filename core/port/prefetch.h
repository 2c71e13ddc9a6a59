// Asking the processor to fetch memory before it is read. The program's
// tables are far larger than the caches and read at random, so its hot
// loops name what they will read a little later and let those reads
// overlap. The hint is the compiler's own, not the language's: this header
// is the one place that spells it, so another compiler is a change here.

#ifndef OSTRELLE_CORE_PORT_PREFETCH_H_
#define OSTRELLE_CORE_PORT_PREFETCH_H_

#include <cstddef>

namespace ostrelle {

// Asks for the cache line holding `address` to be fetched for reading. A
// hint only: it never faults, whatever `address` is, and changes no result.
// Always inlined: GCC splits a function whose only effect is a prefetch
// behind a test into a part of its own, takes that part for one without
// effects and drops its calls, and the fetch with them.
[[gnu::always_inline]] inline void PrefetchForRead(const void* address) {
  __builtin_prefetch(address);
}

// Asks for every cache line of [first, last] to be fetched, `last` included,
// `per_line` items a cache line. REQUIRES: first <= last.
template <typename T>
[[gnu::always_inline]] inline void PrefetchCacheLines(const T* first, const T* last,
                                                      size_t per_line) {
  for (; first < last; first += per_line) PrefetchForRead(first);
  PrefetchForRead(last);
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_PORT_PREFETCH_H_
