#include "cli/unique/clocks/clock_rings.h"

#include <algorithm>
#include <utility>

#include "cli/threads/thread_team.h"
#include "core/port/bits.h"

namespace ostrelle {
namespace {

// A band sorted on a team is first cut by the top bits of its rings' times
// into this many buckets, which the members then sort a piece at a time,
// this many pieces for each member: a member that is done takes the next.
constexpr int kTopBucketBits = 11;
constexpr uint32_t kTopBuckets = uint32_t{1} << kTopBucketBits;
constexpr int kPiecesPerMember = 4;

// Where a time falls in a band, as a 32-bit fraction of it. Never smaller
// for a later time, so that sorting by fractions and then, where they are
// equal, by the times themselves sorts by the times.
class BandFraction {
 public:
  BandFraction(double band_start, double band_end)
      : start_(band_start), scale_(4294967296.0 / (band_end - band_start)) {}
  uint32_t operator()(double time) const {
    const double scaled = (time - start_) * scale_;
    return scaled >= 4294967295.0 ? uint32_t{0xFFFFFFFFu} : static_cast<uint32_t>(scaled);
  }

 private:
  double start_;
  double scale_;
};

uint32_t TopBucket(uint32_t fraction) { return fraction >> (32 - kTopBucketBits); }

// Sorts rings begin up to end of `rings`, by a key never smaller for a later
// time, in `passes` passes of counting `kDigitBits` bits each; the result
// is in `rings` after an even number of passes, else in `spare`.
template <typename Key>
void SortByKey(size_t begin, size_t end, int passes, const Key& key, ClockRings*& rings,
               ClockRings*& spare) {
  constexpr int kDigitBits = 11;
  constexpr size_t kDigits = size_t{1} << kDigitBits;
  for (int pass = 0; pass < passes; ++pass) {
    const int shift = pass * kDigitBits;
    size_t starts[kDigits + 1] = {};
    for (size_t i = begin; i < end; ++i) {
      ++starts[((key((*rings)[i]) >> shift) & (kDigits - 1)) + 1];
    }
    starts[0] = begin;
    for (size_t digit = 1; digit <= kDigits; ++digit) starts[digit] += starts[digit - 1];
    for (size_t i = begin; i < end; ++i) {
      const ClockRing& ring = (*rings)[i];
      (*spare)[starts[(key(ring) >> shift) & (kDigits - 1)]++] = ring;
    }
    std::swap(rings, spare);
  }
}

// Sorts rings begin up to end by time, once they are sorted by a key that
// is never smaller for a later time: only rings of one key move, and those
// of one time keep their order.
void InsertByTime(size_t begin, size_t end, ClockRings& rings) {
  for (size_t i = begin + 1; i < end; ++i) {
    const ClockRing ring = rings[i];
    size_t j = i;
    for (; j > begin && rings[j - 1].time > ring.time; --j) rings[j] = rings[j - 1];
    rings[j] = ring;
  }
}

}  // namespace

void ClockRings::Grow(size_t new_capacity) {
  std::unique_ptr<ClockRing[]> grown(new ClockRing[new_capacity]);
  std::copy(rings.get(), rings.get() + size, grown.get());
  rings = std::move(grown);
  capacity = new_capacity;
}

void ClockRings::Restart(size_t room) {
  size = 0;
  if (capacity < room) Grow(room);
}

void SortRingsByTime(double band_start, double band_end, ClockRings& rings, ClockRings& spare) {
  // Times as 32-bit fractions of the band, sorted by those in three passes
  // of counting, then by the times themselves where fractions are equal.
  const BandFraction fraction(band_start, band_end);
  const size_t count = rings.size;
  spare.Restart(rings.capacity);
  ClockRings* from = &rings;
  ClockRings* to = &spare;
  SortByKey(0, count, 3, [&fraction](const ClockRing& ring) { return fraction(ring.time); }, from,
            to);
  // Three passes leave the rings in `spare`: the two trade their room.
  std::swap(rings, spare);
  rings.size = count;
  InsertByTime(0, count, rings);
}

void TeamRingSort::Begin(size_t parts, double band_start, double band_end) {
  band_start_ = band_start;
  band_end_ = band_end;
  parts_ = parts;
  if (places_.size() < parts) places_.resize(parts);
}

void TeamRingSort::Count(size_t part, const ClockRings& rings) {
  const BandFraction fraction(band_start_, band_end_);
  std::vector<uint32_t>& counts = places_[part];
  counts.assign(kTopBuckets, 0);
  for (size_t i = 0; i < rings.size; ++i) ++counts[TopBucket(fraction(rings[i].time))];
}

void TeamRingSort::Sort(ThreadTeam& team, const std::vector<const ClockRings*>& parts,
                        size_t room, ClockRings& band, ClockRings& spare) {
  PlaceBuckets(team);
  const size_t total = bucket_starts_[kTopBuckets];
  band.Restart(std::max(total, room));
  band.size = total;
  spare.Restart(band.capacity);
  const BandFraction fraction(band_start_, band_end_);
  // Within a bucket the rings keep the order of the parts, as one thread's
  // sort of the parts one after another would.
  team.ForEach(static_cast<int64_t>(parts_), [&](int64_t index, int) {
    const ClockRings& rings = *parts[static_cast<size_t>(index)];
    std::vector<uint32_t>& places = places_[static_cast<size_t>(index)];
    for (size_t i = 0; i < rings.size; ++i) {
      const ClockRing& ring = rings[i];
      const uint32_t bucket = TopBucket(fraction(ring.time));
      band[bucket_starts_[bucket] + places[bucket]++] = ring;
    }
  });
  CutPieces(team.size());
  team.ForEach(static_cast<int64_t>(pieces_.size()), [&](int64_t index, int) {
    SortPiece(pieces_[static_cast<size_t>(index)], band, spare);
  });
}

size_t TeamRingSort::bytes() const {
  size_t total = places_.capacity() * sizeof(std::vector<uint32_t>) +
                 bucket_starts_.capacity() * sizeof(uint32_t) + pieces_.capacity() * sizeof(Piece);
  for (const std::vector<uint32_t>& places : places_) total += places.capacity() * sizeof(uint32_t);
  return total;
}

void TeamRingSort::PlaceBuckets(ThreadTeam& team) {
  bucket_starts_.resize(kTopBuckets + 1);
  // Each member adds up a range of buckets across the parts, leaving each
  // part its place within the bucket.
  const auto members = static_cast<uint32_t>(team.size());
  team.Run([&](int member) {
    const uint32_t first = kTopBuckets * static_cast<uint32_t>(member) / members;
    const uint32_t last = kTopBuckets * (static_cast<uint32_t>(member) + 1) / members;
    for (uint32_t bucket = first; bucket < last; ++bucket) {
      uint32_t size = 0;
      for (size_t part = 0; part < parts_; ++part) {
        uint32_t& place = places_[part][bucket];
        const uint32_t count = place;
        place = size;
        size += count;
      }
      bucket_starts_[bucket + 1] = size;
    }
  });
  bucket_starts_[0] = 0;
  for (uint32_t bucket = 0; bucket < kTopBuckets; ++bucket) {
    bucket_starts_[bucket + 1] += bucket_starts_[bucket];
  }
}

void TeamRingSort::CutPieces(int members) {
  const uint32_t total = bucket_starts_[kTopBuckets];
  const uint32_t piece_size = total / static_cast<uint32_t>(members * kPiecesPerMember) + 1;
  pieces_.clear();
  uint32_t first = 0;
  for (uint32_t bucket = 1; bucket <= kTopBuckets; ++bucket) {
    if (bucket_starts_[bucket] - bucket_starts_[first] >= piece_size || bucket == kTopBuckets) {
      pieces_.push_back(Piece{first, bucket});
      first = bucket;
    }
  }
}

void TeamRingSort::SortPiece(const Piece& piece, ClockRings& band, ClockRings& spare) const {
  const size_t begin = bucket_starts_[piece.first_bucket];
  const size_t end = bucket_starts_[piece.last_bucket];
  // The rings' fractions within the piece's buckets, cut to 22 bits: still
  // never smaller for a later time, and sorted by in two passes.
  const BandFraction fraction(band_start_, band_end_);
  const uint32_t base = piece.first_bucket << (32 - kTopBucketBits);
  const uint64_t span = uint64_t{piece.last_bucket - piece.first_bucket} << (32 - kTopBucketBits);
  const int span_bits = HighestSetBit(span - 1) + 1;
  const int cut = span_bits > 22 ? span_bits - 22 : 0;
  ClockRings* from = &band;
  ClockRings* to = &spare;
  SortByKey(begin, end, 2,
            [&fraction, base, cut](const ClockRing& ring) {
              return (fraction(ring.time) - base) >> cut;
            },
            from, to);
  InsertByTime(begin, end, band);
}

}  // namespace ostrelle
