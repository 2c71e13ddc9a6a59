// The default lists the build makes from the packaged US name frequencies:
// they must load whole, stay within their tables, and keep the source's
// weights.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/full_name_draws.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

std::string DefaultList(const char* name) {
  return std::string(OSTRELLE_DEFAULT_LISTS_DIR) + "/" + name;
}

// Slots a name holds: the length of its run.
int32_t SlotsOf(const NameTable& table, const std::string& name) {
  int32_t slots = 0;
  for (int32_t slot = 1; slot <= table.filled_total(); ++slot) slots += table.SlotText(slot) == name;
  return slots;
}

TEST(DefaultListsTest, LoadWholeWithinTheirTables) {
  struct Case {
    const char* file;
    int32_t capacity;
    int32_t names;  // the source's table sizes
  };
  const Case cases[] = {{kLastNamesFileName, kLastNameCapacity, 1000},
                        {kFirstNamesFileName, kFirstNameCapacity, 322}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const NameListLoad load = LoadNameTable(DefaultList(c.file), c.capacity);
    ASSERT_TRUE(load.opened) << load.open_failure;
    EXPECT_EQ(load.names_stored, c.names) << "a name was lost or pushed past the capacity";
    EXPECT_LE(load.table.filled_total(), c.capacity);
    // Scaled to fill the table: the rounding of 1,000 names loses little.
    EXPECT_GT(load.table.filled_total(), c.capacity - c.names);
  }
}

TEST(DefaultListsTest, KeepTheWeightsOfTheSource) {
  const NameListLoad last = LoadNameTable(DefaultList(kLastNamesFileName), kLastNameCapacity);
  ASSERT_TRUE(last.opened);
  // The source weighs Smith 0.021712045 and Johnson 0.01696938.
  const double source_ratio = 0.021712045 / 0.01696938;
  const double slot_ratio =
      static_cast<double>(SlotsOf(last.table, "Smith")) / SlotsOf(last.table, "Johnson");
  EXPECT_NEAR(slot_ratio, source_ratio, 0.002);

  // And draws follow the slots: Smith is 2.17 % of the source's weight.
  SeedNameDrawsWith(2718.0f);
  constexpr int kDraws = 200000;
  int smiths = 0;
  for (int i = 0; i < kDraws; ++i) {
    smiths += last.table.SlotText(DrawSlot(DrawnSlotCount(last.table))) == "Smith";
  }
  EXPECT_NEAR(static_cast<double>(smiths) / kDraws, 0.0217, 0.0017);
}

}  // namespace
}  // namespace ostrelle
