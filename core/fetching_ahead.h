// Walking a range of items while the memory of items a fixed distance
// further on is fetched: the loops that read the program's large tables at
// random would otherwise wait on memory at every item, and asking for item
// i + distance while item i is worked on lets those reads overlap. Every
// such loop walks through WalkFetchingAhead, so the warm-up and the end of
// the range are handled one way.

#ifndef OSTRELLE_CORE_FETCHING_AHEAD_H_
#define OSTRELLE_CORE_FETCHING_AHEAD_H_

namespace ostrelle {

// What to fetch for an item, `distance` items before it is worked on.
// `fetch(i)` asks for item i's memory and changes no result.
template <typename Fetch>
struct FetchAhead {
  int distance;
  Fetch fetch;
};
template <typename Fetch>
FetchAhead(int, Fetch) -> FetchAhead<Fetch>;

// Fetches the first `distance` items of `count`, before the walk.
template <typename Index, typename Fetch>
[[gnu::always_inline]] inline void WarmUp(const FetchAhead<Fetch>& ahead, Index count) {
  for (Index i = 0; i < count && i < static_cast<Index>(ahead.distance); ++i) ahead.fetch(i);
}

// Fetches item i + distance of `count`, while there is one.
template <typename Index, typename Fetch>
[[gnu::always_inline]] inline void FetchFor(const FetchAhead<Fetch>& ahead, Index i, Index count) {
  const auto later = i + static_cast<Index>(ahead.distance);
  if (later < count) ahead.fetch(later);
}

// Calls work(i) for i = 0 up to, not including, `count`, in order. Each
// `ahead` fetches its first `distance` items before the walk, and item
// i + distance, while there is one, just before work(i).
//
// Always inlined, and with no call between the loop and `fetch`: GCC takes
// a function whose only effect is a fetch for one without effects, and
// drops the calls of one it has not inlined, and the fetch with them.
template <typename Index, typename Work, typename... Fetches>
[[gnu::always_inline]] inline void WalkFetchingAhead(Index count, Work work,
                                                     const FetchAhead<Fetches>&... ahead) {
  (WarmUp(ahead, count), ...);
  for (Index i = 0; i < count; ++i) {
    (FetchFor(ahead, i, count), ...);
    work(i);
  }
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_FETCHING_AHEAD_H_
