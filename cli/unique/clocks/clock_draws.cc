#include "cli/unique/clocks/clock_draws.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "cli/threads/thread_team.h"
#include "cli/unique/clocks/exponential_wait.h"
#include "cli/unique/clocks/heaviest_first.h"
#include "cli/unique/clocks/uniform_below.h"
#include "core/port/bits.h"
#include "core/split_mix64.h"

namespace ostrelle {
namespace {

// A group holds the names whose weights are at least 4/5 of its heaviest:
// a tick on a free name then rings with a chance of at least 16/25, while
// the lists give few enough groups that a band visits every class.
constexpr int64_t kGroupSpanNumerator = 4;
constexpr int64_t kGroupSpanDenominator = 5;

// A class lists its free names once fewer than one in this many are free,
// and fewer than kMostListed: a list is picked from with 32 random bits, and
// one that long would take 32 GB anyway.
constexpr int64_t kListWhenOneFreeIn = 8;
constexpr int64_t kMostListed = int64_t{1} << 32;

// The ticks a band expects: few at first, so that a run a little over the
// point where the clocks take over does not pay for a large band, then more,
// up to a band whose names still fit well within a run's memory bound.
constexpr int64_t kFirstBandTicks = int64_t{1} << 12;
constexpr int64_t kLargestBandTicks = int64_t{1} << 18;

// A band run on a team is cut into this many ranges of classes for each
// member, of like rates: a member that is done takes the next, so a member
// slowed by a heavy class leaves the rest to the others.
constexpr int kClassRangesPerMember = 4;

// How far apart the classes' parts of the sequence start: further than
// any class draws.
constexpr uint64_t kValuesPerClass = uint64_t{1} << 40;

// A uniform double in [0, 1) from the top 53 bits.
double UnitInterval(uint64_t bits) {
  return static_cast<double>(bits >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace

struct ClockDraws::Group {
  // A name of the group, its weight beside its id so that a tick reads one
  // place of memory.
  struct Member {
    double weight;
    int32_t id;
  };
  int64_t top_weight;
  bool alike;  // every weight the top one
  std::vector<Member> members;
};

struct ClockDraws::Class {
  int32_t first_group;
  int32_t surname_group;
  int64_t size;  // full names
  int64_t left;  // not yet rung
  double top_weight;
  double inverse_rate;  // of the unlisted ticks
  bool alike;           // every full name weighs the top weight: no coin
  bool listed = false;
  bool lists_this_band = false;  // listed before its ticks in the band about to run
  double next_tick = 0;
  uint64_t random_state;
  // Once listed, the free names, each as the index of its first name in
  // the first names' group << 32 | the index of its surname in theirs.
  std::vector<uint64_t> free_names;
};

namespace {

// Names by weight, heaviest first (ties by id), cut into groups.
template <typename Group>
std::vector<Group> GroupByWeight(const std::vector<int64_t>& weights) {
  const std::vector<int32_t> order = HeaviestFirst(weights);
  std::vector<Group> groups;
  for (const int32_t id : order) {
    const int64_t weight = weights[static_cast<size_t>(id)];
    if (groups.empty() ||
        weight * kGroupSpanDenominator < groups.back().top_weight * kGroupSpanNumerator) {
      groups.push_back(Group{weight, true, {}});
    }
    Group& group = groups.back();
    group.alike = group.alike && weight == group.top_weight;
    group.members.push_back({static_cast<double>(weight), id});
  }
  return groups;
}

// Each id's group.
template <typename Group>
std::vector<int32_t> GroupOfEach(const std::vector<Group>& groups, size_t ids) {
  std::vector<int32_t> group_of(ids);
  for (size_t group = 0; group < groups.size(); ++group) {
    for (const auto& member : groups[group].members) {
      group_of[static_cast<size_t>(member.id)] = static_cast<int32_t>(group);
    }
  }
  return group_of;
}

// The surnames of each word of a first name's row of FullNameBits, cut
// into runs of one group: the group and the word's bits for its surnames.
// A list that runs from its most frequent name down puts each word's
// surnames in one group or two, so the names given are counted off their
// classes a word at a time instead of a bit at a time.
class SurnameGroupsByWord {
 public:
  SurnameGroupsByWord(const std::vector<int32_t>& group_of) {
    const size_t surnames = group_of.size();
    const size_t words = (surnames + FullNameBits::kSurnamesPerWord - 1) /
                         FullNameBits::kSurnamesPerWord;
    runs_begin_.reserve(words + 1);
    for (size_t surname = 0; surname < surnames; ++surname) {
      const size_t bit = surname % FullNameBits::kSurnamesPerWord;
      const int32_t group = group_of[surname];
      if (bit == 0) runs_begin_.push_back(runs_.size());
      if (bit == 0 || runs_.back().group != group) runs_.push_back(Run{group, 0});
      runs_.back().bits |= uint64_t{1} << bit;
    }
    runs_begin_.push_back(runs_.size());
  }

  // Calls count(group, names) for each group of the word's surnames with
  // names given among `bits`, bit i the word's ith surname.
  template <typename Count>
  void ForEachGroup(int32_t word, uint64_t bits, Count count) const {
    const auto index = static_cast<size_t>(word);
    for (size_t run = runs_begin_[index]; run < runs_begin_[index + 1]; ++run) {
      const uint64_t given = bits & runs_[run].bits;
      if (given != 0) count(runs_[run].group, CountSetBits(given));
    }
  }

 private:
  struct Run {
    int32_t group;
    uint64_t bits;
  };
  std::vector<Run> runs_;
  std::vector<size_t> runs_begin_;  // of each word, and the end of the last
};

}  // namespace

ClockDraws::ClockDraws(const std::vector<int64_t>& first_weights,
                       const std::vector<int64_t>& surname_weights,
                       const std::vector<int64_t>& female_weights, FullNameBits& given,
                       uint64_t seed, ThreadTeam* team)
    : first_weights_(first_weights),
      female_weights_(female_weights),
      given_(given),
      first_groups_(GroupByWeight<Group>(first_weights)),
      surname_groups_(GroupByWeight<Group>(surname_weights)),
      band_ticks_(kFirstBandTicks),
      team_(team) {
  for (size_t first = 0; first < first_groups_.size(); ++first) {
    for (size_t surname = 0; surname < surname_groups_.size(); ++surname) {
      const Group& firsts = first_groups_[first];
      const Group& surnames = surname_groups_[surname];
      Class added;
      added.first_group = static_cast<int32_t>(first);
      added.surname_group = static_cast<int32_t>(surname);
      added.size = static_cast<int64_t>(firsts.members.size()) *
                   static_cast<int64_t>(surnames.members.size());
      added.left = added.size;
      added.top_weight =
          static_cast<double>(firsts.top_weight) * static_cast<double>(surnames.top_weight);
      added.inverse_rate = 1.0 / (static_cast<double>(added.size) * added.top_weight);
      added.alike = firsts.alike && surnames.alike;
      added.random_state =
          seed + static_cast<uint64_t>(classes_.size()) * kValuesPerClass * kSplitMix64Increment;
      classes_.push_back(std::move(added));
    }
  }
  CountOffNamesGiven(first_weights.size(), surname_weights.size());
  for (Class& ticking : classes_) {
    names_left_ += ticking.left;
    ticking.next_tick = waits_(NextSplitMix64(ticking.random_state)) * ticking.inverse_rate;
  }
}

ClockDraws::~ClockDraws() = default;

bool ClockDraws::OnTeam() const {
  return team_ != nullptr && team_->size() > 1 && given_.layout() == FullNameBits::Layout::kDense;
}

void ClockDraws::CountOffNamesGiven(size_t first_names, size_t surnames) {
  const std::vector<int32_t> first_group_of = GroupOfEach(first_groups_, first_names);
  const SurnameGroupsByWord surname_groups_by_word(GroupOfEach(surname_groups_, surnames));
  const size_t surname_groups = surname_groups_.size();
  // Counts a word's names into `given_by_class`, each class's names given.
  const auto count_word = [&](int64_t* given_by_class, int32_t first_id, int32_t word,
                              uint64_t bits) {
    int64_t* const row =
        given_by_class +
        static_cast<size_t>(first_group_of[static_cast<size_t>(first_id)]) * surname_groups;
    surname_groups_by_word.ForEachGroup(word, bits,
                                        [row](int32_t group, int names) { row[group] += names; });
  };
  const int members = OnTeam() ? team_->size() : 1;
  // Each member counts into a classes' worth of its own.
  std::vector<int64_t> given_by_class(static_cast<size_t>(members) * classes_.size(), 0);
  if (members > 1) {
    // More pieces than members, of a few rows each: a member that is done
    // takes the next piece, so one slowed down leaves the rest to others.
    const int64_t rows = given_.first_name_count();
    const int64_t pieces = std::min<int64_t>(rows, int64_t{8} * members);
    team_->ForEach(pieces, [&](int64_t piece, int member) {
      int64_t* const counts = given_by_class.data() + static_cast<size_t>(member) * classes_.size();
      given_.ForEachWordOfRows(static_cast<int32_t>(rows * piece / pieces),
                               static_cast<int32_t>(rows * (piece + 1) / pieces),
                               [&](int32_t first_id, int32_t word, uint64_t bits) {
                                 count_word(counts, first_id, word, bits);
                               });
    });
  } else {
    given_.ForEachWord([&](int32_t first_id, int32_t word, uint64_t bits) {
      count_word(given_by_class.data(), first_id, word, bits);
    });
  }
  for (size_t index = 0; index < given_by_class.size(); ++index) {
    classes_[index % classes_.size()].left -= given_by_class[index];
  }
}

double ClockDraws::TickRate(const Class& ticking) {
  const bool listed = ticking.listed || ticking.lists_this_band;
  return static_cast<double>(listed ? ticking.left : ticking.size) * ticking.top_weight;
}

void ClockDraws::NextBand() {
  RunBand();
  next_in_band_ = 0;
}

bool ClockDraws::Ahead(size_t ahead, ClockDrawnName& name) const {
  if (band_.size - next_in_band_ <= ahead) return false;
  name = NameOf(band_[next_in_band_ + ahead]);
  return true;
}

size_t ClockDraws::bytes() const {
  size_t total = (band_.capacity + sorting_.capacity) * sizeof(ClockRing) +
                 classes_.capacity() * sizeof(Class);
  for (const std::vector<Group>* groups : {&first_groups_, &surname_groups_}) {
    for (const Group& group : *groups) {
      total += group.members.capacity() * sizeof(Group::Member);
    }
  }
  for (const Class& ticking : classes_) total += ticking.free_names.capacity() * sizeof(uint64_t);
  total += class_ranges_.capacity() * sizeof(ClassRange);
  for (const ClockRings& rings : rings_by_rank_) total += rings.capacity * sizeof(ClockRing);
  total += rings_by_rank_.capacity() * sizeof(ClockRings) +
           range_rings_.capacity() * sizeof(ClockRings*) + team_sort_.bytes();
  return total;
}

size_t ClockDraws::MostBytes(int64_t names, size_t first_ids, size_t surname_ids, int members) {
  // Each group's top weight is over 5/4 of the next one's, and weights are
  // below 2^63: no more groups of either kind than that allows.
  constexpr size_t kMostGroups = 197;
  const size_t first_groups = std::min(first_ids, kMostGroups);
  const size_t surname_groups = std::min(surname_ids, kMostGroups);
  // By name: the weights kept, the groups' members, each id's group and
  // the runs of a word's surnames, a few of each.
  constexpr size_t kBytesPerName = 4 * sizeof(Group::Member);
  const size_t by_name = (first_ids + surname_ids) * kBytesPerName;
  const size_t classes = first_groups * surname_groups;
  // A class lists its free names once fewer than one in kListWhenOneFreeIn
  // are free, so a list is shorter than a seventh of the names it gave.
  const auto listed = static_cast<size_t>(names / (kListWhenOneFreeIn - 1)) + classes;
  // A band's rings, the sorting's and, on a team, the members' parts, each
  // room for the largest band (RunBand), which no band outgrows but by a
  // chance too small to count: its ticks would have to pass what it
  // expects by a quarter, hundreds of standard deviations.
  const auto band_room = static_cast<size_t>(kLargestBandTicks + kLargestBandTicks / 4 + 1024);
  const size_t parts_room =
      members > 1 ? band_room + static_cast<size_t>(members) * kClassRangesPerMember * 1024 : 0;
  const size_t bands = (2 * band_room + parts_room) * sizeof(ClockRing);
  // The team sort's counts, a table of buckets for each part.
  const size_t sort_counts = static_cast<size_t>(members) * kClassRangesPerMember * 4096 * 4;
  return by_name + classes * sizeof(Class) + listed * sizeof(uint64_t) + bands + sort_counts;
}

bool ClockDraws::ThinningKeeps(Class& ticking, double weight) {
  return ticking.alike ||
         UnitInterval(NextSplitMix64(ticking.random_state)) * ticking.top_weight < weight;
}

void ClockDraws::RunBand() {
  // Room for the ticks the band expects and more: a band that outgrows it
  // (the ticks are random) is moved to room twice as large.
  const auto room = static_cast<size_t>(band_ticks_ + band_ticks_ / 4 + 1024);
  const double band_start = band_end_;
  double rate = 0;
  for (Class& ticking : classes_) {
    if (ticking.left == 0) continue;
    ticking.lists_this_band = !ticking.listed && ticking.left * kListWhenOneFreeIn < ticking.size &&
                              ticking.left < kMostListed;
    rate += TickRate(ticking);
  }
  band_end_ = band_start + static_cast<double>(band_ticks_) / rate;
  band_ticks_ = std::min(2 * band_ticks_, kLargestBandTicks);
  if (OnTeam()) {
    RunClassRangesOnTeam(band_start, rate, room);
  } else {
    band_.Restart(room);
    RunClasses<false>(0, classes_.size(), band_start, band_);
    SortRingsByTime(band_start, band_end_, band_, sorting_);
  }
}

void ClockDraws::RunClassRangesOnTeam(double band_start, double rate, size_t room) {
  // A band is run only while names are left, so some class has names left
  // and makes a range.
  // Cut where the rate so far passes a class range's share of the whole, at the
  // first class of a group of first names: a group's names are rows of the
  // table of names given that no other group's are, so a class range that has
  // its groups to itself sets their bits with no atomic operation, each of
  // which would cost more than the rest of a tick. A group heavier than a
  // member's share is cut within, and its class ranges set bits atomically.
  const int members = team_->size();
  const double range_rate = rate / static_cast<double>(members * kClassRangesPerMember);
  const double member_rate = rate / static_cast<double>(members);
  class_ranges_.clear();
  for (size_t index = 0; index < classes_.size(); ++index) {
    const Class& ticking = classes_[index];
    if (ticking.left == 0) continue;
    const double class_rate = TickRate(ticking);
    const bool new_group =
        !class_ranges_.empty() && ticking.first_group != class_ranges_.back().last_group;
    if (class_ranges_.empty() ||
        (new_group && class_ranges_.back().rate + class_rate > range_rate) ||
        (!new_group && class_ranges_.back().rate + class_rate > member_rate)) {
      if (!class_ranges_.empty()) class_ranges_.back().last = index;
      class_ranges_.push_back(ClassRange{index, classes_.size(), 0, ticking.first_group,
                                   ticking.first_group, false});
    }
    class_ranges_.back().rate += class_rate;
    class_ranges_.back().last_group = ticking.first_group;
  }
  for (size_t cut = 1; cut < class_ranges_.size(); ++cut) {
    if (class_ranges_[cut].first_group == class_ranges_[cut - 1].last_group) {
      class_ranges_[cut].shares_rows = true;
      class_ranges_[cut - 1].shares_rows = true;
    }
  }
  const size_t used = class_ranges_.size();
  // The heaviest class ranges first, so that none is left to start last.
  std::vector<size_t> order(used);
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    return class_ranges_[a].rate > class_ranges_[b].rate;
  });
  // Room by rank of rate, not by place: a place's share changes from band
  // to band, and each would come to keep room for the largest.
  if (rings_by_rank_.size() < used) rings_by_rank_.resize(used);
  range_rings_.resize(used);
  team_sort_.Begin(used, band_start, band_end_);
  team_->ForEach(static_cast<int64_t>(used), [&](int64_t index, int) {
    const size_t range_index = order[static_cast<size_t>(index)];
    const ClassRange& range = class_ranges_[range_index];
    ClockRings& rings = rings_by_rank_[static_cast<size_t>(index)];
    range_rings_[range_index] = &rings;
    const double share = range.rate / rate;
    rings.Restart(static_cast<size_t>(share * static_cast<double>(room)) + 1024);
    if (range.shares_rows) {
      RunClasses<true>(range.first, range.last, band_start, rings);
    } else {
      RunClasses<false>(range.first, range.last, band_start, rings);
    }
    team_sort_.Count(range_index, rings);
  });
  team_sort_.Sort(*team_, range_rings_, room, band_, sorting_);
}

template <bool kShared>
void ClockDraws::RunClasses(size_t first, size_t last, double band_start, ClockRings& rings) {
  for (size_t index = first; index < last; ++index) {
    Class& ticking = classes_[index];
    if (ticking.left == 0) continue;
    if (ticking.lists_this_band) ListFreeNames<kShared>(ticking, band_start);
    if (ticking.listed) {
      TickListed<kShared>(ticking, band_end_, rings);
    } else {
      TickUnlisted<kShared>(ticking, band_end_, rings);
    }
  }
}

template <bool kShared>
void ClockDraws::TickUnlisted(Class& ticking, double band_end, ClockRings& rings) {
  const Group& firsts = first_groups_[static_cast<size_t>(ticking.first_group)];
  const Group& surnames = surname_groups_[static_cast<size_t>(ticking.surname_group)];
  const auto first_count = static_cast<uint32_t>(firsts.members.size());
  const auto surname_count = static_cast<uint32_t>(surnames.members.size());
  const size_t begin = rings.size;
  size_t written = begin;
  // Each tick's bit is fetched when it is drawn and tested a few ticks
  // later, in the order of the ticks, so that a name picked twice rings at
  // its first tick; a name given before does not ring at all.
  constexpr size_t kTestedBehind = 16;
  size_t tested = begin;
  size_t kept = begin;
  const auto test_next = [this, &rings, &tested, &kept] {
    const ClockRing ring = rings[tested++];
    const int32_t surname_id = ring.surname_id_and_sex & ~kFemaleBit;
    const bool free = kShared ? given_.AddShared(ring.first_id, surname_id)
                              : given_.Add(ring.first_id, surname_id);
    rings[kept] = ring;
    kept += free ? 1 : 0;
  };
  while (ticking.next_tick <= band_end) {
    const double time = ticking.next_tick;
    ticking.next_tick += waits_(NextSplitMix64(ticking.random_state)) * ticking.inverse_rate;
    uint32_t first_index = 0;
    uint32_t surname_index = 0;
    UniformPairBelow(ticking.random_state, first_count, surname_count, first_index, surname_index);
    const Group::Member& first = firsts.members[first_index];
    const Group::Member& surname = surnames.members[surname_index];
    // Thinning's outcome is a toss-up for the processor: the ring is
    // written either way and kept only when the tick is, with no branch.
    const bool rang = ThinningKeeps(ticking, first.weight * surname.weight);
    const int32_t sex = SexBit(ticking, first.id);
    given_.Prefetch(first.id, surname.id);
    written = rings.Add(written, time, first.id, surname.id | sex);
    written -= rang ? 0 : 1;
    if (written - tested > kTestedBehind) test_next();
  }
  while (tested < written) test_next();
  ticking.left -= static_cast<int64_t>(kept - begin);
  rings.size = kept;
}

template <bool kShared>
void ClockDraws::TickListed(Class& ticking, double band_end, ClockRings& rings) {
  const Group& firsts = first_groups_[static_cast<size_t>(ticking.first_group)];
  const Group& surnames = surname_groups_[static_cast<size_t>(ticking.surname_group)];
  while (ticking.next_tick <= band_end) {
    const double time = ticking.next_tick;
    const size_t index =
        UniformBelow(ticking.random_state, static_cast<uint32_t>(ticking.free_names.size()));
    const uint64_t name = ticking.free_names[index];
    const Group::Member& first = firsts.members[static_cast<size_t>(name >> 32)];
    const Group::Member& surname = surnames.members[static_cast<size_t>(name & 0xFFFFFFFFu)];
    if (ThinningKeeps(ticking, first.weight * surname.weight)) {
      rings.size = rings.Add(rings.size, time, first.id, surname.id | SexBit(ticking, first.id));
      if (kShared) {
        given_.AddShared(first.id, surname.id);
      } else {
        given_.Add(first.id, surname.id);
      }
      ticking.free_names[index] = ticking.free_names.back();
      ticking.free_names.pop_back();
      --ticking.left;
      if (ticking.left == 0) return;
    }
    ticking.next_tick = time + waits_(NextSplitMix64(ticking.random_state)) /
                                   (static_cast<double>(ticking.left) * ticking.top_weight);
  }
}

template <bool kShared>
void ClockDraws::ListFreeNames(Class& ticking, double now) {
  const Group& firsts = first_groups_[static_cast<size_t>(ticking.first_group)];
  const Group& surnames = surname_groups_[static_cast<size_t>(ticking.surname_group)];
  ticking.free_names.reserve(static_cast<size_t>(ticking.left));
  for (size_t first = 0; first < firsts.members.size(); ++first) {
    for (size_t surname = 0; surname < surnames.members.size(); ++surname) {
      const int32_t first_id = firsts.members[first].id;
      const int32_t surname_id = surnames.members[surname].id;
      const bool has = kShared ? given_.HasShared(first_id, surname_id)
                               : given_.Has(first_id, surname_id);
      if (!has) {
        ticking.free_names.push_back(static_cast<uint64_t>(first) << 32 |
                                     static_cast<uint64_t>(surname));
      }
    }
  }
  ticking.listed = true;
  // The ticks so far were those of every name of the class; from now on
  // they are those of the free ones. A clock that forgets how long it has
  // run may be restarted at any time.
  ticking.next_tick = now + waits_(NextSplitMix64(ticking.random_state)) /
                                (static_cast<double>(ticking.left) * ticking.top_weight);
}

int32_t ClockDraws::SexBit(Class& ticking, int32_t first_id) {
  if (female_weights_.empty()) return 0;
  const int64_t female = female_weights_[static_cast<size_t>(first_id)];
  const int64_t weight = first_weights_[static_cast<size_t>(first_id)];
  if (female == 0) return 0;
  if (female == weight) return kFemaleBit;
  const bool from_female =
      UnitInterval(NextSplitMix64(ticking.random_state)) * static_cast<double>(weight) <
      static_cast<double>(female);
  return from_female ? kFemaleBit : 0;
}

}  // namespace ostrelle
