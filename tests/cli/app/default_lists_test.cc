/*
 * Checks which folder DefaultListsFolder picks when the user names none. The current folder wins
 * if it holds each list the chosen sex needs; otherwise the set "us" below the program's folder is
 * taken. When neither will do, the folder comes back empty and the error says what was looked for.
 * The fixture builds both places in scratch folders and passes their paths in, so the real current
 * folder plays no part.
 */
#include "cli/app/default_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/platform.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

namespace fs = std::filesystem;

// A current folder holding some lists, and a program's folder with a folder
// of sets beside it ("lists"), as the release keeps them.
class DefaultListsFolderTest : public ::testing::Test {
 protected:
  void HoldInCurrentFolder(const std::vector<std::string>& lists) {
    for (const std::string& list : lists) current_.Write(list, "SMITH 1.0\r\n");
  }
  // Creates one folder of three lists for each set and returns the folder that holds the sets, not
  // the program's folder above it.
  std::string MakeSets(const std::vector<std::string>& sets) {
    const std::string sets_folder = PathInFolder(program_.path(), "lists");
    for (const std::string& set : sets) {
      fs::create_directories(PathInFolder(sets_folder, set));
      for (const char* list : {"LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}) {
        // The stream is a temporary, closed at the end of the statement, so the list is on disk
        // before a lookup runs.
        std::ofstream(PathInFolder(PathInFolder(sets_folder, set), list)) << "SMITH 1.0\r\n";
      }
    }
    return sets_folder;
  }
  ScratchFolder current_;
  ScratchFolder program_;
};

TEST_F(DefaultListsFolderTest, TheCurrentFolderWhenItHoldsEveryListTheRunNeeds) {
  // "fi" sorts before "us", so a lookup that took the first set it found would fail here.
  const std::string us = PathInFolder(MakeSets({"fi", "us"}), "us");
  struct Case {
    std::vector<std::string> held;
    SexChoice sex;
    bool current;
  };
  // Both SexChoice::kAny rows with two lists fall back to the set: one first-name list is not
  // enough for it, and neither are two without surnames.
  const Case cases[] = {
      {{"LASTNAMES.TXT", "FIRSTNAMES.TXT"}, SexChoice::kMale, true},
      {{"LASTNAMES.TXT", "FIRSTNAMES.TXT"}, SexChoice::kFemale, false},
      {{"LASTNAMES.TXT", "FIRSTNAMES.TXT"}, SexChoice::kAny, false},
      {{"LASTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, SexChoice::kFemale, true},
      {{"LASTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, SexChoice::kMale, false},
      {{"LASTNAMES.TXT", "FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, SexChoice::kAny, true},
      {{"FIRSTNAMES.TXT", "FEMALEFIRSTNAMES.TXT"}, SexChoice::kAny, false},
      {{"LASTNAMES.TXT"}, SexChoice::kMale, false},
      {{}, SexChoice::kMale, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.held) + " " + std::to_string(static_cast<int>(c.sex)));
    // A folder of its own for each row, so that lists from earlier rows cannot complete a set that
    // should be incomplete.
    ScratchFolder current;
    for (const std::string& list : c.held) current.Write(list, "SMITH 1.0\r\n");
    const DefaultListsLookup lookup = DefaultListsFolder(c.sex, current.path(), program_.path());
    EXPECT_EQ(lookup.error, "");
    EXPECT_EQ(lookup.folder, c.current ? current.path() : us);
  }
}

TEST_F(DefaultListsFolderTest, WithoutTheDefaultSetTheMessageSaysWhatToGive) {
  const std::string sets = MakeSets({"fi", "se"});
  // The list that is present must not be named as missing. SexChoice::kAny needs three lists, so
  // the message names the other two.
  HoldInCurrentFolder({"FIRSTNAMES.TXT"});
  const DefaultListsLookup lookup =
      DefaultListsFolder(SexChoice::kAny, current_.path(), program_.path());
  EXPECT_EQ(lookup.folder, "");
  EXPECT_EQ(lookup.error, "found no name lists: the current folder '" + current_.path() +
                              "' holds no LASTNAMES.TXT or FEMALEFIRSTNAMES.TXT, and no name set "
                              "'us' in '" + sets + "'; the sets there are fi, se; give --lists DIR "
                              "for a folder of lists or --set NAME for a name set");
  // An empty program folder means that it is unknown. The message must then say so instead of
  // listing sets, and for SexChoice::kMale it names just the surname list as missing.
  const DefaultListsLookup none = DefaultListsFolder(SexChoice::kMale, current_.path(), "");
  EXPECT_EQ(none.error,
            "found no name lists: the current folder '" + current_.path() +
                "' holds no LASTNAMES.TXT, and no name set 'us': the program's own folder is "
                "unknown, and the sets are found from it; --lists takes the folder of a pair of "
                "lists; give --lists DIR for a folder of lists or --set NAME for a name set");
}

}  // namespace
}  // namespace ostrelle
