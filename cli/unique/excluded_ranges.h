// Positions 0..n-1 some of which are taken out in ranges: maps the k-th
// position still free to where it lies. The surnames a first name has been
// written with are taken out of its draws this way.
//
// Ranges are kept sorted in chunks of bounded length, so that a lookup and
// an insertion each cost about the square root of the ranges held, not their
// number: a run may take out tens of thousands of ranges for one first name.

#ifndef OSTRELLE_CLI_UNIQUE_EXCLUDED_RANGES_H_
#define OSTRELLE_CLI_UNIQUE_EXCLUDED_RANGES_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrelle {

class ExcludedRanges {
 public:
  // Takes out positions start .. start + width - 1.
  // REQUIRES: width >= 1, none of them taken out before.
  void Exclude(int64_t start, int64_t width);

  // The position of the free one numbered `free_index` (from 0), counting
  // free positions in increasing order. REQUIRES: that many are free.
  int64_t FreePosition(int64_t free_index) const;

  // How many positions are taken out.
  int64_t excluded_width() const { return excluded_width_; }

 private:
  struct Range {
    int64_t start;
    int64_t width;
  };
  struct Chunk {
    std::vector<Range> ranges;  // sorted by start, never empty
    int64_t width = 0;          // of all its ranges
  };

  std::vector<Chunk> chunks_;
  int64_t excluded_width_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_EXCLUDED_RANGES_H_
