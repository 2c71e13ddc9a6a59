// ostrelle-cli against outputs it cannot write, lists it cannot use, lists no
// one would write on purpose, and counts at the ends of their range. Each
// fault must give its exit code and a message that names what failed, and
// must leave every byte of an existing output as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/app/cli_main.h"
#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

namespace fs = std::filesystem;

size_t CountLines(const std::string& bytes) { return DefaultLines(bytes).size(); }

TEST_F(CliTest, AnOutputThatCannotBeOpenedIsReportedAndNothingAppears) {
  {
    SCOPED_TRACE("a missing folder");
    // The parent folder is never made, so the open itself must fail. The last check of this block
    // shows that the refused run did not create the folder on the way.
    const std::string path = outputs_.PathOf("missing/names.txt");
    ExpectOutputRefused(path);
    EXPECT_FALSE(FileExists(outputs_.PathOf("missing")));
  }
  {
    SCOPED_TRACE("a folder given as the file");
    const std::string path = outputs_.PathOf("names.txt");
    fs::create_directory(path);
    // A file inside gives the folder something to lose: its bytes would show a run that replaced
    // or emptied the folder in order to put its output there.
    const std::string inside = outputs_.Write("names.txt/inside.txt", kExistingOutput);
    ExpectOutputRefused(path);
    EXPECT_EQ(ReadWholeFile(inside), kExistingOutput);
  }
}

TEST_F(CliTest, AReadOnlyOutputKeepsEveryByte) {
  const std::string path = outputs_.Write("names.txt", kExistingOutput);
  // This replaces the whole mode, so no write bit is left for anyone.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Append mode matters in this probe: where the open succeeds, a plain output stream would
  // truncate the file.
  if (std::ofstream(path, std::ios::binary | std::ios::app).is_open()) {
    GTEST_SKIP() << "this user may write read-only files (root does)";
  }
  ExpectOutputRefused(path);
  EXPECT_EQ(ReadWholeFile(path), kExistingOutput);
}

TEST_F(CliTest, AFullDiskIsReportedAsAFailureNotASuccess) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "/dev/full is not on this system";
  // /dev/full opens like any file and fails each write with "no space left", so this reaches the
  // failure that comes after a successful open.
  EXPECT_EQ(RunOnLists({"--count", "32767", "--output", "/dev/full"}), kExitOutputFailed);
  // Searching backwards from position 0 can match only at the start, which makes this a "starts
  // with" test. The system's own reason after the colon is left unchecked.
  EXPECT_EQ(errors_.rfind("ostrelle-cli: could not write all names to '/dev/full': ", 0), 0u)
      << errors_;
}

TEST_F(CliTest, AFolderWhereAListShouldBeIsNamedWithTheSystemsReason) {
  const std::string list = lists_.PathOf("LASTNAMES.TXT");
  // The list must go first, since a folder cannot be created under a name that a regular file
  // holds.
  fs::remove(list);
  fs::create_directory(list);
  ExpectListRefused("LASTNAMES.TXT");
}

TEST_F(CliTest, AListWithoutReadPermissionIsNamedWithTheSystemsReason) {
  const std::string list = lists_.PathOf("FIRSTNAMES.TXT");
  fs::permissions(list, fs::perms::none);
  if (std::ifstream(list).is_open()) {
    GTEST_SKIP() << "this user may read files without read permission (root does)";
  }
  ExpectListRefused("FIRSTNAMES.TXT");
}

TEST_F(CliTest, PathologicalListsAreReadToTheirEnd) {
  struct Case {
    const char* what;
    std::string first_names;
    int exit_code;
    std::string message_or_first_line;  // the message on failure, else the first line
  };
  std::string million_empty_lines;
  for (int i = 0; i < 1000000; ++i) million_empty_lines += "\r\n";
  // JAMES follows the million empty lines, yet that list must count as holding no names. The
  // negative case sums to 3.318 - 50.00 = -46.682. Beside 1e300 a share of 3.271 vanishes in
  // rounding, so every draw gives JAMES. The explicit lengths 22 and 11 keep the bytes after the
  // NUL, where a plain literal would end at "JA".
  const Case cases[] = {
      {"a million empty lines", million_empty_lines + "JAMES          3.318\r\n",
       kExitNameListUnusable, "the name list FIRSTNAMES.TXT in folder '"},
      {"negative frequencies that end below a total of 0",
       "JAMES          3.318\r\nNOBODY        -50.00\r\n", kExitNameListUnusable,
       "the name list FIRSTNAMES.TXT in folder '"},
      {"a frequency of 1e300", "JAMES          1e300\r\nJOHN           3.271\r\n", kExitSuccess,
       "JAMES SMITH"},
      {"NUL bytes in a name", std::string("JA\0ES          3.318\r\n", 22), kExitSuccess,
       std::string("JA\0ES SMITH", 11)},
      {"a file that ends inside CR LF", "JAMES          3.318\r", kExitSuccess, "JAMES SMITH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lists_.Write("FIRSTNAMES.TXT", c.first_names);
    // With a single last name, and one first name that can be drawn, the output is the same line
    // three times whatever the seed.
    lists_.Write("LASTNAMES.TXT", "SMITH          1.006\r\n");
    // Written afresh for each case, because a successful one leaves its names here.
    const std::string output = outputs_.Write("names.txt", kExistingOutput);
    ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), c.exit_code) << errors_;
    if (c.exit_code == kExitSuccess) {
      const std::string line = c.message_or_first_line + kDefaultLineEnd;
      EXPECT_EQ(ReadWholeFile(output), line + line + line);
    } else {
      EXPECT_EQ(errors_.rfind("ostrelle-cli: " + c.message_or_first_line, 0), 0u) << errors_;
      EXPECT_NE(errors_.find("holds no names"), std::string::npos) << errors_;
      EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
    }
  }
}

TEST_F(CliTest, CountsAtAndAroundTheLimits) {
  struct Case {
    const char* count;
    int exit_code;
    size_t lines;         // written on exit code 0
    const char* refusal;  // the message's start on exit code 2
  };
  // 9007199254740992 is 2^53. The next whole number, 9007199254740993, has no double of its own
  // and would round down to the limit, so a check made only after such a conversion would let it
  // through. "3.2767e4" is accepted because its value, 32767, is whole.
  const Case cases[] = {
      {"0", kExitBadArguments, 0, "--count must be at least 1"},
      {"1", kExitSuccess, 1, ""},
      {"32767", kExitSuccess, 32767, ""},
      {"32768", kExitSuccess, 32768, ""},  // the Windows program's limit is not the CLI's
      {"40000", kExitSuccess, 40000, ""},
      {"-1", kExitBadArguments, 0, "--count must be at least 1"},
      {"1e30", kExitBadArguments, 0, "--count '1e30' is more than 9007199254740992"},
      {"9007199254740993", kExitBadArguments, 0, "--count '9007199254740993' is more than"},
      // The Windows program's prompt reads these; the command line takes only whole numbers.
      {"&HFFFF", kExitBadArguments, 0, "--count takes a whole number"},
      {"&H7FFF", kExitBadArguments, 0, "--count takes a whole number"},
      {"32_767", kExitSuccess, 32767, ""},
      {"3.2767e4", kExitSuccess, 32767, ""},
      {"-32769", kExitBadArguments, 0, "--count must be at least 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const std::string output = outputs_.Write("names.txt", kExistingOutput);
    EXPECT_EQ(RunOnLists({"--count", c.count, "--output", output}), c.exit_code) << errors_;
    if (c.exit_code == kExitSuccess) {
      // No seed is given, so the names differ between runs and only their number can be checked.
      EXPECT_EQ(CountLines(ReadWholeFile(output)), c.lines);
    } else {
      EXPECT_EQ(errors_.rfind(std::string("ostrelle-cli: ") + c.refusal, 0), 0u) << errors_;
      EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
    }
  }
}

}  // namespace
}  // namespace ostrelle
