// Full names drawn without repeats, each in proportion to its weight among
// the full names not yet given: the weight of "first last" is the product of
// the slots that give the first name and the slots that give the surname.
//
// A run's first kClockDrawsAfter names, the most the Windows program writes,
// are drawn one at a time. Draws begin as plain draws, which use the random
// values exactly as a plain run does, and a draw that gives an empty name or
// a name already given is drawn again. That is exact and, while few full
// names are used up, about as fast as a plain run. When one name takes
// kPlainDrawsPerName draws, the lists are nearly used up for this run's
// weights, and the rest of those names are drawn exactly instead: a first
// name by its weight times the weight of the surnames it has not been given
// with (a Fenwick tree), then one of those surnames by weight, counting the
// free ones in surname order (FreeSurnames).
//
// The names after those come from racing clocks (ClockDraws), which give
// the same distribution without each name waiting on the one before: a run
// of millions of names is then no longer bound by the latency of memory.
//
// The names given one at a time are kept by their spelling (GivenFullNames:
// nothing to set up, memory in step with the names). Exact draws and the
// clocks number every name of the lists once by its spelling and keep one
// bit per full name the lists can give (FullNameBits): memory fixed by the
// lists, however many names are drawn, unless the run's count is small next
// to that, when only the words with bits set are kept.
//
// A run of --sex any draws from two first-name tables: a plain draw takes
// the line's sex first, as a plain run does, and a full name counts once
// however many tables can give it. Its weight is then the chance a plain
// line gives it: each table's slots for its first name over all the slots
// that table's draws cover, taken with equal chance, times its surname's
// slots. An exact draw or a clock's ring of a name that both tables give
// takes one more random value to say which table gave it, in proportion to
// those chances.
//
// Every way depends on the seed alone, and output for a seed must never
// change: the order of random values, the switch rules and the methods are
// fixed.

#ifndef OSTRELLE_CLI_UNIQUE_UNIQUE_DRAWS_H_
#define OSTRELLE_CLI_UNIQUE_UNIQUE_DRAWS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/name_sex.h"
#include "cli/name_spelling.h"
#include "cli/unique/clock_draws.h"
#include "cli/unique/distinct_names.h"
#include "cli/unique/free_surnames.h"
#include "cli/unique/full_name_bits.h"
#include "cli/unique/given_full_names.h"
#include "cli/unique/weight_tree.h"
#include "core/full_name_draws.h"
#include "core/name_table.h"
#include "core/random_draws.h"

namespace ostrelle {

// Plain draws tried for one name before the run turns to exact draws.
inline constexpr int kPlainDrawsPerName = 32;

// The names drawn one at a time; the clocks give the rest. These are the
// names a run of the Windows program's counts gives, and they stay as they
// always were for every seed.
inline constexpr int64_t kClockDrawsAfter = 32767;

// Views of the run's own copies of the spellings: a name is not copied
// on its way to the output.
struct FullName {
  std::string_view first;  // spelled
  std::string_view last;
  Sex sex = Sex::kMale;  // the table the first name came from, in a run of two
};

// How many different full names two lists can give: different non-empty
// first names times different non-empty surnames, as spelled, counting no
// further than `enough` (0 counts them all).
int64_t CountDistinctFullNames(const NameTable& first_names, const NameTable& last_names,
                               const NameSpelling& spelling, int64_t enough = 0);
// The same for the first names of one table or, for --sex any, of either
// table, a first name spelled alike in both counted once.
int64_t CountDistinctFullNames(const FirstNameTables& first_names, const NameTable& last_names,
                               const NameSpelling& spelling, int64_t enough = 0);

class UniqueNameDraws {
 public:
  // The tables must outlive this object. `expected` names are drawn
  // without the bookkeeping growing.
  UniqueNameDraws(const NameTable& first_names, const NameTable& last_names,
                  const NameSpelling& spelling, int64_t expected);
  // With both tables of `first_names`, each plain draw takes a sex first.
  UniqueNameDraws(const FirstNameTables& first_names, const NameTable& last_names,
                  const NameSpelling& spelling, int64_t expected);
  ~UniqueNameDraws();
  UniqueNameDraws(const UniqueNameDraws&) = delete;
  UniqueNameDraws& operator=(const UniqueNameDraws&) = delete;

  // The next full name, using the process's random source; valid until the
  // next call. REQUIRES: fewer names drawn than CountDistinctFullNames gives.
  const FullName& Next();

  // Whether the run has turned to exact draws, and not yet to the clocks.
  bool drawing_exactly() const;
  // Whether the clocks give the names.
  bool drawing_by_clocks() const;
  // The bytes that keep the full names given by id, the surnames left for
  // exact draws and the clocks; 0 while names are kept by spelling.
  size_t bookkeeping_bytes() const;

 private:
  struct NamesById;

  // The ids of a full name, and the table its first name came from.
  struct NameById {
    int32_t first_id;
    int32_t surname_id;
    Sex sex;
  };

  bool TryPlainDrawBySpelling();
  // Numbers the lists' names and moves the names given so far to by_id_.
  void NumberTheNames();
  void StartExactDraws();
  void StartClockDraws();
  // The next name an exact draw gives, with its surname's spelling on its
  // way to the caches.
  NameById DrawExactly();
  // Sets name_ to the name with those ids.
  void NameWithIds(const NameById& ids);

  // The female table for --sex any, else the run's one table.
  const NameTable& first_names_;
  // The male table for --sex any, else null.
  const NameTable* second_first_names_;
  const NameTable& last_names_;
  NameSpelling spelling_;
  int64_t expected_;
  FullNameDraws plain_draws_;
  std::optional<FullNameDraws> second_plain_draws_;
  std::optional<GivenFullNames> given_by_spelling_;  // while drawing one at a time
  std::unique_ptr<NamesById> by_id_;                 // for exact draws and the clocks
  std::unique_ptr<ClockDraws> clocks_;
  int64_t names_given_ = 0;
  // The name of the exact draw after the last one handed out, drawn when
  // that one was so that its spelling is fetched by the time it is asked
  // for; none once every full name is given.
  std::optional<NameById> exact_ahead_;
  FullName name_;  // the last one drawn
  // The spellings of a name drawn by spelling, when they differ from the
  // list's bytes; they keep their room from name to name.
  std::string first_spelled_;
  std::string last_spelled_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_UNIQUE_DRAWS_H_
