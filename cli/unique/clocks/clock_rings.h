// The names that rang in a band of racing clocks (ClockDraws), and their
// order: by time, and rings of one time in the order they were written.
//
// A band's rings are sorted on one thread (SortRingsByTime), or on a team
// when the team's members wrote them in parts (TeamRingSort): the order is
// the same as that of the parts' rings put one after another and sorted on
// one thread, so how the band was run changes no name.

#ifndef OSTRELLE_CLI_UNIQUE_CLOCKS_CLOCK_RINGS_H_
#define OSTRELLE_CLI_UNIQUE_CLOCKS_CLOCK_RINGS_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ostrelle {

class ThreadTeam;

// A name that rang, and when.
struct ClockRing {
  double time;
  int32_t first_id;
  int32_t surname_id_and_sex;  // the surname's id, and a bit for the female table
};

// Room for rings that is not cleared before they are written: a band's
// memory is written once, and only as far as the band goes.
struct ClockRings {
  std::unique_ptr<ClockRing[]> rings;
  size_t capacity = 0;
  size_t size = 0;  // rings written
  ClockRing& operator[](size_t i) { return rings[i]; }
  const ClockRing& operator[](size_t i) const { return rings[i]; }
  // Keeps the rings written.
  void Grow(size_t new_capacity);
  // Forgets the rings written and makes room for at least `room`.
  void Restart(size_t room);
  // Writes a ring after the first `written` and returns their new count,
  // field by field: GCC builds a ring passed whole on the stack and reads it
  // back, which stalls every tick. The count is the caller's, in a
  // register: one in memory would be read again after every write of a
  // random state, which might be it.
  size_t Add(size_t written, double time, int32_t first_id, int32_t surname_id_and_sex) {
    if (written == capacity) {
      size = written;
      Grow(2 * capacity);
    }
    ClockRing& ring = rings[written];
    ring.time = time;
    ring.first_id = first_id;
    ring.surname_id_and_sex = surname_id_and_sex;
    return written + 1;
  }
};

// Sorts `rings` by time, those of one time in their order, using `spare`.
// REQUIRES: every time within [band_start, band_end], band_start < band_end.
void SortRingsByTime(double band_start, double band_end, ClockRings& rings, ClockRings& spare);

// Sorts a band written in parts on a team: each part's rings are counted by
// the top bits of their times (buckets), moved to their bucket's place in the
// band in the order of the parts, and pieces of buckets are sorted apart.
class TeamRingSort {
 public:
  // Starts a band of `parts` parts, with the REQUIRES of SortRingsByTime.
  void Begin(size_t parts, double band_start, double band_end);
  // Counts a part's rings. The parts may be counted at once, on several
  // threads.
  void Count(size_t part, const ClockRings& rings);
  // Sets `band` to the rings of `parts`, each counted, in the order that
  // SortRingsByTime gives them put one after another; `band` keeps room for
  // at least `room`. `spare` is used.
  void Sort(ThreadTeam& team, const std::vector<const ClockRings*>& parts, size_t room,
            ClockRings& band, ClockRings& spare);
  // The memory this keeps.
  size_t bytes() const;

 private:
  // Buckets first up to last, sorted by one member.
  struct Piece {
    uint32_t first_bucket;
    uint32_t last_bucket;
  };

  // Where each bucket's rings start in the band, and where each part's
  // start within the bucket, from the parts' counts.
  void PlaceBuckets(ThreadTeam& team);
  // Cuts the buckets into pieces of like sizes.
  void CutPieces(int members);
  void SortPiece(const Piece& piece, ClockRings& band, ClockRings& spare) const;

  double band_start_ = 0;
  double band_end_ = 0;
  size_t parts_ = 0;
  // For each part and bucket, how many of its rings fall in the bucket;
  // then where, from the bucket's start, the next of them goes.
  std::vector<std::vector<uint32_t>> places_;
  std::vector<uint32_t> bucket_starts_;  // and the band's size last
  std::vector<Piece> pieces_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_CLOCKS_CLOCK_RINGS_H_
