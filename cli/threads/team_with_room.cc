#include "cli/threads/team_with_room.h"

#include <new>

#include "core/platform.h"

namespace ostrelle {
namespace {

// `bytes` of memory, or none when they cannot be had now. The memory is
// not touched: it is the room the process may address, which a memory
// limit counts, that is found, at no cost in time. It is had from the
// system, not the heap, whose ways of placing what the run allocates
// after would change with an allocation this large.
std::optional<ZeroedMemory> Room(size_t bytes) {
  try {
    return ZeroedMemory(bytes);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

void MakeTeamWithRoom(int members, const std::function<size_t(int members)>& room_for,
                      std::optional<ThreadTeam>& team) {
  // Members that each took a heap of their own as they went would take
  // room that was not there when it was looked for.
  ShareOneHeapAmongThreads();
  for (int asked = members; asked > 1; --asked) {
    const std::optional<ZeroedMemory> room = Room(room_for(asked));
    if (!room) continue;
    // Started while the room is held, so that a member whose thread cannot
    // be had beside it is left out: fewer members need no more room. A
    // team is made once: the threads of one given up may leave their
    // memory to the system's reuse, not to the run.
    team.emplace(asked);
    if (team->size() == 1) team.reset();
    return;
  }
  if (!Room(room_for(1))) throw std::bad_alloc();
}

}  // namespace ostrelle
