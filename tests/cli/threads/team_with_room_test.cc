#include "cli/threads/team_with_room.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <new>
#include <optional>

namespace ostrelle {
namespace {

// More memory than any process may address.
constexpr size_t kNoRoom = std::numeric_limits<size_t>::max() / 2;

// The team has as many members as their room allows, down to none (the
// calling thread alone) when two would not fit.
TEST(TeamWithRoomThreadsTest, ATeamIsMadeWithTheMembersItsRoomAllows) {
  const struct {
    const char* what;
    int members;
    int most_with_room;  // members whose room can be had
    int team_size;       // 0: no team
  } cases[] = {
      {"room for all", 3, 3, 3},
      {"room for two of three", 3, 2, 2},
      {"room for one alone", 3, 1, 0},
      {"one asked for", 1, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<ThreadTeam> team;
    MakeTeamWithRoom(
        c.members,
        [&c](int members) { return members > c.most_with_room ? kNoRoom : size_t{4096}; }, team);
    EXPECT_EQ(team.has_value() ? team->size() : 0, c.team_size);
  }
}

TEST(TeamWithRoomTest, WithoutRoomForOneThreadNothingIsMade) {
  std::optional<ThreadTeam> team;
  EXPECT_THROW(MakeTeamWithRoom(
                   1, [](int members) { return members >= 1 ? kNoRoom : size_t{0}; }, team),
               std::bad_alloc);
  EXPECT_FALSE(team.has_value());
}

}  // namespace
}  // namespace ostrelle
