#include "core/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/test_lists.h"

namespace ostrelle {
namespace {

std::vector<std::string> StoredNames(const NameTable& table) {
  std::vector<std::string> names;
  table.ForEachStoredName([&names](std::string_view name) { names.emplace_back(name); });
  return names;
}

// A pass over the names sees each name a slot refers to, as it was stored,
// and never the empty text of an unfilled slot.
TEST(NameTableTest, EveryStoredNameIsVisitedInTheOrderStored) {
  EXPECT_EQ(StoredNames(TableOf({{"A", 1}, {"MAXIMILIANUSXX", 2}, {"A", 1}}, 6)),
            (std::vector<std::string>{"A", "MAXIMILIANUSXX", "A"}));
  EXPECT_EQ(StoredNames(NameTable(4)), std::vector<std::string>{});

  NameTable overwritten(3);
  overwritten.StoreRun(1, 3, "OLD");
  overwritten.StoreRun(1, 3, "NEW");
  const std::vector<std::string> names = StoredNames(overwritten);
  EXPECT_NE(std::find(names.begin(), names.end(), "NEW"), names.end());
  for (const std::string& name : names) EXPECT_TRUE(name == "OLD" || name == "NEW") << name;
}

}  // namespace
}  // namespace ostrelle
