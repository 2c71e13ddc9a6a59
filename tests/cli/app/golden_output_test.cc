// Seeds stay valid: the same seed, lists and options must give the same
// bytes in every release. Each case's output was written once and kept
// beside this test; a change here is a change users' saved seeds will see,
// and needs a release note, not an updated file. The files were kept in
// the lists' own bytes with CR LF, what --encoding windows-1252 --line-end
// crlf writes; the default, UTF-8 and the system's line end, must hold the
// same names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/app/cli_main.h"
#include "cli/options/command_line.h"
#include "cli/shaping/windows_1252.h"
#include "core/line_end.h"
#include "tests/first_difference.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

std::string GoldenPath(const std::string& name) { return std::string(OSTRELLE_GOLDEN_DIR) + "/" + name; }

struct Case {
  const char* file;
  std::vector<std::string> options;
  const char* lists = "lists";
};

// What a run of `c` with `more` options writes.
std::string Written(const Case& c, const std::vector<std::string>& more) {
  ScratchFolder output;
  const std::string path = output.PathOf(c.file);
  std::vector<std::string> arguments = c.options;
  arguments.insert(arguments.end(), more.begin(), more.end());
  arguments.insert(arguments.end(), {"--lists", GoldenPath(c.lists), "--output", path});
  StringSink out;
  StringSink errors;
  EXPECT_EQ(CliMain(arguments, out, errors), kExitSuccess) << errors.str();
  return ReadWholeFile(path);
}

// `kept` as the default writes it: in UTF-8 (JSON is already), with the
// system's line ends.
std::string AsTheDefaultWritesIt(const std::string& kept, bool json) {
  const std::string utf8 = json ? kept : Utf8FromListBytes(kept);
  std::string converted;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 2, "\r\n") == 0) {
      converted += LineEndText(kSystemLineEnd);
      ++i;
    } else {
      converted += utf8[i];
    }
  }
  return converted;
}

template <size_t kCount>
void ExpectTheKeptBytes(const Case (&cases)[kCount]) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string kept = ReadWholeFile(GoldenPath(c.file));
    EXPECT_PRED_FORMAT2(SameLines,
                        Written(c, {"--encoding", "windows-1252", "--line-end", "crlf"}), kept);
    const bool json = std::string(c.file).find(".json") != std::string::npos;
    EXPECT_PRED_FORMAT2(SameLines, Written(c, {}), AsTheDefaultWritesIt(kept, json));
  }
}

TEST(GoldenOutputTest, SeedsGiveTheSameBytesAsWhenTheyWereKept) {
  // Lists of 5 first names and 6 surnames with hyphens, spaces, an
  // apostrophe, a comma, the prefix MC and Windows-1252 letters.
  const Case cases[] = {
      {"plain_seed_1.txt", {"--count", "20", "--seed", "1"}},
      {"plain_seed_86399.999.txt", {"--count", "20", "--seed", "86399.999"}},
      {"unique_title_csv_seed_45296.789.csv",
       {"--unique", "--count", "25", "--seed", "45296.789", "--case", "title", "--format", "csv"}},
      {"upper_json_seed_7.json",
       {"--count", "10", "--seed", "7", "--case", "upper", "--format", "json"}},
      // Every full name the lists can give: the run ends in exact draws.
      {"unique_all_seed_1.txt", {"--unique", "--count", "30", "--seed", "1"}},
      {"unique_title_json_seed_2024.5.json",
       {"--unique", "--count", "12", "--seed", "2024.5", "--case", "title", "--format", "json"}},
      // Names on two lines each (ANN, SMITH) and spellings that differ in
      // case only, so that exact draws weigh a name by all of its lines; one
      // name short of the 12 the lists can give, the run turns to exact
      // draws with several names left.
      {"unique_repeats_seed_1.txt", {"--unique", "--count", "11", "--seed", "1"},
       "lists_with_repeats"},
  };
  ExpectTheKeptBytes(cases);
}

TEST(GoldenOutputTest, WomensNamesAndEitherSexGiveTheSameBytesAsWhenTheyWereKept) {
  // A female list of 5 names, MCKINLEY among them as among the men's, with
  // a hyphen, an apostrophe, a comma and a Windows-1252 letter.
  const Case cases[] = {
      {"female_seed_1.txt", {"--sex", "female", "--count", "20", "--seed", "1"}},
      {"any_seed_86399.999.txt", {"--sex", "any", "--count", "20", "--seed", "86399.999"}},
      {"any_title_csv_seed_45296.789.csv",
       {"--sex", "any", "--count", "25", "--seed", "45296.789", "--case", "title", "--format",
        "csv"}},
      {"any_upper_json_seed_7.json",
       {"--sex", "any", "--count", "10", "--seed", "7", "--case", "upper", "--format", "json"}},
      {"female_unique_csv_seed_3.csv",
       {"--sex", "female", "--unique", "--count", "12", "--seed", "3", "--format", "csv"}},
      // Every full name either list can give, MCKINLEY's once: exact draws end the run.
      {"any_unique_all_seed_1.txt", {"--sex", "any", "--unique", "--count", "54", "--seed", "1"}},
      {"any_unique_title_json_seed_2024.5.json",
       {"--sex", "any", "--unique", "--count", "40", "--seed", "2024.5", "--case", "title",
        "--format", "json"}},
  };
  ExpectTheKeptBytes(cases);
}

// The help is rendered from the option table, and the manual page from the
// same table; the text users read stays as it was kept.
TEST(GoldenOutputTest, HelpGivesTheSameTextAsWhenItWasKept) {
  EXPECT_PRED_FORMAT2(SameLines, std::string(CliUsage()), ReadWholeFile(GoldenPath("usage.txt")));
}

}  // namespace
}  // namespace ostrelle
