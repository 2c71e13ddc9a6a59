#include "cli/unique/slice_of_tries.h"

#include <algorithm>

namespace ostrelle {
namespace {

// The line that gives the slice's nth name, counting from 1.
// REQUIRES: the slice gives at least n names.
int64_t LineOfName(const uint8_t* marks, int64_t nth) {
  for (int64_t line = 0;; ++line) {
    nth -= marks[line];
    if (nth == 0) return line;
  }
}

}  // namespace

SliceSummary SumUpSlice(const uint8_t* marks, int64_t size, int32_t misses_to_give_out) {
  // Whether a line gave a name is a coin toss for much of a run, so the
  // slice is summed up without a branch on it; only the rare line that
  // makes the misses to give out branches.
  SliceSummary summary;
  summary.size = size;
  int64_t last_name = -1;
  int64_t names = 0;
  for (int64_t line = 0; line < size; ++line) {
    const int64_t gave = marks[line];
    names += gave;
    last_name = gave != 0 ? line : last_name;
    if (line - last_name == misses_to_give_out && last_name >= 0 && summary.give_out < 0) {
      summary.give_out = line;
      summary.names_before_give_out = names;
    }
  }
  summary.names = names;
  summary.last_name = last_name;
  if (names > 0) summary.first_name = std::find(marks, marks + size, uint8_t{1}) - marks;
  return summary;
}

SliceEnd EndOfSlice(const uint8_t* marks, const SliceSummary& summary, int64_t misses_before,
                    int64_t names_left, int32_t misses_to_give_out) {
  // Where the misses would give out: within the misses the slice starts
  // with, counted on from those before it, or after one of its names.
  const int64_t misses_left = misses_to_give_out - misses_before;
  const int64_t leading_misses = summary.first_name >= 0 ? summary.first_name : summary.size;
  int64_t give_out = -1;
  int64_t names_before_give_out = 0;
  if (leading_misses >= misses_left) {
    give_out = misses_left - 1;
  } else if (summary.give_out >= 0) {
    give_out = summary.give_out;
    names_before_give_out = summary.names_before_give_out;
  }
  SliceEnd end;
  // The count is reached first when the names before the give-out are enough.
  const int64_t names_in_reach = give_out >= 0 ? names_before_give_out : summary.names;
  if (names_in_reach >= names_left) {
    end.lines_taken = LineOfName(marks, names_left) + 1;
    end.names = names_left;
    end.count_reached = true;
  } else if (give_out >= 0) {
    end.lines_taken = give_out + 1;
    end.names = names_before_give_out;
    end.gave_out = true;
  } else {
    end.lines_taken = summary.size;
    end.names = summary.names;
    end.misses_after =
        summary.names > 0 ? summary.size - 1 - summary.last_name : misses_before + summary.size;
  }
  return end;
}

}  // namespace ostrelle
