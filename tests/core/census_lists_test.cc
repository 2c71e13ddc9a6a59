// The Census Bureau's 1990 lists, read from the shared data folder: they are
// the lists the program is made for, so they pin the slot arithmetic and the
// weights of the draws on real data.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/full_name_draws.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

class CensusListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = CensusFolder();
    if (folder_.empty()) {
      GTEST_SKIP() << "the census lists are not at " << OSTRELLE_CENSUS_DIR
                   << "; skipping the tests on real lists";
    }
  }
  std::string PathOf(const char* name) const { return folder_ + "/" + name; }

  std::string folder_;
};

TEST_F(CensusListsTest, BothListsLoadAndFillTheirTables) {
  const NameListLoad first = LoadNameTable(PathOf("dist.male.first"), kFirstNameCapacity);
  ASSERT_TRUE(first.opened) << first.open_failure;
  EXPECT_EQ(first.table.filled_total(), 91271);
  EXPECT_EQ(first.names_stored, 1219);
  EXPECT_EQ(first.table.SlotText(1), "JAMES");
  EXPECT_EQ(first.table.SlotText(3319), "JAMES");  // 3.318 % gives 3319 slots
  EXPECT_EQ(first.table.SlotText(3320), "JOHN");
  EXPECT_EQ(first.table.SlotText(kFirstNameCapacity), "");

  // The surname list asks for 168389 slots, 20 more than its table holds.
  const NameListLoad last = LoadNameTable(PathOf("dist.all.last"), kLastNameCapacity);
  ASSERT_TRUE(last.opened) << last.open_failure;
  EXPECT_EQ(last.table.filled_total(), 168389 - 20);
  EXPECT_EQ(last.table.SlotText(1), "SMITH");
  EXPECT_FALSE(last.table.SlotText(kLastNameCapacity).empty());
}

TEST_F(CensusListsTest, DrawsFollowTheWeights) {
  const NameListLoad first = LoadNameTable(PathOf("dist.male.first"), kFirstNameCapacity);
  ASSERT_TRUE(first.opened);
  constexpr int kDraws = 400000;
  std::map<std::string, int> drawn;
  SeedNameDrawsWith(31415.0f);
  const int32_t range = DrawnSlotCount(first.table);
  for (int i = 0; i < kDraws; ++i) ++drawn[std::string(first.table.SlotText(DrawSlot(range)))];

  // Slot counts of the most common names: frequency × 1000 + 1.
  const std::map<std::string, int> slots = {
      {"JAMES", 3319}, {"JOHN", 3272}, {"ROBERT", 3144}, {"MICHAEL", 2630}, {"WILLIAM", 2452}};
  for (const auto& [name, count] : slots) {
    SCOPED_TRACE(name);
    const double p = static_cast<double>(count) / 91271;
    const double sigma = std::sqrt(p * (1 - p) / kDraws);
    EXPECT_NEAR(static_cast<double>(drawn[name]) / kDraws, p, 5 * sigma);
  }
  EXPECT_EQ(drawn.count(""), 0u) << "a draw fell beyond the filled slots";
}

// Adds up the slots that fell outside the table, over every line.
class SlotsOutsideCounter : public NameListObserver {
 public:
  void OnLine(const NameListLine& line) override { slots_outside += line.slots_outside; }
  int64_t slots_outside = 0;
};

TEST_F(CensusListsTest, TheFemaleListFillsItsTableWholeAndMaryComesUpAsHerSlotsSay) {
  SlotsOutsideCounter outside;
  const NameListLoad female =
      LoadNameTable(PathOf("dist.female.first"), kFemaleFirstNameCapacity, &outside);
  ASSERT_TRUE(female.opened) << female.open_failure;
  // The capacity is the whole list as the slot rule counts it: every slot
  // fits, and none is left over.
  EXPECT_EQ(outside.slots_outside, 0);
  EXPECT_EQ(female.table.filled_total(), kFemaleFirstNameCapacity);
  EXPECT_EQ(female.names_stored, 4275);
  EXPECT_EQ(female.table.SlotText(2630), "MARY");  // 2.629 % gives 2630 slots
  EXPECT_EQ(female.table.SlotText(2631), "PATRICIA");
  EXPECT_FALSE(female.table.SlotText(kFemaleFirstNameCapacity).empty());

  constexpr int kDraws = 400000;
  SeedNameDrawsWith(27182.0f);
  int marys = 0;
  for (int i = 0; i < kDraws; ++i) {
    marys += female.table.SlotText(DrawSlot(DrawnSlotCount(female.table))) == "MARY";
  }
  const double p = 2630.0 / kFemaleFirstNameCapacity;
  EXPECT_NEAR(static_cast<double>(marys) / kDraws, p, 5 * std::sqrt(p * (1 - p) / kDraws));
}

}  // namespace
}  // namespace ostrelle
