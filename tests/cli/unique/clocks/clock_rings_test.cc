#include "cli/unique/clocks/clock_rings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/threads/thread_team.h"
#include "core/split_mix64.h"

namespace ostrelle {
namespace {

constexpr double kBandStart = 10.0;
constexpr double kBandEnd = 11.0;

// Rings whose ids say where they were written: part, and place in it. From
// room for one, so that they grow as they are written, their count kept
// apart as the clocks keep it.
ClockRings PartOfRings(int32_t part, const std::vector<double>& times) {
  ClockRings rings;
  rings.Restart(1);
  size_t written = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    written = rings.Add(written, times[i], part, static_cast<int32_t>(i));
  }
  rings.size = written;
  return rings;
}

struct Written {
  int32_t part;
  int32_t place;
  double time;
  bool operator==(const Written& other) const {
    return part == other.part && place == other.place && time == other.time;
  }
};

std::vector<Written> WrittenOf(const ClockRings& rings) {
  std::vector<Written> written;
  for (size_t i = 0; i < rings.size; ++i) {
    written.push_back({rings[i].first_id, rings[i].surname_id_and_sex, rings[i].time});
  }
  return written;
}

// The order both sorts must give: by time, rings of one time in the order
// of their parts and of their places in them.
std::vector<Written> StablySortedByTime(const std::vector<ClockRings>& parts) {
  std::vector<Written> all;
  for (const ClockRings& part : parts) {
    const std::vector<Written> written = WrittenOf(part);
    all.insert(all.end(), written.begin(), written.end());
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const Written& a, const Written& b) { return a.time < b.time; });
  return all;
}

struct BandCase {
  const char* what;
  std::vector<size_t> part_sizes;
  // The times are of `distinct_times` + 1 values, evenly from the band's
  // start to `width` of the band on, so that rings share times.
  uint64_t distinct_times;
  double width;
};

const BandCase kBands[] = {
    {"one ring", {1}, 1, 1.0},
    {"empty parts among others", {0, 50, 0, 0, 70, 0}, 5, 1.0},
    {"few times, many ties across parts", {3000, 2000, 4000, 10, 1}, 7, 1.0},
    {"times apart by less than the sort's first key tells", {5000, 5000, 5000}, 3000, 0x1p-30},
    {"many parts, times all but distinct", std::vector<size_t>(40, 2500), uint64_t{1} << 52, 1.0},
    {"one heavy part", {100000, 3, 500}, 100000, 1.0},
};

// A case's times, from `seed`.
std::vector<double> TimesOf(const BandCase& band, size_t count, uint64_t seed) {
  std::vector<double> times;
  uint64_t state = seed;
  const double step =
      (kBandEnd - kBandStart) * band.width / static_cast<double>(band.distinct_times);
  for (size_t i = 0; i < count; ++i) {
    const uint64_t value = NextSplitMix64(state) % (band.distinct_times + 1);
    times.push_back(kBandStart + step * static_cast<double>(value));
  }
  return times;
}

std::vector<ClockRings> PartsOf(const BandCase& band, uint64_t seed) {
  std::vector<ClockRings> parts;
  for (size_t part = 0; part < band.part_sizes.size(); ++part) {
    parts.push_back(PartOfRings(static_cast<int32_t>(part),
                                TimesOf(band, band.part_sizes[part], seed * 1000 + part)));
  }
  return parts;
}

TEST(ClockRingsTest, OneThreadSortsByTimeKeepingTiesInTheirOrder) {
  for (const BandCase& band : kBands) {
    SCOPED_TRACE(band.what);
    const std::vector<ClockRings> parts = PartsOf(band, 1);
    ClockRings rings;
    rings.Restart(1);
    size_t written = 0;
    for (const ClockRings& part : parts) {
      for (size_t i = 0; i < part.size; ++i) {
        written = rings.Add(written, part[i].time, part[i].first_id, part[i].surname_id_and_sex);
      }
    }
    rings.size = written;
    ClockRings spare;
    SortRingsByTime(kBandStart, kBandEnd, rings, spare);
    EXPECT_EQ(WrittenOf(rings), StablySortedByTime(parts));
  }
}

// A team's sort of the parts is one thread's sort of the parts put one after
// another: by time, ties in the order of the parts.
TEST(ClockRingsTeamTest, ATeamSortsThePartsAsOneThreadSortsThemPutTogether) {
  for (const int members : {1, 2, 3, 7}) {
    ThreadTeam team(members);
    TeamRingSort sort;
    ClockRings band;
    ClockRings spare;
    // Bands one after another, as a run has them, reusing the room.
    for (const BandCase& cut : kBands) {
      for (const uint64_t seed : {uint64_t{1}, uint64_t{2}}) {
        SCOPED_TRACE(std::string(cut.what) + ", " + std::to_string(members) + " members, seed " +
                     std::to_string(seed));
        const std::vector<ClockRings> parts = PartsOf(cut, seed);
        sort.Begin(parts.size(), kBandStart, kBandEnd);
        team.ForEach(static_cast<int64_t>(parts.size()), [&](int64_t part, int) {
          sort.Count(static_cast<size_t>(part), parts[static_cast<size_t>(part)]);
        });
        std::vector<const ClockRings*> in_order;
        for (const ClockRings& part : parts) in_order.push_back(&part);
        sort.Sort(team, in_order, 1024, band, spare);
        EXPECT_EQ(WrittenOf(band), StablySortedByTime(parts));
        EXPECT_GE(band.capacity, size_t{1024});
      }
    }
  }
}

}  // namespace
}  // namespace ostrelle
