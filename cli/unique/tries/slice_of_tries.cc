#include "cli/unique/tries/slice_of_tries.h"

#include <algorithm>
#include <cstring>

#include "core/port/bits.h"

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

// The first and last of a word of marks' lines that gave a name, the
// word read from memory in the byte order of the processors this runs on,
// least significant first. REQUIRES: word != 0.
static_assert(kLittleEndian, "a word's first line is its low byte");
int64_t LowestMarkedLine(uint64_t word) { return LowestSetBit(word) / 8; }
int64_t HighestMarkedLine(uint64_t word) { return HighestSetBit(word) / 8; }

}  // namespace

SliceSummary SumUpSlice(const uint8_t* marks, int64_t size, int32_t misses_to_stop) {
  SliceSummary summary;
  summary.size = size;
  int64_t names = 0;
  int64_t last_name = -1;
  // A give-out falls in the misses between two names, or after the last:
  // at the line that makes the misses, when the next name comes later.
  const auto gap_to = [&](int64_t next_name) {
    if (summary.stop_line < 0 && last_name >= 0 && next_name - last_name > misses_to_stop) {
      summary.stop_line = last_name + misses_to_stop;
      summary.names_before_stop = names;
    }
  };
  int64_t line = 0;
  // With more misses to stop plain draws than a word's lines, no stop falls
  // between two names of one word, and the lines are taken a word of marks
  // at a time: a mark is 0 or 1, so a word's names are its bits.
  constexpr int64_t kWordLines = 8;
  if (misses_to_stop >= kWordLines) {
    for (; line + kWordLines <= size; line += kWordLines) {
      uint64_t word = 0;
      std::memcpy(&word, marks + line, sizeof word);
      if (word == 0) continue;
      gap_to(line + LowestMarkedLine(word));
      names += CountSetBits(word);
      last_name = line + HighestMarkedLine(word);
    }
  }
  for (; line < size; ++line) {
    if (marks[line] == 0) continue;
    gap_to(line);
    ++names;
    last_name = line;
  }
  // And after the last name, as if the next came just past the slice.
  gap_to(size);
  summary.names = names;
  summary.last_name = last_name;
  if (names > 0) summary.first_name = std::find(marks, marks + size, uint8_t{1}) - marks;
  return summary;
}

SliceEnd EndOfSlice(const uint8_t* marks, const SliceSummary& summary, int64_t misses_before,
                    int64_t names_left, int32_t misses_to_stop) {
  // Where the misses would stop plain draws: within the misses the slice starts
  // with, counted on from those before it, or after one of its names.
  const int64_t misses_left = misses_to_stop - misses_before;
  const int64_t leading_misses = summary.first_name >= 0 ? summary.first_name : summary.size;
  int64_t stop_line = -1;
  int64_t names_before_stop = 0;
  if (leading_misses >= misses_left) {
    stop_line = misses_left - 1;
  } else if (summary.stop_line >= 0) {
    stop_line = summary.stop_line;
    names_before_stop = summary.names_before_stop;
  }
  SliceEnd end;
  // The count is reached first when the names before the give-out are enough.
  const int64_t names_in_reach = stop_line >= 0 ? names_before_stop : summary.names;
  if (names_in_reach >= names_left) {
    end.lines_taken = LineOfName(marks, names_left) + 1;
    end.names = names_left;
    end.count_reached = true;
  } else if (stop_line >= 0) {
    end.lines_taken = stop_line + 1;
    end.names = names_before_stop;
    end.ended_by_misses = true;
  } else {
    end.lines_taken = summary.size;
    end.names = summary.names;
    end.misses_after =
        summary.names > 0 ? summary.size - 1 - summary.last_name : misses_before + summary.size;
  }
  return end;
}

}  // namespace ostrelle
