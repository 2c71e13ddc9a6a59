// A team for work whose memory is taken before the work begins, so that
// work that would run short of it partway runs on fewer threads instead,
// and is refused before it starts only when one thread cannot have it.

#ifndef OSTRELLE_CLI_THREADS_TEAM_WITH_ROOM_H_
#define OSTRELLE_CLI_THREADS_TEAM_WITH_ROOM_H_

#include <cstddef>
#include <functional>
#include <optional>

#include "cli/threads/thread_team.h"

namespace ostrelle {

// Makes `team` with up to `members` members, as many as can be had along
// with room_for(members) bytes of memory at once, asking for one fewer
// until they can; below two, `team` is left empty and the room is that of
// the calling thread alone. REQUIRES: room_for never gives less for more
// members. The room is given back once it is found, for the work to
// take as it goes: the team's own memory is what stays taken.
// Throws std::bad_alloc, holding nothing, when one thread's room cannot be
// had either.
void MakeTeamWithRoom(int members, const std::function<size_t(int members)>& room_for,
                      std::optional<ThreadTeam>& team);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_THREADS_TEAM_WITH_ROOM_H_
