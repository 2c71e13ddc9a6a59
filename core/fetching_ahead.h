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

// Calls work(i) for i = 0 up to, not including, `count`, in order. Each
// `ahead` fetches its first `distance` items before the walk, and item
// i + distance, while there is one, just before work(i).
template <typename Index, typename Work, typename... Fetches>
inline void WalkFetchingAhead(Index count, Work work, const FetchAhead<Fetches>&... ahead) {
  const auto warm_up = [count](const auto& one) {
    for (Index i = 0; i < count && i < static_cast<Index>(one.distance); ++i) one.fetch(i);
  };
  (warm_up(ahead), ...);
  const auto fetch_for = [count](const auto& one, Index i) {
    if (i + static_cast<Index>(one.distance) < count) {
      one.fetch(i + static_cast<Index>(one.distance));
    }
  };
  for (Index i = 0; i < count; ++i) {
    (fetch_for(ahead, i), ...);
    work(i);
  }
}

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_FETCHING_AHEAD_H_
