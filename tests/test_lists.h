// Name lists for tests, written the way the census lists are: a line per
// name, and tables loaded from such lines through the real loader.

#ifndef OSTRELLE_TESTS_TEST_LISTS_H_
#define OSTRELLE_TESTS_TEST_LISTS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/name_table.h"

namespace ostrelle {

// One list line without its line end: the name filled up to 14 columns, the
// frequency right-aligned in the next 6. REQUIRES: frequency.size() <= 6.
std::string Line(const std::string& name, const std::string& frequency);

// A table whose names take the given numbers of slots, in order, loaded from
// list lines. A capacity of 0 makes it exactly as large as the slots.
NameTable TableOf(const std::vector<std::pair<std::string, int>>& names_and_slots,
                  int32_t capacity = 0);

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_TEST_LISTS_H_
