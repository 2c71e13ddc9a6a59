#include "core/name_lists.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

const std::string kSurnames = Line("SMITH", "1.006") + "\r\n" + Line("JOHNSON", "0.810") + "\r\n";
const std::string kMen = Line("JAMES", "3.318") + "\r\n";
const std::string kWomen = Line("MARY", "2.629") + "\r\n";
// A frequency without a name: a line, but no name to draw.
const std::string kNoName = Line("", "5.000") + "\r\n";

// The three lists a run may read, each with a capacity of its own, so that a
// table given the wrong capacity shows.
struct ListFile {
  const char* file_name;
  int32_t capacity;
};
constexpr ListFile kListFiles[] = {
    {"LASTNAMES.TXT", 2000}, {"FIRSTNAMES.TXT", 3500}, {"FEMALEFIRSTNAMES.TXT", 2700}};

std::vector<NameListRequest> RequestsIn(const ScratchFolder& folder) {
  std::vector<NameListRequest> requests;
  for (const ListFile& list : kListFiles) {
    requests.push_back({list.file_name, folder.PathOf(list.file_name), list.capacity});
  }
  return requests;
}

// "LASTNAMES.TXT: cannot open", in the order found.
std::string Describe(const std::vector<UnusableNameList>& unusable) {
  std::string text;
  for (const UnusableNameList& list : unusable) {
    if (!text.empty()) text += "; ";
    text += list.file_name + ": ";
    switch (list.problem) {
      case NameListProblem::kNone: text += "none"; break;
      case NameListProblem::kCannotOpen: text += "cannot open"; break;
      case NameListProblem::kReadFailedMidway: text += "read failed midway"; break;
      case NameListProblem::kHoldsNoNames: text += "holds no names"; break;
    }
  }
  return text;
}

TEST(NameListsTest, EveryListIsLoadedAndTheUnusableOnesAreFoundInTheOrderAsked) {
  struct Case {
    const char* what;
    const char* files[3];  // the bytes of each list of kListFiles; null: no file
    const char* unusable;  // as Describe gives it
    const char* first_slots[3];  // slot 1 of each table; "" when it holds no names
  };
  const Case cases[] = {
      {"good lists",
       {kSurnames.c_str(), kMen.c_str(), kWomen.c_str()},
       "",
       {"SMITH", "JAMES", "MARY"}},
      {"a missing surname list, then good ones",
       {nullptr, kMen.c_str(), kWomen.c_str()},
       "LASTNAMES.TXT: cannot open",
       {"", "JAMES", "MARY"}},
      {"an empty list between good ones",
       {kSurnames.c_str(), "", kWomen.c_str()},
       "FIRSTNAMES.TXT: holds no names",
       {"SMITH", "", "MARY"}},
      {"blank names only, last",
       {kSurnames.c_str(), kMen.c_str(), "\r\n   \r\n"},
       "FEMALEFIRSTNAMES.TXT: holds no names",
       {"SMITH", "JAMES", ""}},
      {"every list unusable, each its own way",
       {"", nullptr, kNoName.c_str()},
       "LASTNAMES.TXT: holds no names; FIRSTNAMES.TXT: cannot open; "
       "FEMALEFIRSTNAMES.TXT: holds no names",
       {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    for (size_t i = 0; i < 3; ++i) {
      if (c.files[i] != nullptr) folder.Write(kListFiles[i].file_name, c.files[i]);
    }
    const NameLists lists = LoadNameLists(RequestsIn(folder), ReadSharing::kNone);
    EXPECT_EQ(Describe(lists.unusable), c.unusable);
    EXPECT_EQ(lists.Usable(), std::string(c.unusable).empty());
    ASSERT_EQ(lists.loads.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      SCOPED_TRACE(kListFiles[i].file_name);
      EXPECT_EQ(lists.loads[i].table.capacity(), kListFiles[i].capacity);
      EXPECT_EQ(lists.loads[i].table.SlotText(1), c.first_slots[i]);
    }
  }
}

TEST(NameListsTest, EachProblemCarriesTheSystemsReasonWhereThereIsOne) {
  ScratchFolder folder;
  folder.Write("FIRSTNAMES.TXT", "");
  const std::string missing = folder.PathOf("LASTNAMES.TXT");
  std::string system_reason;
  ASSERT_EQ(OpenInputFile(missing, &system_reason), nullptr);
  ASSERT_FALSE(system_reason.empty());

  const NameLists lists = LoadNameLists(
      {{"LASTNAMES.TXT", missing, 10}, {"FIRSTNAMES.TXT", folder.PathOf("FIRSTNAMES.TXT"), 10}},
      ReadSharing::kNone);
  ASSERT_EQ(lists.unusable.size(), 2u);
  EXPECT_EQ(lists.unusable[0].reason, system_reason);
  EXPECT_EQ(lists.unusable[1].reason, "");
}

// Runs started together read the same lists: a run that lets other readers
// in must find a list that another reader holds open.
TEST(NameListsTest, ListsSharedWithReadersAreReadWhileAnotherReaderHoldsThem) {
  ScratchFolder folder;
  const std::string path = folder.Write("LASTNAMES.TXT", kSurnames);
  std::string reason;
  const std::unique_ptr<InputFile> held = OpenInputFile(path, &reason, ReadSharing::kReaders);
  ASSERT_NE(held, nullptr) << reason;
  const NameLists lists = LoadNameLists({{"LASTNAMES.TXT", path, 10}}, ReadSharing::kReaders);
  EXPECT_EQ(Describe(lists.unusable), "");
  EXPECT_EQ(lists.loads[0].table.SlotText(1), "SMITH");
}

}  // namespace
}  // namespace ostrelle
