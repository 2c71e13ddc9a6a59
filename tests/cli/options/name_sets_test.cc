/*
 * Checks how a named set of lists is looked up from a program's folder, and what is reported when
 * the lookup fails. The fixture's tests build folder trees in a scratch folder, pass a set name
 * and a program folder to FindNameSet, and read the result's folder and error, of which these
 * cases expect exactly one to be filled. The last two tests need no such tree: one checks
 * ExecutableFolder against the build's own layout, the other calls CliMain in process and checks
 * its exit code, error text and lack of output.
 */
#include "cli/options/name_sets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/app/cli_main.h"
#include "core/platform.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

namespace fs = std::filesystem;

// A scratch tree laid out as the release and a build keep their sets.
class NameSetsTest : public ::testing::Test {
 protected:
  // Makes each folder, given relative to the scratch folder.
  void MakeFolders(const std::vector<std::string>& folders) {
    // Missing parents are made too and a folder already there is no error, so paths may share a
    // start and come in any order.
    for (const std::string& folder : folders) fs::create_directories(fs::path(At(folder)));
  }
  // Gives the path the system's own separators, so on Windows "release/lists" ends in
  // "release\lists". The argument must be relative, since joining an absolute path would drop the
  // scratch folder.
  std::string At(const std::string& relative) const {
    return (fs::path(root_.path()) / relative).make_preferred().string();
  }

  // Each test gets a fresh folder, but the rows of one test share it, so rows that make their own
  // folders each use a different top folder.
  ScratchFolder root_;
};

TEST_F(NameSetsTest, FindsTheSetBesideTheProgramThenAboveItThenInstalled) {
  struct Case {
    const char* layout;
    std::vector<std::string> folders;
    std::string program_folder;
    std::string name;
    std::string expected;  // the set's folder
  };
  // For a program folder P the places are P/lists, P/../lists and P/../share/ostrelle/lists, in
  // that order. In the last row the first holds only us and the second only se, so fi must come
  // from the third; a search that stopped at the first existing folder would fail there.
  const Case cases[] = {
      {"release: lists beside the program", {"release/lists/us", "release/lists/nz"},
       "release", "nz", "release/lists/nz"},
      {"build: the program in cli/, the lists beside cli/", {"build/cli", "build/lists/se"},
       "build/cli", "se", "build/lists/se"},
      {"beside comes first", {"both/cli/lists/fi", "both/lists/fi"}, "both/cli", "fi",
       "both/cli/lists/fi"},
      {"a set only above is found though the folder beside holds others",
       {"split/cli/lists/us", "split/lists/se"}, "split/cli", "se", "split/lists/se"},
      {"install: the program in bin/, the sets in share/ostrelle/lists/",
       {"prefix/bin", "prefix/share/ostrelle/lists/nz"}, "prefix/bin", "nz",
       "prefix/share/ostrelle/lists/nz"},
      {"above comes before the installed sets",
       {"order/bin", "order/lists/fi", "order/share/ostrelle/lists/fi"}, "order/bin", "fi",
       "order/lists/fi"},
      {"a set only installed is found though the folders before hold others",
       {"late/bin/lists/us", "late/lists/se", "late/share/ostrelle/lists/fi"}, "late/bin", "fi",
       "late/share/ostrelle/lists/fi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    MakeFolders(c.folders);
    const NameSetLookup lookup = FindNameSet(c.name, At(c.program_folder));
    EXPECT_EQ(lookup.error, "");
    std::error_code error;
    // Compares the folders themselves, not their spelling, because a set found above may come back
    // with ".." in its path. With the error argument a missing path gives false instead of an
    // exception.
    EXPECT_TRUE(fs::equivalent(lookup.folder, At(c.expected), error)) << lookup.folder;
  }
}

TEST_F(NameSetsTest, AnUnknownSetIsRefusedWithTheSetsThereAre) {
  // The sets are made out of order, while the messages list them sorted. elsewhere/se really
  // exists, so "../../elsewhere/se" would reach a folder if it were simply joined to
  // program/lists.
  MakeFolders({"program/lists/us", "program/lists/nz", "program/lists/fi", "elsewhere/se",
               "empty/lists"});
  root_.Write("program/lists/LASTNAMES.TXT", "a list, not a set");
  const std::string sets = PathInFolder(At("program"), "lists");
  struct Case {
    std::string name;
    std::string program_folder;
    std::string error;
  };
  // Only folders that exist are named while there is at least one; when none exists, all the
  // places tried are listed, with ".." left unresolved.
  const Case cases[] = {
      {"de", "program", "no name set 'de' in '" + sets + "'; the sets there are fi, nz, us"},
      {"LASTNAMES.TXT", "program",
       "no name set 'LASTNAMES.TXT' in '" + sets + "'; the sets there are fi, nz, us"},
      // A path is no set's name, so it cannot lead out of the folder of sets.
      {"../../elsewhere/se", "program",
       "no name set '../../elsewhere/se' in '" + sets + "'; the sets there are fi, nz, us"},
      {"..", "program", "no name set '..' in '" + sets + "'; the sets there are fi, nz, us"},
      {"us", "empty", "no name set 'us' in '" + PathInFolder(At("empty"), "lists") +
                          "'; it holds no sets"},
      {"us", "elsewhere/se",
       "no name set 'us': there is no folder of name sets at '" +
           PathInFolder(At("elsewhere/se"), "lists") + "' or '" +
           PathInFolder(PathInFolder(At("elsewhere/se"), ".."), "lists") + "' or '" +
           PathInFolder(PathInFolder(PathInFolder(PathInFolder(At("elsewhere/se"), ".."),
                                                  "share"),
                                     "ostrelle"),
                        "lists") +
           "'; --lists takes the folder of a pair of lists"},
      {"us", "",
       "no name set 'us': the program's own folder is unknown, and the sets are found from "
       "it; --lists takes the folder of a pair of lists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " from " + c.program_folder);
    // At("") would give the scratch folder itself, so an unknown program folder has to be passed
    // on as the empty string.
    const NameSetLookup lookup =
        FindNameSet(c.name, c.program_folder.empty() ? "" : At(c.program_folder));
    EXPECT_EQ(lookup.error, c.error);
    EXPECT_EQ(lookup.folder, "");
  }
}

TEST_F(NameSetsTest, ASetFoundInNeitherFolderNamesTheSetsOfBoth) {
  // There is no tree/share/ostrelle/lists, so the message names just these two, in search order.
  MakeFolders({"tree/cli/lists/us", "tree/lists/se"});
  const NameSetLookup lookup = FindNameSet("de", At("tree/cli"));
  EXPECT_EQ(lookup.error, "no name set 'de' in '" + PathInFolder(At("tree/cli"), "lists") +
                              "'; the sets there are us; nor in '" +
                              PathInFolder(PathInFolder(At("tree/cli"), ".."), "lists") +
                              "'; the sets there are se");
  EXPECT_EQ(lookup.folder, "");
}

// Set names are matched as the system matches file names: in any case on
// Windows, where "US" and "us" are one folder, and exactly elsewhere.
TEST_F(NameSetsTest, SetNamesAreMatchedAsTheSystemMatchesFileNames) {
  // "Nz" has mixed case so that both "nz" and "NZ" differ from the name on disk.
  MakeFolders({"program/lists/us", "program/lists/Nz"});
  const std::string sets = PathInFolder(At("program"), "lists");
  for (const char* name : {"US", "uS", "nz", "NZ"}) {
    SCOPED_TRACE(name);
    const NameSetLookup lookup = FindNameSet(name, At("program"));
#ifdef _WIN32
    EXPECT_EQ(lookup.error, "");
    const std::string expected = name[0] == 'n' || name[0] == 'N' ? "Nz" : "us";
    // The result carries the name as it is on disk, not as asked for; fs::equivalent would accept
    // either, so the text is compared.
    EXPECT_EQ(lookup.folder, PathInFolder(sets, expected));
#else
    EXPECT_EQ(lookup.error, "no name set '" + std::string(name) + "' in '" + sets +
                                "'; the sets there are Nz, us");
#endif
  }
}

TEST(ExecutableFolderTest, IsTheFolderThatHoldsTheRunningProgram) {
  // The build keeps each program's working files beside it, in a folder
  // named for the program, and nowhere else.
  const std::string own_files = "CMakeFiles/ostrelle_core_and_cli_tests.dir";
  // Holds only while the program runs from its build folder; a copy run from elsewhere would fail
  // here.
  EXPECT_TRUE(FileExists(PathInFolder(ExecutableFolder(), own_files))) << ExecutableFolder();
}

TEST(CliSetOptionTest, ErrorsExitTwoAndWriteNothing) {
  ScratchFolder output;
  const std::string path = output.PathOf("names.txt");
  struct Case {
    std::vector<std::string> arguments;
    std::string error_start;
  };
  // Texts without a final line end stop early, as the rest of that message depends on where the
  // test program lies.
  const Case cases[] = {
      {{"--set", "no-such-set", "--output", path}, "ostrelle-cli: no name set 'no-such-set'"},
      {{"--check", "--set", "no-such-set"}, "ostrelle-cli: no name set 'no-such-set'"},
      {{"--set", "us", "--lists", output.path(), "--output", path},
       "ostrelle-cli: --set and --lists both say which lists to read; give one of them\n"},
      {{"--lists=" + output.path(), "--set=us", "--output", path},
       "ostrelle-cli: --set and --lists both say which lists to read; give one of them\n"},
      {{"--set", "", "--output", path}, "ostrelle-cli: --set needs a non-empty value\n"},
      {{"--output", path, "--set"}, "ostrelle-cli: --set needs a value\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error_start);
    StringSink out;
    StringSink errors;
    EXPECT_EQ(CliMain(c.arguments, out, errors), kExitBadArguments);
    // rfind with position 0 matches only at the very start, so nothing may come before the
    // expected text.
    EXPECT_EQ(errors.str().rfind(c.error_start, 0), 0u) << errors.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(FileExists(path));
  }
}

}  // namespace
}  // namespace ostrelle
