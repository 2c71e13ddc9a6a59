// LoadNameLists on a list that opens and then fails its first read, which
// only POSIX offers as a file: the memory of the reading process, whose
// lowest page is never mapped.

#include <gtest/gtest.h>

#include <string>

#include "core/name_lists.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

TEST(NameListsPosixTest, AListCutShortByAReadErrorIsFoundWithTheSystemsReason) {
  constexpr char kUnreadable[] = "/proc/self/mem";
  if (!FileExists(kUnreadable)) GTEST_SKIP() << "no " << kUnreadable << " here";
  ScratchFolder folder;
  const std::string men = folder.Write("FIRSTNAMES.TXT", Line("JAMES", "3.318") + "\r\n");
  const NameLists lists = LoadNameLists(
      {{"LASTNAMES.TXT", kUnreadable, 10}, {"FIRSTNAMES.TXT", men, 10}}, ReadSharing::kReaders);
  ASSERT_EQ(lists.unusable.size(), 1u);
  EXPECT_EQ(lists.unusable[0].file_name, "LASTNAMES.TXT");
  EXPECT_EQ(lists.unusable[0].problem, NameListProblem::kReadFailedMidway);
  EXPECT_EQ(lists.unusable[0].reason, "Input/output error");
  // The list after it is loaded all the same.
  EXPECT_EQ(lists.loads[1].table.SlotText(1), "JAMES");
}

}  // namespace
}  // namespace ostrelle
