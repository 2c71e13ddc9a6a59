// One slice of a window of plain tries, its lines tried apart from the
// slices before it: what the slice says whatever came before (SliceSummary),
// and, once the misses in a row and the names left before it are known,
// how much of it the tries take and how they end there (EndOfSlice).

#ifndef OSTRELLE_CLI_UNIQUE_TRIES_SLICE_OF_TRIES_H_
#define OSTRELLE_CLI_UNIQUE_TRIES_SLICE_OF_TRIES_H_

#include <cstdint>

namespace ostrelle {

struct SliceSummary {
  int64_t size = 0;  // lines
  int64_t names = 0;
  int64_t first_name = -1;  // the first line that gave a name; -1: none
  int64_t last_name = -1;
  // The first line after one that gave a name whose miss is the one that
  // stops plain draws (-1: none), and the names before it.
  int64_t stop_line = -1;
  int64_t names_before_stop = 0;
};

// Sums up the slice whose line i gave a name where marks[i] is 1, and no
// name where it is 0. REQUIRES: misses_to_stop >= 1.
SliceSummary SumUpSlice(const uint8_t* marks, int64_t size, int32_t misses_to_stop);

struct SliceEnd {
  int64_t lines_taken = 0;  // from the slice's start
  int64_t names = 0;        // that those lines give
  // The last line taken was the miss that stops plain draws.
  bool ended_by_misses = false;
  bool count_reached = false;  // the last line taken gave the last name wanted
  // Misses in a row after the slice, when the tries go on past it.
  int64_t misses_after = 0;
};

// How the tries go through the slice of `marks` (summed up as `summary`)
// after `misses_before` misses in a row, with `names_left` names still
// wanted. REQUIRES: misses_before < misses_to_stop, names_left >= 1.
SliceEnd EndOfSlice(const uint8_t* marks, const SliceSummary& summary, int64_t misses_before,
                    int64_t names_left, int32_t misses_to_stop);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_TRIES_SLICE_OF_TRIES_H_
