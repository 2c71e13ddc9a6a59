#include "cli/unique/unique_draws.h"

#include <algorithm>
#include <utility>

#include "cli/unique/tries/plain_tries_on_team.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// The 31 bits of a random value, as an integer.
uint64_t RandomBits(double value) { return static_cast<uint64_t>(value * 2147483648.0); }

// A uniform integer in 0..bound-1 from two values of next_value(): 62 bits,
// and the top sliver that would favour small results is drawn again. Not
// UniformBelow: cli/unique/clocks/uniform_below.h says why.
// REQUIRES: 1 <= bound <= 2^62.
template <typename NextValue>
int64_t RandomBelow(int64_t bound, NextValue next_value) {
  constexpr uint64_t kSpan = uint64_t{1} << 62;
  const auto divisor = static_cast<uint64_t>(bound);
  const uint64_t limit = kSpan - kSpan % divisor;
  for (;;) {
    const uint64_t high = RandomBits(next_value());
    const uint64_t low = RandomBits(next_value());
    const uint64_t value = (high << 31) | low;
    if (value < limit) return static_cast<int64_t>(value % divisor);
  }
}

// `first` different first names times the different surnames of
// `last_names`, counting no further than `enough` (0 counts them all).
int64_t TimesDistinctSurnames(int64_t first, const NameTable& last_names,
                              const NameSpelling& spelling, int64_t enough) {
  if (first == 0) return 0;
  // Surname lists are the long ones: only as many are read as `enough` needs.
  const int64_t surnames_needed = enough > 0 ? (enough + first - 1) / first : INT64_MAX;
  return first * CountDistinctNames(last_names, spelling, surnames_needed);
}

// The first names of both tables of a --sex any run, each once, weighted by
// the chance that a plain line gives it: its slots in each table over the
// slots that table's draws cover, brought to whole numbers by multiplying
// with both of those.
struct EitherTableFirstNames {
  DistinctNames names;  // its slot_ids are the female table's
  std::vector<int64_t> female_weights;  // the part of each weight from the first table
  std::vector<int32_t> male_slot_ids;
};

EitherTableFirstNames FindFirstNamesOfEither(const NameTable& female, const NameTable& male,
                                             const NameSpelling& spelling) {
  const DistinctNames of_female = FindDistinctNames(female, spelling);
  const DistinctNames of_male = FindDistinctNames(male, spelling);
  const int64_t female_range = DrawnSlotCount(female);
  const int64_t male_range = DrawnSlotCount(male);
  EitherTableFirstNames either;
  DistinctNames& names = either.names;
  names.Reserve(static_cast<size_t>(of_female.size()) + static_cast<size_t>(of_male.size()));
  const auto add = [&names, &either](std::string_view spelled, int64_t weight, bool from_female) {
    const auto [added_id, added] = names.Add(spelled);
    if (added) either.female_weights.push_back(0);
    const auto id = static_cast<size_t>(added_id);
    names.weights[id] += weight;
    if (from_female) either.female_weights[id] += weight;
  };
  for (int32_t i = 0; i < of_female.size(); ++i) {
    const auto id = static_cast<size_t>(i);
    add(of_female.spellings[id], of_female.weights[id] * male_range, true);
  }
  for (int32_t i = 0; i < of_male.size(); ++i) {
    const auto id = static_cast<size_t>(i);
    add(of_male.spellings[id], of_male.weights[id] * female_range, false);
  }
  // The female names come first, in their own order, so their ids stay.
  names.slot_ids = of_female.slot_ids;
  either.male_slot_ids = of_male.slot_ids;
  for (int32_t& id : either.male_slot_ids) {
    if (id != kNoName) id = names.IdOf(of_male.spellings[static_cast<size_t>(id)]);
  }
  return either;
}

FullNameIds IdsOf(const ClockDrawnName& rang) {
  return FullNameIds{rang.first_id, rang.surname_id, rang.female ? Sex::kFemale : Sex::kMale};
}

}  // namespace

int64_t CountDistinctFullNames(const NameTable& first_names, const NameTable& last_names,
                               const NameSpelling& spelling, int64_t enough) {
  return TimesDistinctSurnames(CountDistinctNames(first_names, spelling, INT64_MAX), last_names,
                               spelling, enough);
}

int64_t CountDistinctFullNames(const FirstNameTables& first_names, const NameTable& last_names,
                               const NameSpelling& spelling, int64_t enough) {
  if (!first_names.both()) {
    return CountDistinctFullNames(first_names.only(), last_names, spelling, enough);
  }
  return TimesDistinctSurnames(
      CountDistinctNamesOfEither(*first_names.female, *first_names.male, spelling), last_names,
      spelling, enough);
}

// The lists' names by id, the full names given as bits, and, once the run
// turns to exact draws, what those need.
struct UniqueNameDraws::NamesById {
  NamesById(DistinctNames first_names, DistinctNames surnames, int64_t expected,
            std::optional<FullNameBits::Layout> layout)
      : first(std::move(first_names)),
        last(std::move(surnames)),
        given(first.size(), last.size(),
              layout.value_or(FullNameBits::ChooseLayout(first.size(), last.size(), expected))) {}

  DistinctNames first;  // of either table for --sex any; slot_ids are the first table's
  DistinctNames last;
  // For --sex any: the part of each first name's weight that the female
  // table gives, and the ids of the male table's slots; empty otherwise.
  std::vector<int64_t> female_weights;
  std::vector<int32_t> second_first_slot_ids;
  FullNameBits given;
  std::optional<FreeSurnames> free_surnames;
  std::optional<WeightTree> first_name_weights;  // first weight × free surname weight
};

UniqueNameDraws::UniqueNameDraws(const NameTable& first_names, const NameTable& last_names,
                                 const NameSpelling& spelling, int64_t expected,
                                 RandomSequence draws)
    : UniqueNameDraws(FirstNameTables{nullptr, &first_names}, last_names, spelling, expected,
                      draws) {}

UniqueNameDraws::UniqueNameDraws(const FirstNameTables& first_names,
                                 const NameTable& last_names, const NameSpelling& spelling,
                                 int64_t expected, RandomSequence draws)
    : UniqueNameDraws(first_names, last_names, spelling, expected, draws, std::nullopt) {}

UniqueNameDraws::UniqueNameDraws(const FirstNameTables& first_names,
                                 const NameTable& last_names, const NameSpelling& spelling,
                                 int64_t expected, RandomSequence draws,
                                 std::optional<FullNameBits::Layout> layout)
    : first_names_(first_names.both() ? *first_names.female : first_names.only()),
      second_first_names_(first_names.both() ? first_names.male : nullptr),
      last_names_(last_names),
      spelling_(spelling),
      expected_(expected),
      random_(draws),
      layout_for_checks_(layout),
      // Exact draws may follow on the same sequence, and a run of two
      // tables draws a sex between lines: no drawing ahead.
      plain_draws_(first_names_, last_names, /*lines=*/0, random_) {
  if (second_first_names_ != nullptr) {
    second_plain_draws_.emplace(*second_first_names_, last_names, /*lines=*/0, random_);
  }
  if (expected <= kFewNames) {
    given_by_spelling_.emplace(first_names_, last_names, spelling, static_cast<int32_t>(expected),
                               second_first_names_);
  } else {
    NumberTheNames();
  }
}

UniqueNameDraws::~UniqueNameDraws() = default;

const FullName& UniqueNameDraws::Next() {
  if (given_by_spelling_) {
    ++names_given_;
    // A name given by spelling may start the numbering, but only once it is
    // found: the tries of one name are all by spelling.
    for (int draw = 0; draw < kPlainDrawsPerName; ++draw) {
      if (TryPlainDrawBySpelling()) return name_;
    }
    plain_draws_stopped_ = true;
    name_ = Spelled(IdsAfterPlainDraws());
    return name_;
  }
  if (clocks_) {
    // A name's spellings are seldom in the caches: those of a name a few
    // ahead are fetched while this one is written.
    constexpr size_t kSpellingsAhead = 8;
    ClockDrawnName ahead{};
    if (clocks_->Ahead(kSpellingsAhead, ahead)) {
      PrefetchSpellings(FullNameIds{ahead.first_id, ahead.surname_id, Sex::kMale});
    }
  }
  name_ = Spelled(NextIds());
  return name_;
}

FullNameIds UniqueNameDraws::NextIds() {
  ++names_given_;
  if (clocks_) return IdsRung();
  FullNameIds ids{};
  if ((!plain_draws_stopped_ || next_given_ < given_ahead_count_) && NextPlainDrawById(ids)) {
    return ids;
  }
  return IdsAfterPlainDraws();
}

void UniqueNameDraws::NextIds(FullNameIds* names, int64_t count) {
  for (int64_t done = 0; done < count;) {
    // The names plain draws gave ahead are handed out in one copy.
    const int64_t ready = std::min<int64_t>(given_ahead_count_ - next_given_, count - done);
    if (ready > 0) {
      std::copy_n(given_ahead_ + next_given_, ready, names + done);
      next_given_ += static_cast<int32_t>(ready);
      names_given_ += ready;
      done += ready;
    } else {
      names[done++] = NextIds();
    }
  }
}

bool UniqueNameDraws::can_try_plain_draws_on_team() const {
  // A line's word is kept in 32 bits while the team tries it.
  constexpr size_t kMostWords = size_t{0xFFFFFFFFu};
  return by_id_ != nullptr && names_given_ == 0 &&
         by_id_->given.layout() == FullNameBits::Layout::kDense &&
         by_id_->given.dense_word_count() <= kMostWords;
}

int64_t UniqueNameDraws::GivePlainNamesOnTeam(ThreadTeam& team, int64_t wanted,
                                              const MakeAndWrite& out) {
  PlainTries tries;
  tries.line_ids = &*line_ids_;
  tries.lines_start = random_;
  tries.given = &by_id_->given;
  tries.wanted = wanted;
  tries.misses_to_stop = kPlainDrawsPerName;
  tries.names = out;
  const PlainTriesOutcome outcome = TryPlainLinesOnTeam(tries, team);
  names_given_ = outcome.names;
  if (outcome.ended_by_misses) {
    // As when the lines are tried one by one: what follows takes the
    // values from the first line not tried.
    plain_draws_stopped_ = true;
    random_ = tries.lines_start.Skipped(
        static_cast<uint64_t>(outcome.lines_tried) * line_ids_->values_per_line());
  }
  return outcome.names;
}

bool UniqueNameDraws::can_give_clock_names_on_team() const {
  return by_id_ != nullptr && by_id_->given.layout() == FullNameBits::Layout::kDense &&
         plain_draws_stopped_ && next_given_ == given_ahead_count_ &&
         names_given_ >= kClockDrawsAfter;
}

int64_t UniqueNameDraws::GiveClockNamesOnTeam(ThreadTeam& team, int64_t wanted,
                                              const MakeAndWrite& out) {
  if (!clocks_) {
    clock_team_ = &team;
    StartClockDraws();
  }
  const auto members = static_cast<size_t>(team.size());
  std::vector<FullNameIds> names;  // a band's, or the part of one still wanted
  int64_t given = 0;
  while (given < wanted) {
    const ClockRing* rings = nullptr;
    const size_t count = clocks_->NextRings(static_cast<size_t>(wanted - given), rings);
    names.resize(count);
    const int64_t names_before = names_given_;
    team.Run([&](int member) {
      const size_t begin = count * static_cast<size_t>(member) / members;
      const size_t end = count * (static_cast<size_t>(member) + 1) / members;
      for (size_t i = begin; i < end; ++i) {
        names[i] = IdsOf(ClockDraws::NameOf(rings[i]));
      }
      out.make(member, names.data() + begin, static_cast<int64_t>(end - begin),
           names_before + static_cast<int64_t>(begin));
    });
    names_given_ += static_cast<int64_t>(count);
    given += static_cast<int64_t>(count);
    if (!out.write(static_cast<int64_t>(count))) break;
  }
  return given;
}

FullNameIds UniqueNameDraws::IdsAfterPlainDraws() {
  if (names_given_ > kClockDrawsAfter) {
    StartClockDraws();
    return IdsRung();
  }
  if (!drawing_exactly()) StartExactDraws();
  // Each name's exact draw is made one name early, so that its spelling
  // comes in while the draw of the name after it waits on memory. The
  // values are taken in the same order, so the names are the same; the
  // name past the last one drawn exactly is left to the clocks.
  if (!exact_ahead_) exact_ahead_ = DrawExactly();
  const FullNameIds drawn = *exact_ahead_;
  exact_ahead_.reset();
  if (by_id_->first_name_weights->total() > 0 && names_given_ < kClockDrawsAfter) {
    exact_ahead_ = DrawExactly();
  }
  return drawn;
}

FullNameIds UniqueNameDraws::IdsRung() {
  return IdsOf(clocks_->Next());
}

bool UniqueNameDraws::drawing_exactly() const {
  return by_id_ != nullptr && by_id_->free_surnames.has_value();
}

size_t UniqueNameDraws::bookkeeping_bytes() const {
  if (by_id_ == nullptr) return 0;
  const size_t free = by_id_->free_surnames ? by_id_->free_surnames->bytes() : 0;
  const size_t clocks = clocks_ ? clocks_->bytes() : 0;
  return by_id_->given.bytes() + free + clocks;
}

bool UniqueNameDraws::TryPlainDrawBySpelling() {
  // A run of two tables takes the line's sex first; the first table is the female one.
  const bool from_second = second_plain_draws_ && DrawSex(random_) == Sex::kMale;
  const DrawnFullName drawn = from_second ? second_plain_draws_->Next() : plain_draws_.Next();
  name_.sex = from_second || !second_plain_draws_ ? Sex::kMale : Sex::kFemale;
  const std::string_view first = drawn.first_name;
  const std::string_view last = drawn.surname;
  if (first.empty() || last.empty()) return false;
  if (spelling_.keeps_bytes()) {
    name_.first = first;
    name_.last = last;
  } else {
    first_spelled_ = SpelledName(first, spelling_);
    last_spelled_ = SpelledName(last, spelling_);
    name_.first = first_spelled_;
    name_.last = last_spelled_;
  }
  const int32_t first_slot = from_second ? -drawn.first_name_slot : drawn.first_name_slot;
  if (!given_by_spelling_->Add(first_slot, drawn.surname_slot, name_.first, name_.last)) {
    return false;
  }
  if (given_by_spelling_->size() >= kFewNames) NumberTheNames();
  return true;
}

bool UniqueNameDraws::NextPlainDrawById(FullNameIds& ids) {
  if (next_given_ == given_ahead_count_) {
    given_ahead_count_ = 0;
    next_given_ = 0;
    while (given_ahead_count_ == 0 && !plain_draws_stopped_) TryBatchOfLines();
    if (given_ahead_count_ == 0) return false;
  }
  ids = given_ahead_[next_given_++];
  return true;
}

void UniqueNameDraws::TryBatchOfLines() {
  // The batch after this one is drawn first, so that its reads are on
  // their way while this one is tried.
  while (lines_drawn_ < lines_tried_ + kLineRing) DrawBatchOfLines();
  FullNameBits& given = by_id_->given;
  for (int32_t i = 0; i < kBatchLines; ++i) {
    const FullNameIds& line = lines_[lines_tried_++ % kLineRing];
    const bool added = line.first_id != kNoName && line.surname_id != kNoName &&
                       given.Add(line.first_id, line.surname_id);
    // Written whether or not it was new, and kept only when it was.
    given_ahead_[given_ahead_count_] = line;
    given_ahead_count_ += added ? 1 : 0;
    plain_misses_ = added ? 0 : plain_misses_ + 1;
    if (plain_misses_ == kPlainDrawsPerName) {
      plain_draws_stopped_ = true;
      ReturnUntriedLines();
      return;
    }
  }
}

void UniqueNameDraws::DrawBatchOfLines() {
  // The bit of each line, and the spelling of its surname, are seldom in
  // the caches: fetched for a batch of lines at once, the reads overlap.
  if (lines_drawn_ == 0) StartDrawingLines();
  FullNameIds* const batch = &lines_[lines_drawn_ % kLineRing];
  RandomSequence source =
      lines_start_.Skipped(static_cast<uint64_t>(lines_drawn_) * line_ids_->values_per_line());
  line_ids_->Draw(source, batch, kBatchLines);
  lines_drawn_ += kBatchLines;
  const NamesById& ids = *by_id_;
  for (int32_t i = 0; i < kBatchLines; ++i) {
    const FullNameIds& line = batch[i];
    if (line.first_id == kNoName || line.surname_id == kNoName) continue;
    ids.given.Prefetch(line.first_id, line.surname_id);
    last_spellings_->Prefetch(static_cast<size_t>(line.surname_id));
  }
}

size_t UniqueNameDraws::most_bytes_to_come(int members) const {
  if (by_id_ == nullptr) return 0;
  const NamesById& ids = *by_id_;
  const size_t first_ids = ids.first.size();
  const size_t surname_ids = ids.last.size();
  // Exact draws, then the clocks, with the weights copied for each; the
  // exact draws' trees are given back before the clocks start.
  const int64_t exact_names = std::min(expected_, kClockDrawsAfter);
  const size_t exact = FreeSurnames::MostBytes(surname_ids, first_ids, exact_names) +
                       WeightTree::MostBytes(first_ids) + first_ids * sizeof(int64_t);
  const size_t clocks = ClockDraws::MostBytes(expected_, first_ids, surname_ids, members);
  return FullNameBits::MostBytesToCome(ids.given.layout(), expected_) + std::max(exact, clocks);
}

void UniqueNameDraws::StartDrawingLines() { lines_start_ = random_; }

void UniqueNameDraws::NumberTheNames() {
  DistinctNames surnames = FindDistinctNames(last_names_, spelling_);
  if (second_first_names_ != nullptr) {
    EitherTableFirstNames either =
        FindFirstNamesOfEither(first_names_, *second_first_names_, spelling_);
    by_id_ = std::make_unique<NamesById>(std::move(either.names), std::move(surnames),
                                         expected_, layout_for_checks_);
    by_id_->female_weights = std::move(either.female_weights);
    by_id_->second_first_slot_ids = std::move(either.male_slot_ids);
  } else {
    by_id_ = std::make_unique<NamesById>(FindDistinctNames(first_names_, spelling_),
                                         std::move(surnames), expected_, layout_for_checks_);
  }
  NamesById& ids = *by_id_;
  const SlotIds surname_slots{DrawnSlotCount(last_names_), ids.last.slot_ids.data()};
  const SlotIds first_slots{DrawnSlotCount(first_names_), ids.first.slot_ids.data()};
  if (second_first_names_ != nullptr) {
    line_ids_.emplace(surname_slots, first_slots,
                      SlotIds{DrawnSlotCount(*second_first_names_),
                              ids.second_first_slot_ids.data()});
  } else {
    line_ids_.emplace(surname_slots, first_slots);
  }
  first_spellings_ = &ids.first.spellings;
  last_spellings_ = &ids.last.spellings;
  if (!given_by_spelling_) return;
  // A slot's id is its spelling's, so names given by spelling keep their ids.
  given_by_spelling_->ForEach([&ids](int32_t first_slot, int32_t surname_slot) {
    const int32_t first_id =
        first_slot > 0 ? ids.first.slot_ids[static_cast<size_t>(first_slot - 1)]
                       : ids.second_first_slot_ids[static_cast<size_t>(-first_slot - 1)];
    ids.given.Add(first_id, ids.last.slot_ids[static_cast<size_t>(surname_slot - 1)]);
  });
  given_by_spelling_.reset();
}

void UniqueNameDraws::ReturnUntriedLines() {
  // Lines drawn ahead and not tried leave their values to what follows.
  if (lines_drawn_ > 0) {
    random_ = lines_start_.Skipped(static_cast<uint64_t>(lines_tried_) *
                                   line_ids_->values_per_line());
  }
}

void UniqueNameDraws::StartExactDraws() {
  if (by_id_ == nullptr) NumberTheNames();
  NamesById& ids = *by_id_;
  FreeSurnames& free = ids.free_surnames.emplace(ids.last.weights, ids.first.size());
  ids.given.ForEach([&free](int32_t first_id, int32_t surname_id) { free.Take(first_id, surname_id); });
  std::vector<int64_t> weights = ids.first.weights;
  for (size_t first = 0; first < weights.size(); ++first) {
    weights[first] *= free.free_weight(static_cast<int32_t>(first));
  }
  ids.first_name_weights.emplace(weights);
}

void UniqueNameDraws::StartClockDraws() {
  if (by_id_ == nullptr) NumberTheNames();
  NamesById& ids = *by_id_;
  // The exact draws' trees are not needed any more.
  ids.free_surnames.reset();
  ids.first_name_weights.reset();
  // The clocks' seed: 62 bits from the run's sequence.
  const auto seed = static_cast<uint64_t>(
      RandomBelow(int64_t{1} << 62, [this] { return random_.NextValue(); }));
  clocks_ = std::make_unique<ClockDraws>(ids.first.weights, ids.last.weights, ids.female_weights,
                                         ids.given, seed, clock_team_);
}

FullNameIds UniqueNameDraws::DrawExactly() {
  NamesById& ids = *by_id_;
  WeightTree& first_names = *ids.first_name_weights;
  FreeSurnames& free = *ids.free_surnames;
  const auto next_value = [this] { return random_.NextValue(); };
  const int32_t first_id = first_names.ItemAt(RandomBelow(first_names.total(), next_value));
  const int32_t surname_id =
      free.SurnameAt(first_id, RandomBelow(free.free_weight(first_id), next_value), ids.given);
  // The surname's spelling is one of many, seldom in the caches.
  ids.last.spellings.Prefetch(static_cast<size_t>(surname_id));
  ids.given.Add(first_id, surname_id);
  free.Take(first_id, surname_id);
  const int64_t weight = ids.first.weights[static_cast<size_t>(first_id)];
  first_names.Add(first_id, -weight * free.surname_weight(surname_id));
  FullNameIds drawn{first_id, surname_id, Sex::kMale};
  if (ids.female_weights.empty()) return drawn;
  // Which table gave the first name, in proportion to its part of the weight.
  const int64_t female = ids.female_weights[static_cast<size_t>(first_id)];
  if (female == 0 || female == weight) {
    drawn.sex = female == 0 ? Sex::kMale : Sex::kFemale;
  } else {
    drawn.sex = RandomBelow(weight, next_value) < female ? Sex::kFemale : Sex::kMale;
  }
  return drawn;
}

}  // namespace ostrelle
