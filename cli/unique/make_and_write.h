// How the --unique engine hands the names it gives on a team of threads to
// its writer: each member makes what its share of the names comes to while
// they are in its caches, and the calling thread then writes what the
// members made, in their order. The plain tries and the clocks on a team
// both hand out their names this way.

#ifndef OSTRELLE_CLI_UNIQUE_MAKE_AND_WRITE_H_
#define OSTRELLE_CLI_UNIQUE_MAKE_AND_WRITE_H_

#include <cstdint>
#include <functional>

#include "cli/draws/full_name_ids.h"

namespace ostrelle {

struct MakeAndWrite {
  // Makes what member `member`'s share comes to: `count` names, in order,
  // after `names_before` names of the run. Called for every member each
  // round, on the member's own thread. May throw only std::bad_alloc.
  std::function<void(int member, const FullNameIds* names, int64_t count, int64_t names_before)>
      make;
  // Then writes what the members made, in the members' order: `names` in
  // all. False ends the handing out there. Called on the calling thread.
  std::function<bool(int64_t names)> write;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_MAKE_AND_WRITE_H_
