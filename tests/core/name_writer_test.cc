/*
 * Checks how drawn names become lines and how a run reports its outcome, from one line put in a
 * char array up to whole runs on disk files. Many tests go through WriteToMemory, which seeds the
 * draws, writes to a MemoryOutputFile and returns its bytes, and some split those with Lines. The
 * draws share one sequence that no test passes around as an object, so a seed call has to come
 * right before the draws it is meant to fix. Failures are staged by giving the memory file little
 * room or a failing close, and by paths that cannot be opened.
 */
#include "core/name_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_list_loader.h"
#include "core/random_draws.h"
#include "tests/test_files.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

// Cuts at each CR LF and leaves the two bytes out of the lines. "A\r\nB\r\n" is cut at 1 and 4,
// which gives "A" and "B" and leaves start at 6, the size. Empty bytes give no lines.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  // start stands just behind the last CR LF found, so a tail without its line end leaves it short
  // of the size. That tail is not among the lines returned, so this check is what reveals it.
  EXPECT_EQ(start, bytes.size()) << "the output does not end with CR LF";
  return lines;
}

// Seeds first, so the bytes depend on the arguments alone and not on the draws of an earlier test.
// The checks are EXPECTs, so the bytes come back even from a run that failed.
std::string WriteToMemory(int32_t count, const NameTable& first, const NameTable& last,
                          float seed = 1.5f) {
  SeedNameDrawsWith(seed);
  MemoryOutputFile file;
  const WriteReport report = WriteRandomNamesTo(file, count, first, last);
  EXPECT_TRUE(report.created && report.complete) << report.failure;
  EXPECT_TRUE(file.closed());
  return file.bytes();
}

TEST(NameWriterTest, LineKUsesRandomValue2KMinus1ForTheSurnameAnd2KForTheFirstName) {
  const NameTable first = TableOf({{"ANN", 1}, {"BOB", 1}, {"CY", 1}}, 3);
  const NameTable last = TableOf({{"DOE", 1}, {"ROE", 1}, {"POE", 1}, {"LOW", 1}, {"FEW", 1}}, 5);
  const std::vector<std::string> lines = Lines(WriteToMemory(200, first, last, 777.25f));

  // Seeding again has to wait until the run is over, for its 200 lines used up 400 values of the
  // same sequence.
  SeedNameDrawsWith(777.25f);
  ASSERT_EQ(lines.size(), 200u);
  for (const std::string& line : lines) {
    // The two draws are statements of their own to fix their order. As operands of one +
    // expression they could be evaluated in either order.
    const int32_t surname_slot = SlotForRandomValue(5, NextRandomValue());
    const int32_t first_name_slot = SlotForRandomValue(3, NextRandomValue());
    EXPECT_EQ(line, std::string(first.SlotText(first_name_slot)) + " " +
                        std::string(last.SlotText(surname_slot)));
  }
}

TEST(NameWriterTest, DrawsCoverTheFilledSlotsOnly) {
  // One name in a table of the full first-name capacity: drawing over the
  // capacity would give an empty name almost every time.
  const NameTable first = TableOf({{"JOHN", 1}}, kFirstNameCapacity);
  const NameTable last = TableOf({{"SMITH", 1}, {"JONES", 1}}, kLastNameCapacity);
  // ASSERT ends the test at the first wrong line, where EXPECT could report up to 500 of them.
  for (const std::string& line : Lines(WriteToMemory(500, first, last))) {
    ASSERT_TRUE(line == "JOHN SMITH" || line == "JOHN JONES") << line;
  }
}

// The space and the line end are written whatever is missing, so a line with neither name is still
// the three bytes " \r\n".
TEST(NameWriterTest, EmptyTablesGiveEmptyNamesAroundTheSpace) {
  const NameTable empty(10);
  const NameTable first = TableOf({{"JOHN", 1}}, 1);
  const NameTable last = TableOf({{"SMITH", 1}}, 1);
  struct Case {
    const char* what;
    // The cases hold references, so the tables must be declared before them and outlive the loop.
    const NameTable& first;
    const NameTable& last;
    const char* line;
  };
  const Case cases[] = {
      {"no first names", empty, last, " SMITH"},
      {"no surnames", first, empty, "JOHN "},
      {"neither", empty, empty, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WriteToMemory(2, c.first, c.last), std::string(c.line) + "\r\n" + c.line + "\r\n");
  }
}

// The bytes above 0x7F stand alone and do not form valid UTF-8, so a conversion on the way to the
// file would change them. Each escape ends where it should because the next letter is no hex
// digit; a name with A to F there would need its literal split.
TEST(NameWriterTest, BytesReachTheFileUnchanged) {
  const NameTable first = TableOf({{"J\xD6RG", 1}}, 1);
  const NameTable last = TableOf({{"M\xDCLLER-\xC9tienne", 1}}, 1);
  EXPECT_EQ(WriteToMemory(1, first, last), "J\xD6RG M\xDCLLER-\xC9tienne\r\n");
}

TEST(NameWriterTest, TheSameSeedGivesTheSameFile) {
  const NameTable first = TableOf({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}, 4);
  const NameTable last = TableOf({{"E", 1}, {"F", 1}, {"G", 1}, {"H", 1}}, 4);
  EXPECT_EQ(WriteToMemory(300, first, last, 42.0f), WriteToMemory(300, first, last, 42.0f));
  // Without this check a writer that ignored the seed would pass. Four names on either side give
  // 16 possible lines, so 300 lines agreeing by chance is out of the question.
  EXPECT_NE(WriteToMemory(300, first, last, 42.0f), WriteToMemory(300, first, last, 43.0f));
}

TEST(NameWriterTest, WritesThroughAFixedBuffer) {
  const NameTable first = TableOf({{"MAXIMILIANUSXX", 1}}, 1);
  const NameTable last = TableOf({{"WOLFESCHLEGELS", 1}}, 1);
  SeedNameDrawsWith(0.0f);
  MemoryOutputFile file;
  ASSERT_TRUE(WriteRandomNamesTo(file, kMaxNameCount, first, last).complete);
  // Two names of 14 bytes, the space and CR LF: 31 bytes a line.
  const size_t line_size = 14 + 1 + 14 + 2;
  EXPECT_EQ(file.bytes().size(), kMaxNameCount * line_size);
  // Adding 65535 before dividing rounds up, so that a last, partly filled block counts as a write:
  // 65536 bytes make 1 write and 65537 make 2. A write for each line would give kMaxNameCount
  // instead.
  EXPECT_EQ(file.writes(), static_cast<int>((kMaxNameCount * line_size + 65535) / 65536));
}

// Slot texts are copied into a line in fixed steps whatever their length;
// the bytes copied past a name must never show. Every pair of name lengths
// from 0 to 14, again and again, so that lines also meet the buffer's end
// at every offset; the same names as ordinary texts give the same lines.
TEST(NameWriterTest, SlotTextLinesHoldJustTheirNamesWhateverTheirLengths) {
  std::vector<std::pair<std::string, int>> names_and_slots = {{"", 1}};
  for (size_t length = 1; length <= kMaxNameLength; ++length) {
    // A letter of its own for each length, from 'B' for 1 to 'O' for 14, so that bytes left over
    // from another name show up. Slot k then holds a name of k - 1 letters.
    names_and_slots.emplace_back(std::string(length, static_cast<char>('A' + length)), 1);
  }
  const auto slots = static_cast<int32_t>(names_and_slots.size());
  const NameTable table = TableOf(names_and_slots, slots);
  MemoryOutputFile file;
  OutputBuffer buffer(file);
  MemoryOutputFile ordinary_file;
  OutputBuffer ordinary_buffer(ordinary_file);
  std::string expected;
  for (int repeat = 0; repeat < 300; ++repeat) {
    for (int32_t first = 1; first <= slots; ++first) {
      for (int32_t last = 1; last <= slots; ++last) {
        AppendSlotTextLine(buffer, table.SlotText(first), table.SlotText(last));
        // Real copies, so that AppendNameLine gets texts with no slot behind them.
        const std::string first_name(table.SlotText(first));
        const std::string surname(table.SlotText(last));
        AppendNameLine(ordinary_buffer, first_name, surname);
        expected += first_name + " " + surname + "\r\n";
      }
    }
  }
  // Bytes still held in the buffers reach the files only now, so ok() is asked afterwards, when
  // the last write has had its chance to fail.
  buffer.Flush();
  ordinary_buffer.Flush();
  ASSERT_TRUE(buffer.ok());
  ASSERT_TRUE(ordinary_buffer.ok());
  ASSERT_EQ(file.bytes().size(), expected.size());
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on a failure. They run to
  // 300 times 225 lines, over a megabyte.
  EXPECT_TRUE(file.bytes() == expected) << "the slot text lines differ";
  ASSERT_EQ(ordinary_file.bytes().size(), expected.size());
  EXPECT_TRUE(ordinary_file.bytes() == expected) << "the ordinary text lines differ";
}

// A line is put in place the same way for either kind of text; only a slot
// text's copy may write past the line, and no further than the room a
// buffer keeps behind it.
TEST(NameWriterTest, EachKindOfTextPutsTheSameLineWithinItsRoom) {
  // Three names in four slots: slot 4 stays unfilled and serves as the empty name in the cases.
  const NameTable table = TableOf({{"A", 1}, {"MAXIMILIANUSXX", 1}, {"WOLFESCHLEGELS", 1}}, 4);
  struct Case {
    int32_t first_slot;
    int32_t surname_slot;
    std::string line;
    LineEnd end = LineEnd::kCrLf;
  };
  const Case cases[] = {
      {1, 4, "A \r\n"},  // the longest copy past the line: an empty surname's
      {4, 4, " \r\n"},
      {2, 1, "MAXIMILIANUSXX A\r\n"},
      {2, 3, "MAXIMILIANUSXX WOLFESCHLEGELS\r\n"},
      // LF alone: one byte shorter, so the copy past it is one byte longer.
      {1, 4, "A \n", LineEnd::kLf},
      {4, 4, " \n", LineEnd::kLf},
      {2, 3, "MAXIMILIANUSXX WOLFESCHLEGELS\n", LineEnd::kLf},
  };
  constexpr char kUntouched = '#';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Room for the longest line, a whole copy behind it and 8 bytes more, so that marks are left
    // to check beyond the furthest permitted write.
    char room[kMaxNameLineLength + NameTable::kTextCopyLength + 8];
    const char* const room_end = room + sizeof room;
    // Takes the bytes from end to the end of the room. They equal the same number of marks only if
    // nothing was written there, and no case's line contains the mark.
    const auto bytes_after = [&](const char* end) { return std::string(end, room_end); };
    const auto untouched_from = [&](const char* end) {
      return std::string(static_cast<size_t>(room_end - end), kUntouched);
    };

    std::memset(room, kUntouched, sizeof room);
    const std::string first_name(table.SlotText(c.first_slot));
    const std::string surname(table.SlotText(c.surname_slot));
    const char* end = PutNameLine<std::string_view>(room, first_name, surname, c.end);
    EXPECT_EQ(std::string(static_cast<const char*>(room), end), c.line);
    EXPECT_EQ(bytes_after(end), untouched_from(end)) << "an ordinary text wrote past its line";

    // The call above left the very line expected now. Without fresh marks, a PutSlotTextLine that
    // wrote nothing could pass on those old bytes.
    std::memset(room, kUntouched, sizeof room);
    end = PutSlotTextLine(room, table.SlotText(c.first_slot), table.SlotText(c.surname_slot),
                          c.end);
    EXPECT_EQ(std::string(static_cast<const char*>(room), end), c.line);
    // The kSlotTextLineOverrun bytes right behind the line may hold anything, so the check starts
    // after them.
    EXPECT_EQ(bytes_after(end + kSlotTextLineOverrun), untouched_from(end + kSlotTextLineOverrun))
        << "a slot text wrote past the room behind its line";
  }
}

// "JOHN SMITH\r\n" is 12 bytes. Two lines take 24 of the 25 bytes, and the one left gets the "J"
// of the third. The file was opened, so created stays true.
TEST(NameWriterTest, AFullDiskIsReportedAndWhatFitsIsKept) {
  const NameTable first = TableOf({{"JOHN", 1}}, 1);
  const NameTable last = TableOf({{"SMITH", 1}}, 1);
  MemoryOutputFile file(/*capacity=*/25);
  const WriteReport report = WriteRandomNamesTo(file, 10, first, last);
  EXPECT_TRUE(report.created);
  EXPECT_FALSE(report.complete);
  EXPECT_EQ(report.failure, "There is not enough space on the disk.");
  EXPECT_EQ(file.bytes(), "JOHN SMITH\r\nJOHN SMITH\r\nJ");
  EXPECT_TRUE(file.closed());
}

// Bytes that seemed written can still fail to reach the disk when the file
// is closed; such a run is no success, and the first failure is the one told.
TEST(NameWriterTest, AFailedCloseIsReported) {
  const NameTable first = TableOf({{"JOHN", 1}}, 1);
  const NameTable last = TableOf({{"SMITH", 1}}, 1);
  struct Case {
    const char* what;
    // Three lines are 36 bytes: 1000 holds them all, while 5 makes the write fail before the close
    // does.
    size_t room;
    std::string failure;
  };
  const Case cases[] = {
      {"every byte written, then the close fails", 1000, "Input/output error"},
      {"a full disk, then the close fails", 5, "There is not enough space on the disk."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryOutputFile file(c.room);
    file.FailCloseWith("Input/output error");
    const WriteReport report = WriteRandomNamesTo(file, 3, first, last);
    EXPECT_TRUE(report.created);
    EXPECT_FALSE(report.complete);
    EXPECT_EQ(report.failure, c.failure);
    EXPECT_TRUE(file.closed());
  }
}

// A reader that went away is told apart from every other failure, so that
// the run can end quietly; the first failure decides, as for its reason.
TEST(NameWriterTest, AReaderThatWentAwayIsToldApartFromOtherFailures) {
  const NameTable first = TableOf({{"JOHN", 1}}, 1);
  const NameTable last = TableOf({{"SMITH", 1}}, 1);
  struct Case {
    const char* what;
    size_t room;
    // This has an effect only once the room is used up. The last case sets it with 1000 bytes of
    // room for 36 and still ends complete.
    bool reader_leaves;
    const char* close_failure;  // null: the close succeeds
    bool close_reader_gone;
    bool complete, reader_gone;
    std::string failure;
  };
  const Case cases[] = {
      {"the reader leaves", 5, true, nullptr, false, false, true, "Broken pipe"},
      {"a full disk", 5, false, nullptr, false, false, false,
       "There is not enough space on the disk."},
      {"the reader leaves, then the close fails", 5, true, "Input/output error", false, false,
       true, "Broken pipe"},
      {"a full disk, then the close finds the reader gone", 5, false, "Broken pipe", true, false,
       false, "There is not enough space on the disk."},
      {"every byte written, then the close finds the reader gone", 1000, false, "Broken pipe",
       true, false, true, "Broken pipe"},
      {"every byte written, then the close fails", 1000, false, "Input/output error", false,
       false, false, "Input/output error"},
      {"every byte written", 1000, true, nullptr, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryOutputFile file(c.room);
    if (c.reader_leaves) file.LoseReaderWhenFull();
    // The second argument says whether the failing close counts as a reader gone. After a full
    // disk it must not change reader_gone, which was settled by the earlier failure.
    if (c.close_failure) file.FailCloseWith(c.close_failure, c.close_reader_gone);
    const WriteReport report = WriteRandomNamesTo(file, 3, first, last);
    EXPECT_EQ(report.complete, c.complete);
    EXPECT_EQ(report.reader_gone, c.reader_gone);
    EXPECT_EQ(report.failure, c.failure);
  }
}

// GoogleTest builds a new fixture for each test, so none sees another's files. With one name in
// either table a line is "JOHN SMITH" whatever is drawn, and no seed is needed.
class NameWriterFileTest : public ::testing::Test {
 protected:
  NameTable first_ = TableOf({{"JOHN", 1}}, 1);
  NameTable last_ = TableOf({{"SMITH", 1}}, 1);
  ScratchFolder folder_;
};

TEST_F(NameWriterFileTest, CountsOfZeroAndBelowEmptyTheFile) {
  for (int16_t count : {int16_t{0}, int16_t{-1}, int16_t{-32768}}) {
    SCOPED_TRACE(count);
    // Written anew for each count. Otherwise the second and third would meet a file already
    // emptied by the first and prove nothing.
    const std::string path = folder_.Write("names.txt", "an older and longer file\r\n");
    const WriteReport report = WriteRandomNames(path, count, first_, last_);
    EXPECT_TRUE(report.created && report.complete) << report.failure;
    EXPECT_EQ(ReadWholeFile(path), "");
  }
}

// Two lines are 24 bytes. Writing over the old file without cutting it short would leave 4976 of
// its 5000 bytes behind them.
TEST_F(NameWriterFileTest, ALongerExistingFileKeepsNoneOfItsBytes) {
  const std::string path = folder_.Write("names.txt", std::string(5000, 'x'));
  ASSERT_TRUE(WriteRandomNames(path, 2, first_, last_).complete);
  EXPECT_EQ(ReadWholeFile(path), "JOHN SMITH\r\nJOHN SMITH\r\n");
}

TEST_F(NameWriterFileTest, CreatesAMissingFile) {
  const std::string path = folder_.PathOf("new.txt");
  ASSERT_TRUE(WriteRandomNames(path, 1, first_, last_).complete);
  EXPECT_EQ(ReadWholeFile(path), "JOHN SMITH\r\n");
}

TEST_F(NameWriterFileTest, WritesTheMostLinesARunCanAskFor) {
  const std::string path = folder_.PathOf("many.txt");
  // 32767 is the highest value of an int16_t.
  ASSERT_TRUE(WriteRandomNames(path, 32767, first_, last_).complete);
  EXPECT_EQ(Lines(ReadWholeFile(path)).size(), 32767u);
}

TEST_F(NameWriterFileTest, AFileThatCannotBeOpenedIsReportedAndNothingIsCreated) {
  struct Case {
    const char* what;
    std::string path;
  };
  const Case cases[] = {
      {"a missing folder", folder_.PathOf("missing/names.txt")},
      {"a folder", folder_.path()},
      {"an empty path", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WriteReport report = WriteRandomNames(c.path, 5, first_, last_);
    EXPECT_FALSE(report.created);
    EXPECT_FALSE(report.complete);
    // The wording depends on the system and on the case, so the test asks just for some reason.
    EXPECT_FALSE(report.failure.empty());
  }
  // A writer that made the missing folder on its way to the file would leave it here.
  EXPECT_FALSE(FileExists(folder_.PathOf("missing")));
}

#ifndef _WIN32
// /dev/full opens like a normal file and then refuses writes for lack of space, so created is true
// while complete is not. This takes the path through a real system error, which the memory file
// only imitates.
TEST(NameWriterDeviceTest, AFullDeviceIsReported) {
  if (!FileExists("/dev/full")) GTEST_SKIP() << "/dev/full is not on this system";
  const NameTable first = TableOf({{"JOHN", 1}}, 1);
  const NameTable last = TableOf({{"SMITH", 1}}, 1);
  const WriteReport report = WriteRandomNames("/dev/full", 3, first, last);
  EXPECT_TRUE(report.created);
  EXPECT_FALSE(report.complete);
  EXPECT_NE(report.failure.find("space"), std::string::npos) << report.failure;
}
#endif

}  // namespace
}  // namespace ostrelle
