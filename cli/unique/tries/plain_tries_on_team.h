// The plain draws of a --unique run tried on a team of threads, a window
// of lines at a time, giving the names that trying the lines one after
// another gives: rejection sampling, its rejections found in parallel.
//
// A line gives a name when it is not empty and no line before it had the
// same name, so which lines give names can be found out of order: each
// member draws a slice of the window's lines, the table of names given is
// split among the members by its words, and each member tries, in line
// order, the lines whose words it owns. The lines that gave names are then
// handed out in order, up to the run's count or to the line where plain
// draws stop (a given number of misses in a row), whichever comes
// first. Lines past that leave the table as they found it, and their
// random values to what follows.

#ifndef OSTRELLE_CLI_UNIQUE_TRIES_PLAIN_TRIES_ON_TEAM_H_
#define OSTRELLE_CLI_UNIQUE_TRIES_PLAIN_TRIES_ON_TEAM_H_

#include <cstdint>

#include "cli/draws/full_name_ids.h"
#include "cli/threads/thread_team.h"
#include "cli/unique/make_and_write.h"
#include "cli/unique/names/distinct_names.h"
#include "cli/unique/names/full_name_bits.h"
#include "core/random_draws.h"

namespace ostrelle {

struct PlainTries {
  const PlainLineIds* line_ids = nullptr;
  // Where line 0 takes its first value.
  RandomSequence lines_start{0.0f};
  // The names given, which gains the names the lines give. REQUIRES: the
  // dense layout, whose words the members can own apart, of fewer than
  // 2^32 words: a line keeps its word's index in 32 bits.
  FullNameBits* given = nullptr;
  // The names to give before the tries stop; at least 1.
  int64_t wanted = 0;
  // Misses in a row at which plain draws stop; at least 1.
  int32_t misses_to_stop = 0;
  // Each window's names: a member's share is the names of its slice of the
  // window, made where the slice's lines are in its caches, after the
  // names of the windows before; false from write ends the tries there.
  MakeAndWrite names;
};

struct PlainTriesOutcome {
  int64_t names = 0;        // handed to make and written
  // The lines tried, up to the one that gave the last name or made the
  // last miss: the lines after them are left untried.
  int64_t lines_tried = 0;
  bool ended_by_misses = false;  // plain draws stopped: misses_to_stop in a row
  bool stopped = false;          // write said to stop
};

// Tries lines from line 0 until `tries.wanted` names are given or plain
// draws stop. Throws std::bad_alloc when memory runs out.
PlainTriesOutcome TryPlainLinesOnTeam(const PlainTries& tries, ThreadTeam& team);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_TRIES_PLAIN_TRIES_ON_TEAM_H_
