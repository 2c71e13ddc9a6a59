// What the tests of names by id share: a name table whose lines show a
// fault, and a check that two runs of full names are the same.

#ifndef OSTRELLE_TESTS_CLI_UNIQUE_NAMES_BY_ID_FIXTURES_H_
#define OSTRELLE_TESTS_CLI_UNIQUE_NAMES_BY_ID_FIXTURES_H_

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/draws/full_name_ids.h"
#include "core/name_table.h"
#include "tests/test_lists.h"

namespace ostrelle {

// `names` names of uneven weights and an empty one, so that a slot taken
// from the wrong table, or a value taken out of turn, shows, and some lines
// give no name.
inline NameTable UnevenTable(const std::string& stem, int names) {
  std::vector<std::pair<std::string, int>> lines;
  for (int i = 0; i < names; ++i) lines.push_back({stem + std::to_string(i), 1 + (i * 7) % 11});
  lines.push_back({"", 5});
  return TableOf(lines);
}

// Two runs of full names the same, one by one, so that a failure names the
// first place they differ; `what` names one of them ("line", "name").
inline void ExpectSameFullNameIds(const std::vector<FullNameIds>& got,
                                  const std::vector<FullNameIds>& expected, const char* what) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].first_id, expected[i].first_id) << what << " " << i;
    ASSERT_EQ(got[i].surname_id, expected[i].surname_id) << what << " " << i;
    ASSERT_EQ(got[i].sex, expected[i].sex) << what << " " << i;
  }
}

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_CLI_UNIQUE_NAMES_BY_ID_FIXTURES_H_
