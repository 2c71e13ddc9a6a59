/*
 * Turns pairs of name and slot count into list text, feeds it to the loader from memory and
 * returns the resulting table.
 */
#include "tests/test_lists.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/name_list_loader.h"
#include "tests/test_files.h"

namespace ostrelle {

std::string Line(const std::string& name, const std::string& frequency) {
  std::string line = name;
  // Also cuts a name longer than 14 characters, so the frequency stays in its columns.
  line.resize(14, ' ');
  return line + std::string(6 - frequency.size(), ' ') + frequency;
}

NameTable TableOf(const std::vector<std::pair<std::string, int>>& names_and_slots,
                  int32_t capacity) {
  std::string bytes;
  int32_t slots_total = 0;
  for (const auto& [name, slots] : names_and_slots) {
    // Frequency f gives f × 1000 + 1 slots.
    char frequency[16];
    // 41 slots give " 0.040". Slots must run from 1 to 100000: "99.999" is the largest text that
    // fits 6 columns.
    std::snprintf(frequency, sizeof frequency, "%6.3f", (slots - 1) / 1000.0);
    bytes += Line(name, frequency) + "\r\n";
    slots_total += slots;
  }
  MemoryInputFile file(bytes, 1 << 16);
  NameListLoad load = LoadNameTableFrom(file, capacity > 0 ? capacity : slots_total);
  EXPECT_EQ(load.table.filled_total(), std::min(slots_total, load.table.capacity()));
  return std::move(load.table);
}

}  // namespace ostrelle
