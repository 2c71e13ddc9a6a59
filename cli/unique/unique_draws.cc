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

}  // namespace

int64_t CountDistinctFullNames(const NameTable& first_names, const NameTable& last_names,
                               const NameSpelling& spelling, int64_t enough) {
  const int64_t first = CountDistinctNames(first_names, spelling, INT64_MAX);
  if (first == 0) return 0;
  // Surname lists are the long ones: only as many are read as `enough` needs.
  const int64_t surnames_needed = enough > 0 ? (enough + first - 1) / first : INT64_MAX;
  return first * CountDistinctNames(last_names, spelling, surnames_needed);
}

// Everything exact draws need, built once when the run turns to them.
struct UniqueNameDraws::ExactState {
  DistinctNames first;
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
                                 const NameSpelling& spelling, int32_t expected)
    : first_names_(first_names),
      last_names_(last_names),
      spelling_(spelling),
      // Exact draws may follow on the same random source: no drawing ahead.
      plain_draws_(first_names, last_names, /*lines=*/0),
      given_(first_names, last_names, spelling, expected) {}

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
  const DrawnFullName drawn = plain_draws_.Next();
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
  return given_.Add(drawn.first_name_slot, drawn.surname_slot, name_.first, name_.last);
}

void UniqueNameDraws::StartExactDraws() {
  exact_ = std::make_unique<ExactState>();
  ExactState& exact = *exact_;
  exact.first = FindDistinctNames(first_names_, spelling_);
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
        exact.first.index_of.at(SpelledName(first_names_.SlotText(first_name_slot), spelling_)),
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
}

}  // namespace ostrelle
