// The name sets the build makes from the packaged name frequencies, one
// folder per country: each list (surnames, male and female first names) must
// load whole, fill its table, and give its most frequent name as often as
// the source weighs it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/full_name_draws.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

std::string DefaultList(const std::string& set, const char* file) {
  const std::string folder = std::string(OSTRELLE_DEFAULT_LISTS_DIR);
  return set.empty() ? folder + "/" + file : folder + "/" + set + "/" + file;
}

// Without python3-fake-factory the build makes no lists: say so rather than
// fail. Once it could make them, a missing list is a fault.
bool DefaultListsMissing() {
  return !OSTRELLE_DEFAULT_LISTS_AVAILABLE &&
         !FileExists(DefaultList("us", kLastNamesFileName));
}
constexpr char kMissingMessage[] =
    "the name sets were not built: python3-fake-factory was not installed when the build "
    "was configured (sudo apt-get install python3-fake-factory, then configure again)";

// The name with the longest run of slots.
std::string NameWithMostSlots(const NameTable& table) {
  std::string best;
  int32_t best_run = 0;
  int32_t run = 0;
  for (int32_t slot = 1; slot <= table.filled_total(); ++slot) {
    run = slot > 1 && table.SlotText(slot) == table.SlotText(slot - 1) ? run + 1 : 1;
    if (run > best_run) {
      best_run = run;
      best = std::string(table.SlotText(slot));
    }
  }
  return best;
}

// Adds up the slots that fell outside the table, over every line.
class SlotsOutsideCounter : public NameListObserver {
 public:
  void OnLine(const NameListLine& line) override { slots_outside += line.slots_outside; }
  int64_t slots_outside = 0;
};

struct SetList {
  const char* set;
  const char* file;
  int32_t capacity;
  int32_t names;           // the provider table's size
  const char* top_name;    // its most frequent name
  double top_share;        // that name's share of the table's weights
};

// Weights as the providers give them, over the sum of their table.
const SetList kSetLists[] = {
    {"us", kLastNamesFileName, kLastNameCapacity, 1000, "Smith", 0.021712045 / 1.000000009},
    {"us", kFirstNamesFileName, kFirstNameCapacity, 322, "Michael", 0.045602241 / 0.999999994},
    {"nz", kLastNamesFileName, kLastNameCapacity, 600, "Smith", 948.0 / 34144},
    // 348 entries, one of them Nikau a second time, whose later weight stands.
    {"nz", kFirstNamesFileName, kFirstNameCapacity, 347, "Michael", 40099.0 / (1200178 - 53)},
    {"se", kLastNamesFileName, kLastNameCapacity, 200, "Johansson", 0.076124 / 1.000005},
    {"se", kFirstNamesFileName, kFirstNameCapacity, 200, "Erik", 0.041018 / 1.000004},
    {"fi", kLastNamesFileName, kLastNameCapacity, 400, "Korhonen", 0.011042 / 1.000002},
    {"fi", kFirstNamesFileName, kFirstNameCapacity, 199, "Juhani", 0.061356 / 1.0},
    {"us", kFemaleFirstNamesFileName, kFemaleFirstNameCapacity, 381, "Jennifer",
     0.029218839 / 1.000000007},
    // 426 entries, 8 names a second time, whose later weights stand.
    {"nz", kFemaleFirstNamesFileName, kFemaleFirstNameCapacity, 418, "Sarah", 19901.0 / 916945},
    {"se", kFemaleFirstNamesFileName, kFemaleFirstNameCapacity, 200, "Maria", 0.061211 / 1.000008},
    {"fi", kFemaleFirstNamesFileName, kFemaleFirstNameCapacity, 199, "Maria",
     0.044412 / 0.999997},
};

TEST(DefaultListsTest, EachSetLoadsWholeWithinItsTables) {
  if (DefaultListsMissing()) GTEST_SKIP() << kMissingMessage;
  for (const SetList& list : kSetLists) {
    SCOPED_TRACE(std::string(list.set) + "/" + list.file);
    SlotsOutsideCounter outside;
    const NameListLoad load = LoadNameTable(DefaultList(list.set, list.file), list.capacity,
                                            &outside);
    ASSERT_TRUE(load.Usable()) << load.open_failure << load.read_failure;
    EXPECT_EQ(load.names_stored, list.names) << "a name was lost or pushed past the capacity";
    EXPECT_EQ(outside.slots_outside, 0);
    EXPECT_LE(load.table.filled_total(), list.capacity);
    // Shared out to fill the table.
    EXPECT_EQ(load.table.filled_total(), list.capacity);
  }
}

TEST(DefaultListsTest, MostFrequentNameIsDrawnAsOftenAsTheSourceWeighsIt) {
  if (DefaultListsMissing()) GTEST_SKIP() << kMissingMessage;
  constexpr int kDraws = 200000;
  SeedNameDrawsWith(2718.0f);
  for (const SetList& list : kSetLists) {
    SCOPED_TRACE(std::string(list.set) + "/" + list.file + ": " + list.top_name);
    const NameListLoad load = LoadNameTable(DefaultList(list.set, list.file), list.capacity);
    ASSERT_TRUE(load.Usable());
    int top_draws = 0;
    for (int i = 0; i < kDraws; ++i) {
      top_draws += load.table.SlotText(DrawSlot(DrawnSlotCount(load.table))) == list.top_name;
    }
    // Four standard deviations of the draws, and 1 % for the slot that
    // rounding may give or take.
    const double spread = std::sqrt(list.top_share * (1 - list.top_share) / kDraws);
    EXPECT_NEAR(static_cast<double>(top_draws) / kDraws, list.top_share,
                4 * spread + 0.01 * list.top_share);
    EXPECT_EQ(NameWithMostSlots(load.table), list.top_name);
  }
}

TEST(DefaultListsTest, DefaultListsAreTheUsSet) {
  if (DefaultListsMissing()) GTEST_SKIP() << kMissingMessage;
  for (const char* file : {kLastNamesFileName, kFirstNamesFileName, kFemaleFirstNamesFileName}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(ReadWholeFile(DefaultList("", file)), ReadWholeFile(DefaultList("us", file)));
  }
}

}  // namespace
}  // namespace ostrelle
