#include "core/name_list_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/name_list_format.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// The table's slots as runs of equal text: "SMITH 1-907, JONES 908, '' 909-1000".
std::string DescribeSlots(const NameTable& table) {
  std::string description;
  int32_t run_start = 1;
  for (int32_t slot = 1; slot <= table.capacity(); ++slot) {
    const bool run_ends =
        slot == table.capacity() || table.SlotText(slot + 1) != table.SlotText(slot);
    if (!run_ends) continue;
    const std::string_view text = table.SlotText(slot);
    if (!description.empty()) description += ", ";
    description += text.empty() ? "''" : std::string(text);
    description += " " + std::to_string(run_start);
    if (slot > run_start) description += "-" + std::to_string(slot);
    run_start = slot + 1;
  }
  return description;
}

NameListLoad LoadBytes(const std::string& bytes, int32_t capacity, size_t chunk = 1 << 20) {
  MemoryInputFile file(bytes, chunk);
  return LoadNameTableFrom(file, capacity);
}

struct LoadCase {
  const char* what;
  std::string bytes;
  int32_t capacity;
  std::string slots;
  int32_t filled_total;
};

void ExpectLoads(const std::vector<LoadCase>& cases) {
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const NameListLoad load = LoadBytes(c.bytes, c.capacity);
    EXPECT_EQ(DescribeSlots(load.table), c.slots);
    EXPECT_EQ(load.table.filled_total(), c.filled_total);
  }
}

TEST(NameListLoaderTest, NamesFillRunsInFileOrder) {
  ExpectLoads({
      {"empty file", "", 1000, "'' 1-1000", 0},
      {"one census line", Line("SMITH", "0.906") + "\r\n", 1000, "SMITH 1-907, '' 908-1000", 907},
      {"two lines", Line("A", "0.500") + "\r\n" + Line("B", "0.250") + "\r\n", 1000,
       "A 1-501, B 502-752, '' 753-1000", 752},
      {"the rest of a line is ignored", Line("JAMES", "0.002") + " 3.318      1\r\n", 10,
       "JAMES 1-3, '' 4-10", 3},
      {"a line of 14 characters or fewer has frequency 0", "JOHN\r\n", 5, "JOHN 1, '' 2-5", 1},
      {"a short frequency field", "PAUL          0.00\r\n", 5, "PAUL 1, '' 2-5", 1},
      {"a frequency without blanks before it", "PAUL          0.001\r\n", 5, "PAUL 1-2, '' 3-5", 2},
      {"an empty line is one empty slot", Line("A", "0.001") + "\r\n\r\n" + Line("B", "0"), 5,
       "A 1-2, '' 3, B 4, '' 5", 4},
      {"the same name on two lines", Line("A", "0.001") + "\r\n" + Line("A", "0.001"), 5,
       "A 1-4, '' 5", 4},
  });
}

TEST(NameListLoaderTest, NameFieldKeepsInnerBlanksTabsAndCase) {
  ExpectLoads({
      {"outer blanks go, inner ones stay", "  Mc Do\tnald  0.001", 3, "Mc Do\tnald 1-2, '' 3", 2},
      {"bytes above 0x7F stay", "M\xDCLLER        0.001", 3, "M\xDCLLER 1-2, '' 3", 2},
      {"a 15th character opens the frequency field", "ABCDEFGHIJKLMNOPQ 0.5", 3,
       "ABCDEFGHIJKLMN 1, '' 2-3", 1},
      {"... and counts when it begins a number", "ABCDEFGHIJKLMN0.002", 4,
       "ABCDEFGHIJKLMN 1-3, '' 4", 3},
      {"a UTF-8 byte-order mark is part of the first name", "\xEF\xBB\xBF" + Line("A", "0.001"),
       3, "\xEF\xBB\xBF" "A 1, '' 2-3", 1},
  });
}

TEST(NameListLoaderTest, LineEnds) {
  ExpectLoads({
      {"CR LF", "A\r\nB\r\nC", 4, "A 1, B 2, C 3, '' 4", 3},
      {"CR alone", "A\rB\rC\r", 4, "A 1, B 2, C 3, '' 4", 3},
      {"LF alone", "A\nB\nC\n", 4, "A 1, B 2, C 3, '' 4", 3},
      {"LF then CR is two line ends", "A\n\rB", 4, "A 1, '' 2, B 3, '' 4", 3},
      {"CR CR LF is an empty line", "A\r\r\nB", 4, "A 1, '' 2, B 3, '' 4", 3},
      {"no line end after the last line", "A\r\nB", 3, "A 1, B 2, '' 3", 2},
      {"0x1A after the last line end changes nothing", "A\r\nB\r\n\x1A", 3, "A 1, B 2, '' 3", 2},
      {"0x1A ends the text mid-file", "A\r\nB\x1A\r\nC\r\n", 3, "A 1, B 2, '' 3", 2},
      {"0x1A at the start of a line", "A\r\n\x1A" "B\r\n", 3, "A 1, '' 2-3", 1},
      {"0x1A first", "\x1A" "A", 3, "'' 1-3", 0},
      {"0x1A right after a census line ends the text",
       Line("SMITH", "0.906") + "\x1A" + Line("JONES", "0.906") + "\r\n",
       1000, "SMITH 1-907, '' 908-1000", 907},
      {"a file that ends inside CR LF", "A\r", 3, "A 1, '' 2-3", 1},
      {"NUL bytes are characters", std::string("A\0B", 3) + "\r\n", 2,
       std::string("A\0B", 3) + " 1, '' 2", 1},
  });
}

TEST(NameListLoaderTest, NegativeAndZeroCountsMoveTheRunningTotal) {
  ExpectLoads({
      {"slot count 0 stores nothing", Line("A", "0.001") + "\r\n" + Line("Z", "-0.001") + "\r\n" +
                                          Line("B", "0"),
       4, "A 1-2, B 3, '' 4", 3},
      {"a negative count lowers the total and the next run overwrites",
       Line("A", "0.002") + "\r\n" + Line("Z", "-0.002") + "\r\n" + Line("C", "0"), 5,
       "A 1-2, C 3, '' 4-5", 3},
      {"slots above a lowered final total keep their names",
       Line("A", "0.004") + "\r\n" + Line("Z", "-0.003"), 6, "A 1-5, '' 6", 3},
      {"below 0, only the slots from 1 on are stored",
       Line("Z", "-0.005") + "\r\n" + Line("B", "0.005"), 10, "B 1-2, '' 3-10", 2},
      {"below 0, census-shaped lines too store only from slot 1 on",
       Line("Z", "-0.005") + "\r\n" + Line("B", "0.005") + "     99\r\n" + Line("C", "0.000") +
           "     99\r\n",
       10, "B 1-2, C 3, '' 4-10", 3},
      {"a total that stays below 0 is a filled total of 0", Line("Z", "-0.005"), 3, "'' 1-3", 0},
  });
}

TEST(NameListLoaderTest, SlotsBeyondTheCapacityAreSkipped) {
  ExpectLoads({
      {"a total above the capacity is held at it",
       Line("A", "0.005") + "\r\n" + Line("B", "0.005") + "\r\n" + Line("C", "0.005"), 10,
       "A 1-6, B 7-10", 10},
      {"a huge frequency", Line("A", "1e300") + "\r\n" + Line("B", "1e300"), 3, "A 1-3", 3},
      {"coming back below the capacity", Line("A", "0.011") + "\r\n" + Line("Z", "-0.005") +
                                             "\r\n" + Line("B", "0"),
       10, "A 1-8, B 9, A 10", 9},
  });
}

// The tables' sizes decide which slots a draw can reach, and so every seeded
// run: a list that asks for more than a table holds fills it to exactly its
// capacity.
TEST(NameListLoaderTest, TheProgramsTablesHoldTheirCapacities) {
  struct Case {
    const char* what;
    int32_t capacity;
    int32_t slots;
  };
  const Case cases[] = {
      {"surnames", kLastNameCapacity, 168369},
      {"first names", kFirstNameCapacity, 91272},
  };
  const std::string two_full_lines = Line("A", "99.999") + "\r\n" + Line("B", "99.999") + "\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NameListLoad load = LoadBytes(two_full_lines, c.capacity);
    EXPECT_EQ(load.table.capacity(), c.slots);
    EXPECT_EQ(load.table.filled_total(), c.slots);
  }
}

TEST(NameListLoaderTest, BufferBoundariesDoNotChangeTheLines) {
  std::string bytes;
  for (int i = 0; i < 40; ++i) {
    const char* end = i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\r" : "\n";
    bytes += Line("NAME" + std::to_string(i), "0.00" + std::to_string(i % 10)) + end;
  }
  bytes += "\r\n" + std::string(100000, 'X') + "\r\nLAST           0.003";
  const std::string expected = DescribeSlots(LoadBytes(bytes, 400).table);
  for (size_t chunk : {1, 2, 3, 7, 19, 21, 64}) {
    SCOPED_TRACE("reads of " + std::to_string(chunk) + " bytes");
    EXPECT_EQ(DescribeSlots(LoadBytes(bytes, 400, chunk).table), expected);
  }
  EXPECT_NE(expected.find("XXXXXXXXXXXXXX"), std::string::npos);
  EXPECT_NE(expected.find("LAST"), std::string::npos);
}

// Lines of 23 bytes put a CR LF at every offset of the 16-byte blocks that
// line ends are looked for in, and of reads of several sizes: each CR LF
// must end one line, never two.
TEST(NameListLoaderTest, ACrLfAtAnyOffsetEndsOneLine) {
  constexpr int kLines = 64;
  std::string bytes;
  for (int i = 0; i < kLines; ++i) bytes += Line("N" + std::to_string(i), "0.000") + "Z\r\n";
  for (size_t chunk : {size_t{1} << 20, size_t{64}, size_t{7}}) {
    SCOPED_TRACE("reads of " + std::to_string(chunk) + " bytes");
    const NameListLoad load = LoadBytes(bytes, kLines + 1, chunk);
    ASSERT_EQ(load.table.filled_total(), kLines);
    for (int32_t slot = 1; slot <= kLines; ++slot) {
      ASSERT_EQ(load.table.SlotText(slot), "N" + std::to_string(slot - 1)) << "slot " << slot;
    }
  }
}

// Loads `bytes` the quick way and, with an observer, the general way, in
// reads of `chunk` bytes; the two tables must be the same, slot for slot.
void ExpectQuickAndGeneralLoadsEqual(const std::string& bytes, int32_t capacity, size_t chunk) {
  SCOPED_TRACE("capacity " + std::to_string(capacity) + ", reads of " + std::to_string(chunk) +
               " bytes");
  class IgnoresLines : public NameListObserver {
    void OnLine(const NameListLine&) override {}
  } observer;
  MemoryInputFile quick_file(bytes, chunk);
  MemoryInputFile general_file(bytes, chunk);
  const NameListLoad quick = LoadNameTableFrom(quick_file, capacity);
  const NameListLoad general = LoadNameTableFrom(general_file, capacity, &observer);
  ASSERT_EQ(quick.table.filled_total(), general.table.filled_total());
  EXPECT_EQ(quick.names_stored, general.names_stored);
  // Counted while reading where the reading tells, by a pass otherwise.
  EXPECT_EQ(quick.names_stored, quick.table.CountStoredNames());
  int differences = 0;
  for (int32_t slot = 1; slot <= capacity; ++slot) {
    if (quick.table.SlotText(slot) != general.table.SlotText(slot) && ++differences <= 10) {
      ADD_FAILURE() << "slot " << slot << ": '" << quick.table.SlotText(slot) << "' against '"
                    << general.table.SlotText(slot) << "'";
    }
  }
}

// Lines that hold both fields are read a quicker way when no observer is
// told about them. Every name field of blanks and letters (2^14 of them),
// each with one of several frequency fields and line ends, whether a read
// holds the whole list or a few lines.
TEST(NameListLoaderTest, TheQuickWayStoresWhatTheGeneralWayStores) {
  const char* const fields[] = {" 0.000", " 0.002", "-0.001", "  0.01",
                                "0.0015", " 1e-3 ", "   &H2", "      "};
  const char* const line_ends[] = {"\r\n", "\n", "\r", "  1.234      5\r\n"};
  std::string bytes;
  for (uint32_t pattern = 0; pattern < (uint32_t{1} << kNameFieldLength); ++pattern) {
    for (size_t i = 0; i < kNameFieldLength; ++i) {
      bytes += (pattern >> i & 1) != 0 ? static_cast<char>('A' + i) : ' ';
    }
    bytes += std::string(fields[pattern % 8]) + line_ends[pattern / 8 % 4];
  }
  for (const size_t chunk : {size_t{1} << 20, size_t{61}}) {
    ExpectQuickAndGeneralLoadsEqual(bytes, 400000, chunk);
  }
}

// A line shorter than its two fields ends at its line end, however the
// bytes after it would read as the rest of a line: here the next line puts
// a census-shaped field just where this line's frequency field would be.
TEST(NameListLoaderTest, TheQuickWayEndsAShortLineAtItsLineEnd) {
  std::string bytes;
  for (const std::string line_end : {"\r\n", "\n", "\r"}) {
    for (size_t length = 0; length + line_end.size() <= kNameFieldLength; ++length) {
      bytes += std::string(length, 'S') + line_end;
      bytes += std::string(kNameFieldLength - length - line_end.size(), 'N') + " 0.002" + " 0.001" +
               line_end;
    }
  }
  ExpectQuickAndGeneralLoadsEqual(bytes, 1000, 1 << 20);
}

// A read that ends one byte into a line leaves that byte pending, and the
// quick way must not take the rest of the line for a line of its own: read
// one byte late, a field of "  0.90" with a 6 after it has the census shape.
// Lines of 23 bytes in reads of 24 put the second read one byte into a line.
TEST(NameListLoaderTest, TheQuickWayWaitsForALineBegunInTheLastRead) {
  std::string bytes;
  for (int i = 0; i < 20; ++i) bytes += Line("N" + std::to_string(i), "  0.90") + "6\r\n";
  ExpectQuickAndGeneralLoadsEqual(bytes, 20000, 24);
}

// A run that reaches past the table's end is stored as far as it fits, and
// one that starts past it stores nothing, whichever way a line is read.
// Every capacity from one slot to more than the list needs, with a first
// line that the quick way leaves to the general one (an empty name, whose
// text a slot stored one past the end would overwrite) and without, when
// the quick way alone also counts the names.
TEST(NameListLoaderTest, TheQuickWayEndsAtTheTablesEndAsTheGeneralWayDoes) {
  const char* const fields[] = {" 0.000", " 0.001", " 0.002"};
  std::string lines;
  int32_t slots = 0;
  for (int i = 0; i < 30; ++i) {
    lines += Line("N" + std::to_string(i), fields[i % 3]) + "\r\n";
    slots += 1 + i % 3;
  }
  for (const std::string& first_line : {std::string(), Line("", "0.000") + "\r\n"}) {
    SCOPED_TRACE(first_line.empty() ? "every line quick" : "an empty name first");
    for (int32_t capacity = 1; capacity <= slots + 2; ++capacity) {
      ExpectQuickAndGeneralLoadsEqual(first_line + lines, capacity, 1 << 20);
    }
  }
}

TEST(NameListLoaderTest, AFailedReadDropsThePartialLineAndCountsItEmpty) {
  // Reads of 4 bytes: "A\r\nB", "BBBB", then a failure that loses those five
  // B's; the next read goes on with the sixth.
  const std::string bytes = "A\r\nBBBBBB\r\nC\r\n";
  {
    SCOPED_TRACE("one failed read");
    MemoryInputFile file(bytes, 4, {2});
    const NameListLoad load = LoadNameTableFrom(file, 6);
    EXPECT_EQ(DescribeSlots(load.table), "A 1, '' 2, B 3, C 4, '' 5-6");
    EXPECT_EQ(load.read_failure, "simulated read failure");
    EXPECT_FALSE(load.Usable()) << "a list with a gap must not pass for a whole one";
  }
  {
    SCOPED_TRACE("two failed reads in a row end the file");
    MemoryInputFile file(bytes, 4, {2, 3});
    const NameListLoad load = LoadNameTableFrom(file, 6);
    EXPECT_EQ(DescribeSlots(load.table), "A 1, '' 2-6");
    EXPECT_EQ(load.table.filled_total(), 2);
  }
  {
    SCOPED_TRACE("the first read fails, and the next goes on");
    MemoryInputFile file(bytes, 4, {0});
    const NameListLoad load = LoadNameTableFrom(file, 6);
    EXPECT_EQ(DescribeSlots(load.table), "'' 1, A 2, BBBBBB 3, C 4, '' 5-6");
  }
  {
    SCOPED_TRACE("a line feed after a failed read ends an empty line");
    MemoryInputFile file("A\r\nBBBBB\nC\r\n", 4, {2});
    const NameListLoad load = LoadNameTableFrom(file, 6);
    EXPECT_EQ(DescribeSlots(load.table), "A 1, '' 2-3, C 4, '' 5-6");
  }
}

TEST(NameListLoaderTest, OverwrittenNamesDoNotPileUp) {
  // Each pair of lines stores a new name over the slots after the first
  // lines and steps back, so the store must drop names no slot refers to
  // any more. A name of one slot is stored another way than a longer run;
  // both must. A name stored before the churn, after one already dropped
  // and beside an empty slot, must keep its text while the others move.
  const std::string lasting = Line("GONE", "0.000") + "\r\n" + Line("Z", "-0.002") + "\r\n" +
                              Line("LASTING", "0.000") + "\r\n" + Line("", "0.000") + "\r\n";
  struct Case {
    const char* what;
    std::string first_lines;
    const char* frequency;
    const char* step_back;
    int32_t capacity;
    std::string slots;
    int32_t names_stored;
  };
  const Case cases[] = {
      {"runs of two slots", "", "0.001", "-0.003", 3, "KEEP 1-2, '' 3", 1},
      {"single slots", "", "0.000", "-0.002", 3, "KEEP 1, '' 2-3", 1},
      {"a name that lasts", lasting, "0.001", "-0.003", 4, "LASTING 1, '' 2, KEEP 3-4", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = c.first_lines;
    for (int i = 0; i < 5000; ++i) {
      bytes += Line("N" + std::to_string(i), c.frequency) + "\r\n";
      bytes += Line("Z", c.step_back) + "\r\n";
    }
    bytes += Line("KEEP", c.frequency);
    const NameListLoad load = LoadBytes(bytes, c.capacity);
    EXPECT_EQ(DescribeSlots(load.table), c.slots);
    EXPECT_EQ(load.names_stored, c.names_stored);
  }
}

TEST(NameListLoaderTest, CountsTheNamesItStored) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t names;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"blank names only", "\r\n\r\n" + Line("", "0.500") + "\r\n", 0},
      {"two names and a blank", Line("A", "0.001") + "\r\n\r\n" + Line("B", "0.001"), 2},
      {"a name pushed past the capacity", Line("A", "0.009") + "\r\n" + Line("B", "0.001"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadBytes(c.bytes, 10).names_stored, c.names);
  }
}

TEST(NameListLoaderTest, ReadsFilesAndReportsOnesThatCannotBeOpened) {
  ScratchFolder folder;
  const std::string path = folder.Write("LASTNAMES.TXT", Line("SMITH", "0.906") + "\r\n");
  const NameListLoad loaded = LoadNameTable(path, 1000);
  EXPECT_TRUE(loaded.opened);
  EXPECT_TRUE(loaded.Usable());
  EXPECT_EQ(loaded.read_failure, "");
  EXPECT_EQ(loaded.names_stored, 1);
  EXPECT_EQ(DescribeSlots(loaded.table), "SMITH 1-907, '' 908-1000");

  const NameListLoad missing = LoadNameTable(folder.PathOf("FIRSTNAMES.TXT"), 5);
  EXPECT_FALSE(missing.opened);
  EXPECT_FALSE(missing.Usable());
  EXPECT_FALSE(missing.open_failure.empty());
  EXPECT_EQ(missing.table.capacity(), 5);
  EXPECT_EQ(DescribeSlots(missing.table), "'' 1-5");
  EXPECT_EQ(missing.table.filled_total(), 0);
}

TEST(NameListLoaderTest, ReleaseLeavesNoSlots) {
  NameListLoad load = LoadBytes(Line("A", "0.001"), 5);
  ReleaseNameTable(load.table);
  EXPECT_EQ(load.table.capacity(), 0);
  EXPECT_EQ(load.table.filled_total(), 0);
}

}  // namespace
}  // namespace ostrelle
