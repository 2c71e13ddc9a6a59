// Full names drawn without repeats by racing clocks: an exponential race,
// its clocks' ticks thinned.
//
// Every full name not yet given has a clock that rings after a random
// wait, exponentially distributed with the name's weight as its rate, and
// the names are given in the order their clocks ring. Of the clocks, each
// name's is the first to ring with its weight's share of the weight left;
// and since an exponential clock does not remember how long it has run, the
// others then race on as from a fresh start. So the order is, in
// distribution, that of drawing one name at a time in proportion to the
// weights of the names left. Unlike those draws, no name waits on the one
// before it: the clocks are run a span of time (a band) at a time, and
// the names that ring within it are sorted by time.
//
// There is no clock per name. First names and surnames are grouped by
// weight, each group's weights at least four fifths of its heaviest, and
// each pair of groups (a class) ticks as one Poisson process at n times its
// heaviest full name's weight, n its full names: a tick picks one of them
// uniformly, which rings if it is still free and thinning keeps the tick,
// with the chance of its weight's share of the heaviest. Once all but an
// eighth of a class's names are given, its free ones are listed and it ticks
// at the rate of those alone, so that ticks on names given never outnumber
// the names by much.
//
// Each class draws from its own part of one SplitMix64 sequence, and
// where bands end is fixed by the seed and the lists: how the work is done
// changes no name. So a band's classes may tick on several threads, each
// range of classes writing its rings apart, as long as the rings are put
// together in the order of the classes before they are sorted.

#ifndef OSTRELLE_CLI_UNIQUE_CLOCKS_CLOCK_DRAWS_H_
#define OSTRELLE_CLI_UNIQUE_CLOCKS_CLOCK_DRAWS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "cli/unique/clocks/clock_rings.h"
#include "cli/unique/clocks/exponential_wait.h"
#include "cli/unique/names/full_name_bits.h"

namespace ostrelle {

class ThreadTeam;

struct ClockDrawnName {
  int32_t first_id;
  int32_t surname_id;
  bool female;  // which table gave the first name, in a run of two
};

class ClockDraws {
 public:
  // The weights are those of the first names and surnames by id, all
  // positive; `female_weights` is empty, or each first name's part of its
  // weight from the female table of a run of two. `given` holds the names
  // given so far and gains each name drawn; it must outlive this object.
  // The weights need not.
  //
  // With a `team` of more than one member and a dense `given`, the names
  // given so far are counted and the bands' clocks run on the team's
  // members, `given` then only set from those threads; else all runs on the
  // calling thread. The names are the same either way. The team must
  // outlive this object. (A sparse `given` grows as it is set, so its
  // clocks run on the calling thread.)
  ClockDraws(const std::vector<int64_t>& first_weights, const std::vector<int64_t>& surname_weights,
             const std::vector<int64_t>& female_weights, FullNameBits& given, uint64_t seed,
             ThreadTeam* team = nullptr);
  ~ClockDraws();
  ClockDraws(const ClockDraws&) = delete;
  ClockDraws& operator=(const ClockDraws&) = delete;

  // The next name to ring. REQUIRES: names_left() > 0. Inline: called for
  // every name, and a name returned from a call is built on the stack and
  // read back in a way that stalls the processor.
  ClockDrawnName Next() {
    while (next_in_band_ == band_.size) NextBand();
    --names_left_;
    return NameOf(band_[next_in_band_++]);
  }
  // The next names, up to `most` of them and to the end of the band they
  // are in, for a caller that hands out many at once: ring i's name is
  // NameOf(rings[i]). Returns how many, which Next goes on after; the rings
  // stay valid until a call of Next or NextRings needs a new band.
  // REQUIRES: names_left() > 0, most >= 1.
  size_t NextRings(size_t most, const ClockRing*& rings) {
    while (next_in_band_ == band_.size) NextBand();
    const size_t count = std::min(most, band_.size - next_in_band_);
    rings = &band_[next_in_band_];
    next_in_band_ += count;
    names_left_ -= static_cast<int64_t>(count);
    return count;
  }
  static ClockDrawnName NameOf(const ClockRing& ring) {
    return ClockDrawnName{ring.first_id, ring.surname_id_and_sex & ~kFemaleBit,
                          (ring.surname_id_and_sex & kFemaleBit) != 0};
  }
  // Sets `name` to the one `ahead` names after the next, when it is known
  // already: its spelling can then be fetched early.
  bool Ahead(size_t ahead, ClockDrawnName& name) const;

  // Full names not yet given.
  int64_t names_left() const { return names_left_; }
  // The memory this keeps besides `given`.
  size_t bytes() const;
  // The most memory clocks over `first_ids` first names and `surname_ids`
  // surnames come to keep, from their start until `names` names are
  // given, on a team of `members`: what a run takes before it writes, so
  // that it is not stopped for want of it later.
  static size_t MostBytes(int64_t names, size_t first_ids, size_t surname_ids, int members);

 private:
  struct Group;
  struct Class;
  static constexpr int32_t kFemaleBit = int32_t{1} << 30;

  // The classes first up to last, not including it, of a band run on a
  // team: they write their rings to a part of their own.
  struct ClassRange {
    size_t first;
    size_t last;
    double rate;  // the class range's ticks' rate
    // The first-name groups of its first and last classes with names left.
    int32_t first_group;
    int32_t last_group;
    // Whether another class range has classes of the same first names, whose
    // bits share words with this one's.
    bool shares_rows;
  };

  // Whether the work is done on the team.
  bool OnTeam() const;
  // Takes the names given before from their classes' names left.
  void CountOffNamesGiven(size_t first_names, size_t surnames);
  // Runs every class's clock to the end of the next band and sorts what
  // rang.
  void RunBand();
  // The rate of a class's ticks in the band about to run: of its free
  // names once it is listed, or is to be listed, else of all of them.
  static double TickRate(const Class& ticking);
  // RunBand, with the band's names handed out from its first.
  void NextBand();
  // Cuts the classes into ranges of like rates, runs them on the team,
  // and sorts their rings into the band there too, as one thread sorts them
  // put one after another in the order of the classes.
  void RunClassRangesOnTeam(double band_start, double rate, size_t room);
  // Ticks the classes first up to last to the band's end, writing to
  // `rings`. kShared when other threads tick other classes at the same time.
  template <bool kShared>
  void RunClasses(size_t first, size_t last, double band_start, ClockRings& rings);
  template <bool kShared>
  void TickUnlisted(Class& ticking, double band_end, ClockRings& rings);
  template <bool kShared>
  void TickListed(Class& ticking, double band_end, ClockRings& rings);
  // Thins a tick on a name of `weight`: whether it rings, with the chance
  // of its weight's share of the class's heaviest.
  bool ThinningKeeps(Class& ticking, double weight);
  // Lists a class's free names and ticks it at their rate from `now` on.
  template <bool kShared>
  void ListFreeNames(Class& ticking, double now);
  // The ring's table for a run of two, drawn from the class's stream.
  int32_t SexBit(Class& ticking, int32_t first_id);

  // Copies, for the table a ring's first name came from: they are small,
  // and a caller's temporary would not outlive this object. The surnames'
  // weights are kept in their groups.
  const std::vector<int64_t> first_weights_;
  const std::vector<int64_t> female_weights_;
  FullNameBits& given_;
  ExponentialWaits waits_;
  std::vector<Group> first_groups_;
  std::vector<Group> surname_groups_;
  std::vector<Class> classes_;
  int64_t names_left_ = 0;
  double band_end_ = 0;
  int64_t band_ticks_;  // how many ticks the next band expects
  ThreadTeam* const team_;
  // The band's rings, sorted by time.
  ClockRings band_;
  ClockRings sorting_;
  size_t next_in_band_ = 0;
  // Kept from band to band for their room.
  std::vector<ClassRange> class_ranges_;
  std::vector<ClockRings> rings_by_rank_;  // the heaviest class range's first
  std::vector<const ClockRings*> range_rings_;  // in the class ranges' order
  TeamRingSort team_sort_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_CLOCKS_CLOCK_DRAWS_H_
