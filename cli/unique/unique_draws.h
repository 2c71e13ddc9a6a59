// Full names drawn without repeats, each in proportion to its weight among
// the full names not yet given: the weight of "first last" is the product of
// the slots that give the first name and the slots that give the surname.
//
// Draws begin as plain draws, which use the random values exactly as a plain
// run does, and a draw that gives an empty name or a name already given is
// drawn again: rejection sampling. That is exact and, while few full names
// are used up, about as fast as a plain run. When one name takes
// kPlainDrawsPerName draws, the lists are nearly used up for this run's
// weights, and the rest of the run is drawn another way. Within a run's
// first kClockDrawsAfter names, the most the Windows program writes, that is
// by exact draws: a first name by its weight times the weight of the
// surnames it has not been given with (a Fenwick tree), then one of those
// surnames by weight, counting the free ones in surname order
// (FreeSurnames). Past them it is by racing clocks (ClockDraws, an
// exponential race with thinning), which give the same chances without each
// name waiting on the one before; a run drawing exactly when it comes to
// that name turns to the clocks there. Either way each name costs little
// whatever is left, so a run always ends, up to the very last full name the
// lists can give.
//
// The names given are kept by spelling while they are few (GivenFullNames:
// nothing to set up, memory in step with the names). A run of more, exact
// draws and the clocks number every name of the lists once by its spelling
// and keep one bit per full name the lists can give (FullNameBits): memory
// fixed by the lists, however many names are drawn, unless the run's count
// is small next to that, when only the words with bits set are kept. Which
// way a name is kept changes no name a seed gives.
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

#include "cli/draws/full_name_ids.h"
#include "cli/draws/name_sex.h"
#include "cli/shaping/name_spelling.h"
#include "cli/shaping/padded_text.h"
#include "cli/threads/thread_team.h"
#include "cli/unique/clocks/clock_draws.h"
#include "cli/unique/exact/free_surnames.h"
#include "cli/unique/exact/weight_tree.h"
#include "cli/unique/make_and_write.h"
#include "cli/unique/names/distinct_names.h"
#include "cli/unique/names/full_name_bits.h"
#include "cli/unique/names/given_full_names.h"
#include "cli/shaping/spellings.h"
#include "core/full_name_draws.h"
#include "core/name_table.h"
#include "core/random_draws.h"

namespace ostrelle {

// Plain draws tried for one name before the run turns to exact draws or the
// clocks.
inline constexpr int kPlainDrawsPerName = 32;

// The names after which a run turns to the clocks instead of exact draws:
// the Windows program's most, whose names stay as they always were.
inline constexpr int64_t kClockDrawsAfter = 32767;

// The most names a run keeps by spelling; a run that expects more, or comes
// to give more, numbers the lists' names instead. Numbering costs a look at
// every name of the lists, which a run of a few thousand names would feel;
// past this many, keeping names by spelling costs more time and memory.
inline constexpr int64_t kFewNames = 65536;

// Views of the run's own copies of the spellings: a name is not copied
// on its way to the output.
struct FullName {
  std::string_view first;  // spelled
  std::string_view last;
  Sex sex = Sex::kMale;  // the table the first name came from, in a run of two
};

// The same for a name by its ids, its spellings to be copied in fixed steps.
struct PaddedFullName {
  PaddedText first;
  PaddedText last;
  Sex sex;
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
  // The names `draws` gives from where it stands; this object owns the
  // sequence from then on. The tables must outlive this object. `expected`
  // names are drawn without the bookkeeping growing.
  UniqueNameDraws(const NameTable& first_names, const NameTable& last_names,
                  const NameSpelling& spelling, int64_t expected, RandomSequence draws);
  // With both tables of `first_names`, each plain draw takes a sex first.
  UniqueNameDraws(const FirstNameTables& first_names, const NameTable& last_names,
                  const NameSpelling& spelling, int64_t expected, RandomSequence draws);
  // For tests and differential checks, which hold each way of keeping the
  // names given to the others: the same draws, with the names kept in
  // `layout` once they are numbered rather than in the one `expected`
  // would choose (none: that one). The program's runs never ask for it;
  // a seed's names are the same either way.
  UniqueNameDraws(const FirstNameTables& first_names, const NameTable& last_names,
                  const NameSpelling& spelling, int64_t expected, RandomSequence draws,
                  std::optional<FullNameBits::Layout> layout);
  ~UniqueNameDraws();
  UniqueNameDraws(const UniqueNameDraws&) = delete;
  UniqueNameDraws& operator=(const UniqueNameDraws&) = delete;

  // The next full name; valid until the next call.
  // REQUIRES: fewer names drawn than CountDistinctFullNames gives.
  const FullName& Next();
  // The same name by its ids, for a run that numbers its names: spelled by
  // Spelled, whose views stay valid as long as this object, a name can be
  // written after later ones are drawn, and on another thread.
  // REQUIRES: numbering_names(), and what Next requires.
  FullNameIds NextIds();
  // The next `count` names: those that many calls of NextIds would give.
  void NextIds(FullNameIds* names, int64_t count);
  // REQUIRES: the ids came from NextIds. Safe to call while NextIds runs.
  FullName Spelled(const FullNameIds& ids) const {
    const PaddedFullName name = SpelledPadded(ids);
    return FullName{name.first, name.last, name.sex};
  }
  PaddedFullName SpelledPadded(const FullNameIds& ids) const {
    return PaddedFullName{first_spellings_->Padded(static_cast<size_t>(ids.first_id)),
                          last_spellings_->Padded(static_cast<size_t>(ids.surname_id)), ids.sex};
  }
  // Asks the processor to fetch what Spelled will read for `ids`.
  void PrefetchSpellings(const FullNameIds& ids) const {
    first_spellings_->Prefetch(static_cast<size_t>(ids.first_id));
    last_spellings_->Prefetch(static_cast<size_t>(ids.surname_id));
  }

  // Whether GivePlainNamesOnTeam may be called: the names are numbered,
  // none is handed out yet, and the names given are kept in the dense
  // layout, whose words a team's members can own apart.
  bool can_try_plain_draws_on_team() const;
  // Hands out the names plain draws give, the names NextIds would, with the
  // lines tried on `team` a window at a time and each window's names
  // handed to `out` (see PlainTries::names), until `wanted` names are out
  // or plain draws stop, when NextIds goes on with the names after them.
  // Returns the names handed out; fewer when out.write said to stop.
  // REQUIRES: can_try_plain_draws_on_team(), and what Next requires of the
  // `wanted` names. NextIds is called after only once plain draws stopped.
  int64_t GivePlainNamesOnTeam(ThreadTeam& team, int64_t wanted, const MakeAndWrite& out);
  // Whether the plain draws have stopped: one name took kPlainDrawsPerName
  // tries, every one rejected, and the names after the ones they gave are
  // drawn exactly or by the clocks.
  bool plain_draws_stopped() const { return plain_draws_stopped_; }

  // Whether GiveClockNamesOnTeam may be called: the next name is the
  // clocks' (the plain draws stopped and every name they gave is handed
  // out, and the run is past its exact draws), and the names given are
  // kept in the dense layout.
  bool can_give_clock_names_on_team() const;
  // Hands out the next `wanted` names, the names NextIds would, the clocks
  // run on `team` and each band's names made on its members, a share each
  // in order (out.make, with the names handed out before a share's
  // first), then written (out.write, with the band's names).
  // Returns the names handed out; fewer when out.write said to stop.
  // REQUIRES: can_give_clock_names_on_team(), what Next requires of the
  // `wanted` names, and RunClocksOn the same team or none yet, or the
  // clocks not yet started.
  int64_t GiveClockNamesOnTeam(ThreadTeam& team, int64_t wanted, const MakeAndWrite& out);

  // Runs the clocks, once they start, on `team`, which must outlive this
  // object; null: on the calling thread. The names are the same.
  void RunClocksOn(ThreadTeam* team) { clock_team_ = team; }

  // Whether the run has turned to exact draws, and not to the clocks.
  bool drawing_exactly() const;
  // Whether the clocks give the names.
  bool drawing_by_clocks() const { return clocks_ != nullptr; }
  // Whether the names given are kept by their ids (FullNameBits).
  bool numbering_names() const { return by_id_ != nullptr; }
  // The bytes that keep the full names given by id, the surnames left for
  // exact draws and the clocks; 0 while names are kept by spelling.
  size_t bookkeeping_bytes() const;
  // The most memory the draws may still take, up to their `expected`
  // names, with the clocks run on a team of `members`: for a run that
  // takes it before its first name is written. For a run that keeps its
  // names by spelling, its few names' memory comes as they are given: 0.
  size_t most_bytes_to_come(int members) const;

 private:
  struct NamesById;

  // Plain draws by id are tried a batch at a time, with the next batch
  // drawn before: the memory reads of a batch's lines, each of which would
  // stall a try, are fetched while the batch before it is tried. Trying a
  // batch in one loop, with nothing that branches on whether a name was
  // new, lets the processor overlap the tries too.
  static constexpr int32_t kBatchLines = 128;
  static constexpr int32_t kLineRing = 2 * kBatchLines;

  bool TryPlainDrawBySpelling();
  // Sets `ids` to the next name a plain draw by id gives; false once the
  // run turns to exact draws or the clocks.
  bool NextPlainDrawById(FullNameIds& ids);
  void TryBatchOfLines();
  void DrawBatchOfLines();
  // Before the first line drawn by id: where the lines' values begin.
  void StartDrawingLines();
  // Numbers the lists' names and moves the names given so far to by_id_.
  void NumberTheNames();
  // Sets random_ to where the first line drawn ahead and not tried takes
  // its values: what comes after plain draws takes them.
  void ReturnUntriedLines();
  void StartExactDraws();
  void StartClockDraws();
  // The next name once plain draws have stopped.
  FullNameIds IdsAfterPlainDraws();
  FullNameIds IdsRung();
  // The next name an exact draw gives, with its surname's spelling on its
  // way to the caches.
  FullNameIds DrawExactly();

  // The female table for --sex any, else the run's one table.
  const NameTable& first_names_;
  // The male table for --sex any, else null.
  const NameTable* second_first_names_;
  const NameTable& last_names_;
  NameSpelling spelling_;
  int64_t expected_;
  // The run's random values, in the order the names take them; declared
  // before the plain draws, which take theirs from it.
  RandomSequence random_;
  std::optional<FullNameBits::Layout> layout_for_checks_;
  FullNameDraws plain_draws_;
  std::optional<FullNameDraws> second_plain_draws_;
  std::optional<GivenFullNames> given_by_spelling_;  // while the names are few
  std::unique_ptr<NamesById> by_id_;                 // after that
  ThreadTeam* clock_team_ = nullptr;
  std::unique_ptr<ClockDraws> clocks_;
  // Names handed out, with the one being drawn.
  int64_t names_given_ = 0;
  bool plain_draws_stopped_ = false;
  // Line n of those drawn ahead is lines_[n % kLineRing]; the lines from
  // lines_tried_ up to lines_drawn_ are drawn and not yet tried.
  FullNameIds lines_[kLineRing];
  std::optional<PlainLineIds> line_ids_;  // once the names are numbered
  // The sequence where line 0 takes its first value: exact draws take
  // the values of lines drawn and never tried, as if they never were.
  RandomSequence lines_start_{0.0f};
  int64_t lines_tried_ = 0;
  int64_t lines_drawn_ = 0;
  // Tries since the last that gave a name.
  int32_t plain_misses_ = 0;
  // The names the tried lines gave, handed out from next_given_.
  FullNameIds given_ahead_[kBatchLines];
  int32_t given_ahead_count_ = 0;
  int32_t next_given_ = 0;
  // The name of the exact draw after the last one handed out, drawn when
  // that one was so that its spelling is fetched by the time it is asked
  // for; none once every full name is given.
  std::optional<FullNameIds> exact_ahead_;
  // The spellings of the names by id, once they are numbered.
  const Spellings* first_spellings_ = nullptr;
  const Spellings* last_spellings_ = nullptr;
  FullName name_;  // the last one drawn
  // The spellings of a name drawn by spelling, when they differ from the
  // list's bytes; they keep their room from name to name.
  std::string first_spelled_;
  std::string last_spelled_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_UNIQUE_UNIQUE_DRAWS_H_
