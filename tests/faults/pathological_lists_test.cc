// Name lists no one would write on purpose: a gigabyte line, a million empty
// lines, frequencies at the ends of the number range. The loader must read
// each to its end with memory bounded by the table and its read buffer (the
// benchmark measures that), and store exactly what the lines say.

#include <gtest/gtest.h>

#include <string>

#include "core/name_list_loader.h"
#include "tests/faults/generated_input_file.h"
#include "tests/test_lists.h"

namespace ostrelle {
namespace {

constexpr uint64_t kGigabyte = uint64_t{1} << 30;

TEST(PathologicalListsTest, AGigabyteLineIsReadToItsEndAndTheNextLineStillCounts) {
  struct Case {
    const char* what;
    std::string head;
    std::string first_name;
    int32_t first_slots;
  };
  const Case cases[] = {
      {"fields first, then a gigabyte of rest", "HUGE          0.002", "HUGE", 3},
      {"a gigabyte from the first column", "", "XXXXXXXXXXXXXX", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeneratedInputFile file(c.head, "X", kGigabyte, "\r\n" + Line("AFTER", "0.001") + "\r\n");
    const NameListLoad load = LoadNameTableFrom(file, 10);
    EXPECT_EQ(file.bytes_read(), file.size());
    EXPECT_EQ(load.table.SlotText(1), c.first_name);
    EXPECT_EQ(load.table.SlotText(c.first_slots), c.first_name);
    EXPECT_EQ(load.table.SlotText(c.first_slots + 1), "AFTER");
    EXPECT_EQ(load.table.SlotText(c.first_slots + 2), "AFTER");
    EXPECT_EQ(load.table.filled_total(), c.first_slots + 2);
    EXPECT_EQ(load.names_stored, 2);
  }
}

TEST(PathologicalListsTest, AMillionEmptyLinesFillAMillionEmptySlots) {
  for (const char* line_end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(line_end)));
    {
      SCOPED_TRACE("a table too small for them: the name after them is left out");
      GeneratedInputFile file("", line_end, 1000000, Line("LAST", "0.001") + "\r\n");
      const NameListLoad load = LoadNameTableFrom(file, kFirstNameCapacity);
      EXPECT_EQ(load.table.filled_total(), kFirstNameCapacity);
      EXPECT_EQ(load.names_stored, 0);
      EXPECT_EQ(load.table.SlotText(kFirstNameCapacity), "");
    }
    {
      SCOPED_TRACE("a table with room: the name comes right after them");
      GeneratedInputFile file("", line_end, 1000000, Line("LAST", "0.001") + "\r\n");
      const NameListLoad load = LoadNameTableFrom(file, 1000003);
      EXPECT_EQ(load.table.filled_total(), 1000002);
      EXPECT_EQ(load.names_stored, 1);
      EXPECT_EQ(load.table.SlotText(1000000), "");
      EXPECT_EQ(load.table.SlotText(1000001), "LAST");
      EXPECT_EQ(load.table.SlotText(1000002), "LAST");
      EXPECT_EQ(load.table.SlotText(1000003), "");
    }
  }
}

TEST(PathologicalListsTest, FrequenciesAtTheEndsOfTheRangeKeepTheRunningTotalExact) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string slot_1;
    std::string last_slot;
    int32_t filled_total;
    int32_t names;
  };
  const Case cases[] = {
      {"1e300 fills the whole table and leaves no room after it",
       Line("BIG", "1e300") + "\r\n" + Line("AFTER", "0.001") + "\r\n", "BIG", "BIG",
       kLastNameCapacity, 1},
      // -1e300 and 1e300 give the least and the greatest 32-bit counts,
      // which add up to -1: the next name starts at slot 0, so only its
      // second slot is stored.
      {"-1e300 then 1e300 leave the total just below 0",
       Line("NEG", "-1e300") + "\r\n" + Line("BIG", "1e300") + "\r\n" + Line("AFTER", "0.001") +
           "\r\n",
       "AFTER", "", 1, 1},
      {"negative frequencies that keep the total below 0 to the end",
       Line("A", "0.009") + "\r\n" + Line("Z", "-0.020") + "\r\n", "A", "", 0, 0},
      {"a frequency beyond the single-precision range", Line("BIG", "9e999") + "\r\n", "BIG", "BIG",
       kLastNameCapacity, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeneratedInputFile file(c.bytes, " ", 0, "");
    const NameListLoad load = LoadNameTableFrom(file, kLastNameCapacity);
    EXPECT_EQ(load.table.SlotText(1), c.slot_1);
    EXPECT_EQ(load.table.SlotText(kLastNameCapacity), c.last_slot);
    EXPECT_EQ(load.table.filled_total(), c.filled_total);
    EXPECT_EQ(load.names_stored, c.names);
  }
}

}  // namespace
}  // namespace ostrelle
