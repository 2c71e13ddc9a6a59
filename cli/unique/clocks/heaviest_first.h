// The order the clocks group names in: by weight, heaviest first, names of
// one weight in the order of their ids.

#ifndef OSTRELLE_CLI_UNIQUE_CLOCKS_HEAVIEST_FIRST_H_
#define OSTRELLE_CLI_UNIQUE_CLOCKS_HEAVIEST_FIRST_H_

#include <cstdint>
#include <vector>

namespace ostrelle {

// The ids of `weights`, heaviest first, ties by id. REQUIRES: weights >= 0.
std::vector<int32_t> HeaviestFirst(const std::vector<int64_t>& weights);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_CLOCKS_HEAVIEST_FIRST_H_
