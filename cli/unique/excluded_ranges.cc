#include "cli/unique/excluded_ranges.h"

#include <algorithm>

namespace ostrelle {
namespace {

// Chunks split in two when they grow past this many ranges.
constexpr size_t kMaxChunkRanges = 128;

}  // namespace

void ExcludedRanges::Exclude(int64_t start, int64_t width) {
  excluded_width_ += width;
  if (chunks_.empty()) chunks_.emplace_back();
  // The last chunk whose first range starts before `start`, or the first.
  auto chunk = std::upper_bound(chunks_.begin() + 1, chunks_.end(), start,
                                [](int64_t value, const Chunk& c) {
                                  return value < c.ranges.front().start;
                                }) - 1;
  auto& ranges = chunk->ranges;
  const auto at = std::upper_bound(ranges.begin(), ranges.end(), start,
                                   [](int64_t value, const Range& r) { return value < r.start; });
  ranges.insert(at, Range{start, width});
  chunk->width += width;
  if (ranges.size() <= kMaxChunkRanges) return;

  Chunk upper;
  const auto middle = ranges.begin() + static_cast<std::ptrdiff_t>(ranges.size() / 2);
  upper.ranges.assign(middle, ranges.end());
  ranges.erase(middle, ranges.end());
  for (const Range& r : upper.ranges) upper.width += r.width;
  chunk->width -= upper.width;
  chunks_.insert(chunk + 1, std::move(upper));
}

int64_t ExcludedRanges::FreePosition(int64_t free_index) const {
  // A range lies before the wanted position exactly when the free positions
  // before its start number no more than free_index; that count only grows
  // from range to range, so whole chunks can be passed over.
  int64_t taken_before = 0;
  size_t c = 0;
  while (c + 1 < chunks_.size() &&
         chunks_[c + 1].ranges.front().start - (taken_before + chunks_[c].width) <= free_index) {
    taken_before += chunks_[c].width;
    ++c;
  }
  if (c < chunks_.size()) {
    for (const Range& r : chunks_[c].ranges) {
      if (r.start - taken_before > free_index) break;
      taken_before += r.width;
    }
  }
  return free_index + taken_before;
}

}  // namespace ostrelle
