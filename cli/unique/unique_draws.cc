#include "cli/unique/unique_draws.h"

#include <algorithm>

#include "core/random_draws.h"

namespace ostrelle {
namespace {

// The 31 bits of the next random value, as an integer.
uint64_t NextRandomBits() { return static_cast<uint64_t>(NextRandomValue() * 2147483648.0); }

// A uniform integer in 0..bound-1 from two random values: 62 bits, and the
// top sliver that would favour small results is drawn again.
// REQUIRES: 1 <= bound <= 2^62.
int64_t RandomBelow(int64_t bound) {
  constexpr uint64_t kSpan = uint64_t{1} << 62;
  const auto divisor = static_cast<uint64_t>(bound);
  const uint64_t limit = kSpan - kSpan % divisor;
  for (;;) {
    const uint64_t high = NextRandomBits();
    const uint64_t low = NextRandomBits();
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
  DistinctNames names;
  std::vector<int64_t> female_weights;  // the part of each weight from the first table
};

EitherTableFirstNames FindFirstNamesOfEither(const NameTable& female, const NameTable& male,
                                             const NameSpelling& spelling) {
  const DistinctNames of_female = FindDistinctNames(female, spelling);
  const DistinctNames of_male = FindDistinctNames(male, spelling);
  const int64_t female_range = DrawnSlotCount(female);
  const int64_t male_range = DrawnSlotCount(male);
  EitherTableFirstNames either;
  DistinctNames& names = either.names;
  const auto add = [&names, &either](const std::string& spelled, int64_t weight, bool from_female) {
    const auto [entry, added] = names.index_of.try_emplace(spelled, names.size());
    if (added) {
      names.spellings.push_back(spelled);
      names.weights.push_back(0);
      either.female_weights.push_back(0);
    }
    const auto id = static_cast<size_t>(entry->second);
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
  return either;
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

// Everything exact draws need, built once when the run turns to them.
struct UniqueNameDraws::ExactState {
  DistinctNames first;
  // For --sex any: the part of each first name's weight that the female
  // table gives; empty otherwise.
  std::vector<int64_t> female_weights;
  DistinctNames last;
  std::vector<int64_t> surname_starts;  // surname i covers starts[i] .. starts[i + 1] - 1
  int64_t surname_total = 0;
  std::vector<ExcludedRanges> used_surnames;  // per first name
  std::unique_ptr<WeightTree> first_name_weights;  // first weight × free surname weight

  void MarkUsed(int32_t first_id, int32_t surname_id) {
    const int64_t width = last.weights[static_cast<size_t>(surname_id)];
    used_surnames[static_cast<size_t>(first_id)].Exclude(
        surname_starts[static_cast<size_t>(surname_id)], width);
    first_name_weights->Add(first_id, -first.weights[static_cast<size_t>(first_id)] * width);
  }
};

UniqueNameDraws::UniqueNameDraws(const NameTable& first_names, const NameTable& last_names,
                                 const NameSpelling& spelling, int64_t expected)
    : UniqueNameDraws(FirstNameTables{nullptr, &first_names}, last_names, spelling, expected) {}

UniqueNameDraws::UniqueNameDraws(const FirstNameTables& first_names,
                                 const NameTable& last_names, const NameSpelling& spelling,
                                 int64_t expected)
    : first_names_(first_names.both() ? *first_names.female : first_names.only()),
      second_first_names_(first_names.both() ? first_names.male : nullptr),
      last_names_(last_names),
      spelling_(spelling),
      // Exact draws may follow on the same random source, and a run of two
      // tables draws a sex between lines: no drawing ahead.
      plain_draws_(first_names_, last_names, /*lines=*/0),
      given_(first_names_, last_names, spelling,
             static_cast<int32_t>(std::min<int64_t>(expected, INT32_MAX)), second_first_names_) {
  if (second_first_names_ != nullptr) {
    second_plain_draws_.emplace(*second_first_names_, last_names, /*lines=*/0);
  }
}

UniqueNameDraws::~UniqueNameDraws() = default;

const FullName& UniqueNameDraws::Next() {
  if (exact_ == nullptr) {
    for (int draw = 0; draw < kPlainDrawsPerName; ++draw) {
      if (TryPlainDraw()) return name_;
    }
    StartExactDraws();
  }
  ExactDraw();
  return name_;
}

bool UniqueNameDraws::TryPlainDraw() {
  // A run of two tables takes the line's sex first; the first table is the female one.
  const bool from_second = second_plain_draws_ && DrawSex() == Sex::kMale;
  const DrawnFullName drawn = from_second ? second_plain_draws_->Next() : plain_draws_.Next();
  name_.sex = from_second || !second_plain_draws_ ? Sex::kMale : Sex::kFemale;
  const std::string_view first = drawn.first_name;
  const std::string_view last = drawn.surname;
  if (first.empty() || last.empty()) return false;
  if (spelling_.keeps_bytes()) {
    name_.first.assign(first);
    name_.last.assign(last);
  } else {
    name_.first = SpelledName(first, spelling_);
    name_.last = SpelledName(last, spelling_);
  }
  const int32_t first_slot = from_second ? -drawn.first_name_slot : drawn.first_name_slot;
  return given_.Add(first_slot, drawn.surname_slot, name_.first, name_.last);
}

void UniqueNameDraws::StartExactDraws() {
  exact_ = std::make_unique<ExactState>();
  ExactState& exact = *exact_;
  if (second_first_names_ != nullptr) {
    EitherTableFirstNames either =
        FindFirstNamesOfEither(first_names_, *second_first_names_, spelling_);
    exact.first = std::move(either.names);
    exact.female_weights = std::move(either.female_weights);
  } else {
    exact.first = FindDistinctNames(first_names_, spelling_);
  }
  exact.last = FindDistinctNames(last_names_, spelling_);
  exact.surname_starts.reserve(exact.last.weights.size() + 1);
  for (int64_t weight : exact.last.weights) {
    exact.surname_starts.push_back(exact.surname_total);
    exact.surname_total += weight;
  }
  exact.surname_starts.push_back(exact.surname_total);

  std::vector<int64_t> weights = exact.first.weights;
  for (int64_t& weight : weights) weight *= exact.surname_total;
  exact.first_name_weights = std::make_unique<WeightTree>(weights);
  exact.used_surnames.resize(weights.size());
  // The order names are marked in changes no weight and no range.
  given_.ForEach([&](int32_t first_name_slot, int32_t surname_slot) {
    exact.MarkUsed(
        exact.first.index_of.at(SpelledName(given_.FirstNameText(first_name_slot), spelling_)),
        exact.last.index_of.at(SpelledName(last_names_.SlotText(surname_slot), spelling_)));
  });
}

void UniqueNameDraws::ExactDraw() {
  ExactState& exact = *exact_;
  const int32_t first_id =
      exact.first_name_weights->ItemAt(RandomBelow(exact.first_name_weights->total()));
  const ExcludedRanges& used = exact.used_surnames[static_cast<size_t>(first_id)];
  const int64_t position =
      used.FreePosition(RandomBelow(exact.surname_total - used.excluded_width()));
  const auto surname_id = static_cast<int32_t>(
      std::upper_bound(exact.surname_starts.begin(), exact.surname_starts.end(), position) -
      exact.surname_starts.begin() - 1);
  exact.MarkUsed(first_id, surname_id);
  name_.first = exact.first.spellings[static_cast<size_t>(first_id)];
  name_.last = exact.last.spellings[static_cast<size_t>(surname_id)];
  if (exact.female_weights.empty()) return;
  // Which table gave the first name, in proportion to its part of the weight.
  const int64_t female = exact.female_weights[static_cast<size_t>(first_id)];
  const int64_t weight = exact.first.weights[static_cast<size_t>(first_id)];
  if (female == 0 || female == weight) {
    name_.sex = female == 0 ? Sex::kMale : Sex::kFemale;
  } else {
    name_.sex = RandomBelow(weight) < female ? Sex::kFemale : Sex::kMale;
  }
}

}  // namespace ostrelle
