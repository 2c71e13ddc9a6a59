// One reference path for --unique, and every speed-up held to it. A run on
// one thread whose names are numbered from the first and kept in the dense
// layout (plain tries, exact draws, the clocks, one after another) defines
// the names a seed gives. Keeping names by spelling while they are few, the
// sparse layout, plain tries and clocks on a team, names in blocks, and
// the writer's own choice among them all must give those names, every one
// and in order: for fixed seeds and seeds drawn from a fixed meta-seed, so
// that a failure replays; for --sex male, female and any; and for counts on
// both sides of each point where a run changes its way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cli/draws/name_sex.h"
#include "cli/shaping/name_spelling.h"
#include "cli/shaping/output_formats.h"
#include "cli/threads/thread_team.h"
#include "cli/unique/make_and_write.h"
#include "cli/unique/unique_draws.h"
#include "cli/unique/unique_names_writer.h"
#include "core/growing_buffer.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

using ListLines = std::vector<std::pair<std::string, int>>;

// The writer's count from which a run with threads to spare uses them.
constexpr int64_t kTeamRunNames = 131072;
// What the reference run expects: more than kFewNames, so that it numbers
// its names from the first.
constexpr int64_t kNumberedFromTheFirst = kFewNames + 1;
// What a run expects that keeps its names by spelling until it has given
// kFewNames of them.
constexpr int64_t kBySpellingWhileFew = 1;

// The seeds every case draws with, besides those drawn from kMetaSeed.
constexpr float kFixedSeeds[] = {1.0f, 45296.789f, 86399.992f};
constexpr uint32_t kMetaSeed = 20270103;

// The lists of a case: the first names of each sex and the surnames.
struct Lists {
  const char* what;
  const NameTable* male;
  const NameTable* female;
  const NameTable* surnames;
};

const char* SexName(SexChoice sex) {
  return sex == SexChoice::kMale ? "male" : sex == SexChoice::kFemale ? "female" : "any";
}

const char* CaseName(NameCase name_case) {
  return name_case == NameCase::kAsIs ? "as-is" : name_case == NameCase::kTitle ? "title" : "upper";
}

// One run's settings, all that is needed to replay it.
struct RunSettings {
  const Lists* lists;
  SexChoice sex;
  float seed;
  NameCase name_case;
  OutputFormat format;
  int team_members;  // for the ways that use a team

  FirstNameTables first_names() const {
    switch (sex) {
      case SexChoice::kMale:
        return FirstNameTables{nullptr, lists->male};
      case SexChoice::kFemale:
        return FirstNameTables{lists->female, nullptr};
      case SexChoice::kAny:
        break;
    }
    return FirstNameTables{lists->female, lists->male};
  }
  NameSpelling spelling() const {
    return SpellingFor(name_case, format, TextEncoding::kWindows1252);
  }
  int64_t limit() const {
    return CountDistinctFullNames(first_names(), *lists->surnames, spelling());
  }
  std::string Described(int64_t count) const {
    char seed_text[32];
    std::snprintf(seed_text, sizeof seed_text, "%.9g", static_cast<double>(seed));
    return std::string(lists->what) + ", seed " + seed_text + ", count " + std::to_string(count) +
           ", --sex " + SexName(sex) + ", " + CaseName(name_case) +
           (format == OutputFormat::kJson ? ", json" : ", csv") + ", " +
           std::to_string(team_members) + " team members";
  }
};

// The runs of a case: each of its fixed seeds and each drawn one, with
// every sex; the spelling and the team drawn for each.
class Runs {
 public:
  Runs(int fixed_seeds, int drawn_seeds) : fixed_seeds_(fixed_seeds), drawn_seeds_(drawn_seeds) {}

  std::vector<RunSettings> Of(const Lists& lists) {
    std::vector<float> seeds(std::begin(kFixedSeeds), std::begin(kFixedSeeds) + fixed_seeds_);
    // Seeds as the program takes them: seconds since midnight, to the millisecond.
    for (int i = 0; i < drawn_seeds_; ++i) {
      seeds.push_back(static_cast<float>(static_cast<double>(Below(86400000)) / 1000.0));
    }
    std::vector<RunSettings> runs;
    for (const float seed : seeds) {
      for (const SexChoice sex : {SexChoice::kMale, SexChoice::kFemale, SexChoice::kAny}) {
        const NameCase cases[] = {NameCase::kAsIs, NameCase::kTitle, NameCase::kUpper};
        const int members[] = {2, 3, 5, 8};
        runs.push_back({&lists, sex, seed, cases[Below(3)],
                        Below(2) == 0 ? OutputFormat::kCsv : OutputFormat::kJson,
                        members[Below(4)]});
      }
    }
    return runs;
  }
  // A count from 1 to `limit`.
  int64_t CountUpTo(int64_t limit) { return 1 + static_cast<int64_t>(Below(limit)); }

 private:
  // Taken from the generator's bits alone, the same with every library.
  uint64_t Below(uint64_t bound) { return meta_() % bound; }

  int fixed_seeds_;
  int drawn_seeds_;
  std::mt19937_64 meta_{kMetaSeed};
};

struct GivenName {
  std::string first;
  std::string last;
  Sex sex;
  bool operator==(const GivenName& other) const {
    return first == other.first && last == other.last && sex == other.sex;
  }
};
using GivenNames = std::vector<GivenName>;

GivenName GivenOf(const FullName& name) {
  return GivenName{std::string(name.first), std::string(name.last), name.sex};
}

std::string Shown(const GivenName& name) {
  return name.first + " " + name.last + " (" + SexText(name.sex) + ")";
}

// The reference names of a run, and how far plain draws gave them.
struct Reference {
  GivenNames names;
  int64_t plain_names;  // the names before the first drawn another way
};

Reference ReferenceNames(const RunSettings& run, int64_t count) {
  UniqueNameDraws draws(run.first_names(), *run.lists->surnames, run.spelling(),
                        kNumberedFromTheFirst, RandomSequence(run.seed),
                        FullNameBits::Layout::kDense);
  Reference reference{{}, count};
  reference.names.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    reference.names.push_back(GivenOf(draws.Next()));
    if (reference.plain_names == count && (draws.drawing_exactly() || draws.drawing_by_clocks())) {
      reference.plain_names = i;
    }
  }
  return reference;
}

// Fails, saying where, unless `got` is the first `count` reference names.
void ExpectTheReferenceNames(const char* way, const RunSettings& run, int64_t count,
                             const GivenNames& got, const Reference& reference) {
  ASSERT_LE(count, static_cast<int64_t>(reference.names.size()));
  const size_t compared = std::min(got.size(), static_cast<size_t>(count));
  for (size_t i = 0; i < compared; ++i) {
    if (!(got[i] == reference.names[i])) {
      ADD_FAILURE() << way << " parts from the reference path at name " << i << ": "
                    << Shown(got[i]) << ", where the reference has " << Shown(reference.names[i])
                    << "\n  " << run.Described(count);
      return;
    }
  }
  EXPECT_EQ(static_cast<int64_t>(got.size()), count)
      << way << " gave another count of names\n  " << run.Described(count);
}

// The count of a run to its end: all the names the lists can give, or
// `most` of them when that is fewer (0: no fewer).
int64_t LongestCount(const RunSettings& run, int64_t most) {
  const int64_t limit = run.limit();
  return most > 0 ? std::min(limit, most) : limit;
}

// The counts a way's runs are held to the reference at: `counts`, which
// name both sides of each point where a run of one count may go another
// way than one of the next, and one drawn at random; none past `longest`.
std::vector<int64_t> CountsOf(std::initializer_list<int64_t> counts, int64_t longest, Runs& runs) {
  std::vector<int64_t> kept(counts);
  kept.push_back(runs.CountUpTo(longest));
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [longest](int64_t count) { return count < 1 || count > longest; }),
             kept.end());
  return kept;
}

// The names of one thread that keeps its names as `expected` and `layout` say.
GivenNames NamesOnOneThread(const RunSettings& run, int64_t count, int64_t expected,
                            std::optional<FullNameBits::Layout> layout) {
  UniqueNameDraws draws(run.first_names(), *run.lists->surnames, run.spelling(), expected,
                        RandomSequence(run.seed), layout);
  GivenNames names;
  names.reserve(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) names.push_back(GivenOf(draws.Next()));
  return names;
}

// The ways of one thread whose names do not hang on the count: each run
// once to the end, and held to the reference all the way.
struct KeptWay {
  const char* what;
  int64_t expected;
  FullNameBits::Layout layout;
};
constexpr KeptWay kKeptWays[] = {
    {"keeping names by spelling while few, then dense", kBySpellingWhileFew,
     FullNameBits::Layout::kDense},
    {"keeping names by spelling while few, then sparse", kBySpellingWhileFew,
     FullNameBits::Layout::kSparse},
    {"numbering names from the first, sparse", kNumberedFromTheFirst,
     FullNameBits::Layout::kSparse},
};

// Every way on one thread: those of kKeptWays to the longest count, and the
// way a run of each count keeps its names by itself.
void ExpectOneThreadWaysGiveTheReferenceNames(const Lists& lists, int64_t most, Runs& runs) {
  for (const RunSettings& run : runs.Of(lists)) {
    const int64_t longest = LongestCount(run, most);
    const Reference reference = ReferenceNames(run, longest);
    for (const KeptWay& way : kKeptWays) {
      ExpectTheReferenceNames(way.what, run, longest,
                              NamesOnOneThread(run, longest, way.expected, way.layout), reference);
    }
    // Names kept by spelling up to kFewNames names, by id past them.
    const int64_t limit = run.limit();
    for (const int64_t count :
         CountsOf({1, 2, kFewNames - 1, kFewNames, kFewNames + 1, limit - 1, limit, longest},
                  longest, runs)) {
      ExpectTheReferenceNames("keeping names as the count chooses", run, count,
                              NamesOnOneThread(run, count, count, std::nullopt), reference);
    }
  }
}

// The names of a team's ways, gathered as a writer takes them: each
// member's share in turn, which must start where the shares before it end,
// as json's separators and the progress shown rely on.
class NamesFromTeam {
 public:
  explicit NamesFromTeam(const ThreadTeam& team) : shares_(static_cast<size_t>(team.size())) {}

  const MakeAndWrite out{
      [this](int member, const FullNameIds* names, int64_t count, int64_t names_before) {
        Share& share = shares_[static_cast<size_t>(member)];
        share.names_before = names_before;
        share.names.assign(names, names + count);
      },
      [this](int64_t names) { return Write(names); }};
  std::vector<FullNameIds> ids;

 private:
  struct Share {
    int64_t names_before = 0;
    std::vector<FullNameIds> names;
  };

  bool Write(int64_t names) {
    const size_t before = ids.size();
    for (Share& share : shares_) {
      if (!share.names.empty()) {
        EXPECT_EQ(share.names_before, static_cast<int64_t>(ids.size()));
      }
      ids.insert(ids.end(), share.names.begin(), share.names.end());
      share.names.clear();
    }
    EXPECT_EQ(static_cast<int64_t>(ids.size() - before), names);
    return true;
  }

  std::vector<Share> shares_;
};

GivenNames SpelledNames(const UniqueNameDraws& draws, const std::vector<FullNameIds>& ids) {
  GivenNames names;
  names.reserve(ids.size());
  for (const FullNameIds& name : ids) names.push_back(GivenOf(draws.Spelled(name)));
  return names;
}

// Plain tries on a team, then exact draws on the calling thread, then the
// clocks on the team with each band's names made on its members.
GivenNames NamesOfTeamTriesAndClocks(const RunSettings& run, int64_t count) {
  SCOPED_TRACE(run.Described(count));
  ThreadTeam team(run.team_members);
  UniqueNameDraws draws(run.first_names(), *run.lists->surnames, run.spelling(),
                        kNumberedFromTheFirst, RandomSequence(run.seed),
                        FullNameBits::Layout::kDense);
  NamesFromTeam from_team(team);
  if (!draws.can_try_plain_draws_on_team()) {
    ADD_FAILURE() << "the team cannot try the plain draws";
    return {};
  }
  int64_t given = draws.GivePlainNamesOnTeam(team, count, from_team.out);
  while (given < count) {
    if (draws.can_give_clock_names_on_team()) {
      given += draws.GiveClockNamesOnTeam(team, count - given, from_team.out);
    } else {
      from_team.ids.push_back(draws.NextIds());
      ++given;
    }
  }
  return SpelledNames(draws, from_team.ids);
}

// The clocks on a team, the names handed out one by one on the calling
// thread; `in_blocks`, handed out by their ids a block at a time, as a long
// run the team cannot share its table with takes them.
GivenNames NamesOfClocksOnTeam(const RunSettings& run, int64_t count, FullNameBits::Layout layout,
                               bool in_blocks) {
  ThreadTeam team(run.team_members);
  UniqueNameDraws draws(run.first_names(), *run.lists->surnames, run.spelling(),
                        kNumberedFromTheFirst, RandomSequence(run.seed), layout);
  draws.RunClocksOn(&team);
  if (!in_blocks) {
    GivenNames names;
    for (int64_t i = 0; i < count; ++i) names.push_back(GivenOf(draws.Next()));
    return names;
  }
  std::vector<FullNameIds> ids(static_cast<size_t>(count));
  // Blocks of uneven sizes, single names among them.
  for (int64_t given = 0, size = 1; given < count; size = size * 7 % 5000 + 1) {
    const int64_t now = std::min(size, count - given);
    draws.NextIds(ids.data() + given, now);
    given += now;
  }
  return SpelledNames(draws, ids);
}

// The ways of a team: its plain tries and clocks for every count across
// the switches, and its clocks, names handed out one by one or in blocks,
// to the longest count.
void ExpectTeamWaysGiveTheReferenceNames(const Lists& lists, int64_t most, Runs& runs) {
  for (const RunSettings& run : runs.Of(lists)) {
    const int64_t longest = LongestCount(run, most);
    const Reference reference = ReferenceNames(run, longest);
    // The team stops where plain draws give out, or at the count; exact
    // draws hand over to the clocks after kClockDrawsAfter names.
    const int64_t plain = reference.plain_names;
    const int64_t limit = run.limit();
    for (const int64_t count :
         CountsOf({1, 2, plain, plain + 1, plain + 2, kClockDrawsAfter - 1, kClockDrawsAfter,
                   kClockDrawsAfter + 1, limit - 1, limit, longest},
                  longest, runs)) {
      ExpectTheReferenceNames("plain tries and clocks on a team", run, count,
                              NamesOfTeamTriesAndClocks(run, count), reference);
    }
    for (const FullNameBits::Layout layout :
         {FullNameBits::Layout::kDense, FullNameBits::Layout::kSparse}) {
      const bool dense = layout == FullNameBits::Layout::kDense;
      ExpectTheReferenceNames(
          dense ? "the clocks on a team, dense" : "the clocks on a team, sparse", run, longest,
          NamesOfClocksOnTeam(run, longest, layout, false), reference);
      ExpectTheReferenceNames(dense ? "the clocks on a team, in blocks, dense"
                                    : "the clocks on a team, in blocks, sparse",
                              run, longest, NamesOfClocksOnTeam(run, longest, layout, true),
                              reference);
    }
  }
}

// The records of the first `count` reference names, as the writer writes them.
std::string ReferenceRecords(const RunSettings& run, int64_t count, const Reference& reference) {
  const bool sex_field = run.sex == SexChoice::kAny;
  GrowingBuffer records;
  NameRecordWriter writer(records, run.format, LineEnd::kCrLf, sex_field);
  writer.Begin();
  for (int64_t i = 0; i < count; ++i) {
    const GivenName& name = reference.names[static_cast<size_t>(i)];
    if (sex_field) {
      writer.WriteWithSex(name.first, name.last, name.sex);
    } else {
      writer.Write(name.first, name.last);
    }
  }
  writer.End();
  return std::string(records.bytes());
}

// Line `line` of `text`, without its CR LF; empty past the last.
std::string LineOf(const std::string& text, size_t line) {
  size_t begin = 0;
  for (size_t i = 0; i < line && begin != std::string::npos; ++i) {
    begin = text.find("\r\n", begin);
    if (begin != std::string::npos) begin += 2;
  }
  if (begin == std::string::npos || begin >= text.size()) return std::string();
  return text.substr(begin, text.find("\r\n", begin) - begin);
}

// Fails, naming the first record that differs, unless the writer's bytes
// are the reference records.
void ExpectTheReferenceRecords(const char* way, const RunSettings& run, int64_t count,
                               const std::string& written, const std::string& expected) {
  if (written == expected) return;
  const size_t at = static_cast<size_t>(
      std::mismatch(written.begin(), written.begin() + std::min(written.size(), expected.size()),
                    expected.begin())
          .first -
      written.begin());
  const auto line = static_cast<size_t>(std::count(written.begin(), written.begin() + at, '\n'));
  // Records start after csv's header and json's bracket.
  ADD_FAILURE() << way << " parts from the reference path at record " << line << " (name "
                << static_cast<int64_t>(line) - 1 << "): \"" << LineOf(written, line)
                << "\", where the reference has \"" << LineOf(expected, line) << "\"\n  "
                << run.Described(count);
}

std::string WrittenNames(const RunSettings& run, int64_t count, int threads) {
  UniqueRun unique;
  unique.count = count;
  unique.style.name_case = run.name_case;
  unique.style.format = run.format;
  unique.threads = threads;
  unique.draws = RandomSequence(run.seed);
  MemoryOutputFile file;
  const WriteReport report =
      WriteUniqueNamesTo(file, unique, run.first_names(), *run.lists->surnames, nullptr);
  EXPECT_TRUE(report.complete) << run.Described(count);
  return file.bytes();
}

// The writer as a run of the program uses it, with threads to spare: its
// own choice of every way, for counts on both sides of the team's shortest
// run.
void ExpectTheWriterWritesTheReferenceNames(const Lists& lists, int64_t most, Runs& runs) {
  for (const RunSettings& run : runs.Of(lists)) {
    const int64_t longest = LongestCount(run, most);
    const Reference reference = ReferenceNames(run, longest);
    // A run of fewer than kTeamRunNames names is the writer's on one thread.
    for (const int64_t count :
         CountsOf({1, longest, kFewNames + 1, kTeamRunNames - 1, kTeamRunNames}, longest, runs)) {
      ExpectTheReferenceRecords("the writer with threads to spare", run, count,
                                WrittenNames(run, count, run.team_members),
                                ReferenceRecords(run, count, reference));
    }
  }
}

// `count` names of weights spread by `spread`, after a name of weight
// `heavy` when that is not 0, and a blank name so that some lines give
// none; every third name of `shared_stem` instead, so that a table made
// with another stem shares those with one made with it.
NameTable SpreadNames(const std::string& stem, int count, int spread,
                      const std::string& shared_stem = "", int heavy = 0) {
  ListLines lines;
  if (heavy > 0) lines.push_back({"HEAVY", heavy});
  for (int i = 0; i < count; ++i) {
    const std::string& name_stem = i % 3 == 0 && !shared_stem.empty() ? shared_stem : stem;
    lines.push_back({name_stem + std::to_string(i), 1 + (i * 37) % spread});
  }
  lines.push_back({"", 3 * spread});
  return TableOf(lines);
}

// Lists a run gives every name of, through exact draws to the last: tiny
// ones, and small ones with names that are one name in some spellings and
// two in others.
class SmallLists {
 public:
  std::vector<Lists> All() const {
    return {{"three by three", &three_male_, &three_female_, &three_surnames_},
            {"small lists", &male_, &female_, &surnames_}};
  }

 private:
  NameTable three_male_ = TableOf({{"JAMES", 3318}, {"JOHN", 3271}, {"ROBERT", 3143}});
  NameTable three_female_ = TableOf({{"MARY", 2629}, {"JOHN", 2}, {"LINDA", 1035}});
  NameTable three_surnames_ = TableOf({{"SMITH", 1006}, {"JOHNSON", 810}, {"WILLIAMS", 699}});
  NameTable male_ = TableOf({{"ANN", 4000}, {"", 30}, {"bob", 2}, {"BOB", 5}, {"CY", 3},
                             {"ANN", 3}, {"JOS\xC9", 1}, {"MCKAY", 60}, {"DEE", 17}});
  NameTable female_ = TableOf({{"ANN", 50}, {"Jo", 9}, {"JO", 1}, {"EDD\xC9", 2}, {"CY", 700}});
  NameTable surnames_ = SpreadNames("S", 60, 23);
};

// Lists of more full names than kFewNames, each going its own way after
// plain draws: one whose heaviest first name is nearly every line, where
// plain draws give out early and exact draws lead to the clocks; one of
// uneven weights, where they give out past kClockDrawsAfter names and the
// clocks follow at once; and one of even weights, where they last long.
// The first and last give more names than the team's shortest run.
class LongLists {
 public:
  std::vector<Lists> All() const {
    return {{"skewed long lists", &skewed_male_, &skewed_female_, &skewed_surnames_},
            {"uneven long lists", &uneven_male_, &uneven_female_, &uneven_surnames_},
            {"even long lists", &even_male_, &even_female_, &even_surnames_}};
  }

 private:
  NameTable skewed_male_ = SpreadNames("M", 420, 1, "", 40000);
  NameTable skewed_female_ = SpreadNames("F", 360, 1, "M", 30000);
  NameTable skewed_surnames_ = SpreadNames("S", 400, 5);
  NameTable uneven_male_ = SpreadNames("M", 300, 50);
  NameTable uneven_female_ = SpreadNames("F", 280, 41, "M");
  NameTable uneven_surnames_ = SpreadNames("S", 300, 47);
  NameTable even_male_ = SpreadNames("M", 500, 2);
  NameTable even_female_ = SpreadNames("F", 450, 3, "M");
  NameTable even_surnames_ = SpreadNames("S", 380, 3);
};

// The longest runs of the long lists on one thread and on a team, past the
// point where names stop being kept by spelling; and of the writer, past
// the team's shortest run.
constexpr int64_t kLongRunNames = kFewNames + 2000;
constexpr int64_t kLongWriterRunNames = kTeamRunNames + 2000;

TEST(ReferencePathTest, SmallListsToTheirLastNameOnOneThread) {
  const SmallLists lists;
  Runs runs(/*fixed_seeds=*/3, /*drawn_seeds=*/4);
  for (const Lists& each : lists.All()) ExpectOneThreadWaysGiveTheReferenceNames(each, 0, runs);
}

TEST(ReferencePathTest, LongListsAcrossEverySwitchOnOneThread) {
  const LongLists lists;
  Runs runs(/*fixed_seeds=*/1, /*drawn_seeds=*/1);
  for (const Lists& each : lists.All()) {
    ExpectOneThreadWaysGiveTheReferenceNames(each, kLongRunNames, runs);
  }
}

TEST(ReferencePathTeamTest, SmallListsToTheirLastNameOnATeam) {
  const SmallLists lists;
  Runs runs(/*fixed_seeds=*/3, /*drawn_seeds=*/4);
  for (const Lists& each : lists.All()) ExpectTeamWaysGiveTheReferenceNames(each, 0, runs);
}

TEST(ReferencePathTeamTest, LongListsAcrossEverySwitchOnATeam) {
  const LongLists lists;
  Runs runs(/*fixed_seeds=*/1, /*drawn_seeds=*/1);
  for (const Lists& each : lists.All()) {
    ExpectTeamWaysGiveTheReferenceNames(each, kLongRunNames, runs);
  }
}

TEST(ReferencePathTeamTest, TheWriterWritesTheReferenceNames) {
  const SmallLists small_lists;
  const LongLists long_lists;
  Runs runs(/*fixed_seeds=*/1, /*drawn_seeds=*/1);
  for (const Lists& each : small_lists.All()) ExpectTheWriterWritesTheReferenceNames(each, 0, runs);
  for (const Lists& each : long_lists.All()) {
    ExpectTheWriterWritesTheReferenceNames(each, kLongWriterRunNames, runs);
  }
}

// The census lists where they lie, with the lists that pair them with a
// few names: runs of the census lists whose plain draws last, and runs to
// the last name of the others, through exact draws and the clocks.
class ReferencePathCensusLists : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = CensusFolder();
    if (folder.empty()) {
      GTEST_SKIP() << "the census lists are not at " << OSTRELLE_CENSUS_DIR
                   << "; skipping the runs of the reference path on them";
    }
    male_ = LoadNameTable(folder + "/dist.male.first", kFirstNameCapacity);
    female_ = LoadNameTable(folder + "/dist.female.first", kFemaleFirstNameCapacity);
    last_ = LoadNameTable(folder + "/dist.all.last", kLastNameCapacity);
    ASSERT_TRUE(male_.opened && female_.opened && last_.opened);
  }

  std::vector<Lists> All() const {
    return {{"the census lists", &male_.table, &female_.table, &last_.table},
            {"census first names, three surnames", &male_.table, &female_.table, &three_surnames_},
            {"two first names, census surnames", &two_male_, &two_female_, &last_.table}};
  }

  NameListLoad male_;
  NameListLoad female_;
  NameListLoad last_;
  NameTable three_surnames_ = TableOf({{"SMITH", 9000}, {"DOE", 20}, {"ROE", 1}});
  NameTable two_male_ = TableOf({{"ANN", 50}, {"BOB", 1}});
  NameTable two_female_ = TableOf({{"ANN", 50}, {"JO", 1}});
};

class ReferencePathCensusTest : public ReferencePathCensusLists {};
class ReferencePathTeamCensusTest : public ReferencePathCensusLists {};

TEST_F(ReferencePathCensusTest, OnOneThread) {
  Runs runs(/*fixed_seeds=*/0, /*drawn_seeds=*/1);
  for (const Lists& each : All()) {
    ExpectOneThreadWaysGiveTheReferenceNames(each, kLongRunNames, runs);
  }
}

TEST_F(ReferencePathTeamCensusTest, OnATeam) {
  Runs runs(/*fixed_seeds=*/0, /*drawn_seeds=*/1);
  for (const Lists& each : All()) ExpectTeamWaysGiveTheReferenceNames(each, kLongRunNames, runs);
}

TEST_F(ReferencePathTeamCensusTest, TheWriterWritesTheReferenceNames) {
  Runs runs(/*fixed_seeds=*/0, /*drawn_seeds=*/1);
  for (const Lists& each : All()) {
    ExpectTheWriterWritesTheReferenceNames(each, kLongWriterRunNames, runs);
  }
}

}  // namespace
}  // namespace ostrelle
