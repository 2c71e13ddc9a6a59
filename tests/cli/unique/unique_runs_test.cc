// --unique runs as a whole: a long one gives its names on a team of
// threads, or draws them on one and writes them on a second, which must
// change no byte and lose no failure.

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cli/app/name_generation.h"
#include "cli/shaping/name_spelling.h"
#include "cli/shaping/run_progress.h"
#include "cli/shaping/text_sink.h"
#include "cli/unique/unique_draws.h"
#include "core/random_draws.h"
#include "tests/first_difference.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// The count from which a run gives its names on a team, when it may.
constexpr int64_t kTeamRunNames = 131072;

// `count` names of uneven weights, so that plain draws stop early and
// the clocks draw the rest of a long run.
NameTable Names(const std::string& stem, int count) {
  std::vector<std::pair<std::string, int>> names;
  for (int i = 0; i < count; ++i) names.push_back({stem + std::to_string(i), 1 + (i * 37) % 50});
  return TableOf(names);
}

class UniqueRunsTest : public ::testing::Test {
 protected:
  // 400 × 500: 200,000 different full names of each first-name list.
  const NameTable surnames_ = Names("SURNAME", 400);
  const NameTable male_ = Names("MALE", 500);
  const NameTable female_ = Names("FEMALE", 500);

  FirstNameTables FirstNames(bool either_sex) const {
    return either_sex ? FirstNameTables{&female_, &male_} : FirstNameTables{nullptr, &male_};
  }

  WriteReport Run(int64_t count, NameStyle style, bool either_sex, int threads,
                  MemoryOutputFile& file, RunProgress* progress = nullptr) const {
    style.unique = true;
    style.threads = threads;
    return WriteStyledNamesTo(file, count, RandomSequence(3.0f), style, FirstNames(either_sex),
                              surnames_, progress);
  }
};

TEST_F(UniqueRunsTest, TheSameBytesOnOneThreadAndOnMore) {
  struct Case {
    int64_t count;
    OutputFormat format;
    NameCase name_case;
    bool either_sex;
  };
  const Case cases[] = {
      {kTeamRunNames, OutputFormat::kTxt, NameCase::kAsIs, false},
      {200000, OutputFormat::kCsv, NameCase::kTitle, false},  // every full name
      {150001, OutputFormat::kJson, NameCase::kAsIs, true},
      {400000, OutputFormat::kCsv, NameCase::kUpper, true},  // every full name of either
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.either_sex ? " of either sex" : ""));
    NameStyle style;
    style.writing.format = c.format;
    style.writing.name_case = c.name_case;
    MemoryOutputFile one_thread;
    ASSERT_TRUE(Run(c.count, style, c.either_sex, 1, one_thread).complete);
    // A line for each record, and csv's header or json's two brackets.
    const size_t framing = c.format == OutputFormat::kCsv    ? 1
                           : c.format == OutputFormat::kJson ? 2
                                                             : 0;
    const size_t lines = static_cast<size_t>(c.count) + framing;
    // Every line differs: every record is a full name of its own.
    size_t line_ends = 0;
    std::set<std::string> different_lines;
    for (size_t start = 0, end; (end = one_thread.bytes().find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      ++line_ends;
      different_lines.insert(one_thread.bytes().substr(start, end - start));
    }
    EXPECT_EQ(line_ends, lines);
    EXPECT_EQ(different_lines.size(), lines);
    for (const int threads : {2, 3, 7}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      MemoryOutputFile more_threads;
      ASSERT_TRUE(Run(c.count, style, c.either_sex, threads, more_threads).complete);
      EXPECT_PRED_FORMAT2(SameLines, more_threads.bytes(), one_thread.bytes());
    }
  }
}

// Progress is told by the thread that writes, so the clock it reads shows
// which one that is: the calling thread, whether a team made the records
// or, as for a long run whose names are too few for a table of every full
// name, the calling thread drew and spelled them itself.
TEST_F(UniqueRunsTest, ProgressIsToldByTheThreadThatWrites) {
  // 8,200 × 8,200 full names: a bit for each would take more memory than
  // kTeamRunNames names kept apart.
  const NameTable many_surnames = Names("SURNAME", 8200);
  const NameTable many_first_names = Names("MALE", 8200);
  struct Case {
    int64_t count;
    int threads;
    bool many_names;
    bool written_elsewhere;
  };
  for (const Case& c : {Case{kTeamRunNames, 2, false, false},
                        Case{kTeamRunNames, 2, true, false},
                        Case{kTeamRunNames - 1, 2, true, false},
                        Case{kTeamRunNames, 1, true, false}}) {
    SCOPED_TRACE(std::to_string(c.count) + " names, " + std::to_string(c.threads) + " threads" +
                 (c.many_names ? ", many full names" : ""));
    std::mutex guard;
    std::set<std::thread::id> clock_readers;
    uint32_t now = 0;
    StringSink shown;
    RunProgress progress(shown, c.count, [&] {
      std::lock_guard<std::mutex> lock(guard);
      clock_readers.insert(std::this_thread::get_id());
      return now += 600;
    });
    MemoryOutputFile file;
    NameStyle style;
    style.unique = true;
    style.threads = c.threads;
    const WriteReport report =
        c.many_names
            ? WriteStyledNamesTo(file, c.count, RandomSequence(3.0f), style, many_first_names,
                                 many_surnames, &progress)
            : Run(c.count, style, false, c.threads, file, &progress);
    ASSERT_TRUE(report.complete);
    EXPECT_EQ(clock_readers.erase(std::this_thread::get_id()), 1u)
        << "the progress starts on the calling thread";
    EXPECT_EQ(clock_readers.size(), c.written_elsewhere ? 1u : 0u);
    EXPECT_NE(shown.str().find(" names/s, "), std::string::npos) << shown.str();
  }
}

// Lists whose heaviest full name is nearly every plain line: plain draws
// stop within a few names: the exact draws up to 32,767 names come between the team's
// plain tries and its clocks.
TEST_F(UniqueRunsTest, ExactDrawsBetweenTheTeamsPlainTriesAndClocksChangeNoByte) {
  const auto skewed = [](const std::string& stem, int count) {
    std::vector<std::pair<std::string, int>> names = {{stem + "HEAVY", 20000}};
    for (int i = 1; i < count; ++i) names.push_back({stem + std::to_string(i), 1});
    return TableOf(names);
  };
  const NameTable first_names = skewed("FIRST", 500);
  const NameTable surnames = skewed("LAST", 400);
  {
    UniqueNameDraws draws(first_names, surnames, SpellingFor(NameCase::kAsIs, OutputFormat::kTxt, TextEncoding::kWindows1252),
                          kTeamRunNames, RandomSequence(3.0f));
    for (int i = 0; i < 100; ++i) draws.Next();
    ASSERT_TRUE(draws.drawing_exactly()) << "plain draws stop within 100 names";
  }
  NameStyle style;
  style.unique = true;
  std::string one_thread;
  for (const int threads : {1, 2, 5}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    style.threads = threads;
    MemoryOutputFile file;
    ASSERT_TRUE(
        WriteStyledNamesTo(file, 150000, RandomSequence(3.0f), style, first_names, surnames)
            .complete);
    if (threads == 1) {
      one_thread = file.bytes();
    } else {
      EXPECT_PRED_FORMAT2(SameLines, file.bytes(), one_thread);
    }
  }
}

TEST_F(UniqueRunsTest, AFullDiskEndsATwoThreadRunAsAFailure) {
  for (const bool either_sex : {false, true}) {
    SCOPED_TRACE(either_sex ? "either sex" : "one sex");
    MemoryOutputFile file(/*capacity=*/100000);
    const WriteReport report = Run(200000, NameStyle{}, either_sex, 2, file);
    EXPECT_TRUE(report.created);
    EXPECT_FALSE(report.complete);
    EXPECT_FALSE(report.failure.empty());
    EXPECT_EQ(file.bytes().size(), 100000u);
  }
}

}  // namespace
}  // namespace ostrelle
