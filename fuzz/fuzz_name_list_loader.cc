// Fuzzes the name list loader with arbitrary file contents, read in pieces of
// a size the input picks, into a table of a capacity the input picks: mostly
// small ones, which load in microseconds, and now and then the first-name or
// surname list's full capacity.
//
// The table is compared slot by slot with a plain reference reading of the
// same text, which splits lines with no buffering at all: whatever the piece
// size, both must agree. The filled total lies within 0 and the capacity, and
// every slot holds at most 14 bytes that occur in the input. Under
// AddressSanitizer the memory around a table is poisoned, so an access
// outside it is reported as well.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/name_list_loader.h"
#include "core/number_from_text.h"
#include "core/slot_count.h"
#include "fuzz/fuzz_check.h"

namespace ostrelle {
namespace {

// Hands out the input in pieces of a fixed size, as a file read in short
// reads would.
class PieceByPieceFile final : public InputFile {
 public:
  PieceByPieceFile(std::string_view bytes, size_t piece) : bytes_(bytes), piece_(piece) {}
  IoResult Read(char* buffer, size_t size) override {
    const size_t n = std::min({size, piece_, bytes_.size()});
    std::copy_n(bytes_.data(), n, buffer);
    bytes_.remove_prefix(n);
    IoResult result;
    result.bytes = n;
    return result;
  }

 private:
  std::string_view bytes_;
  size_t piece_;
};

// The table the list's lines describe, worked out line by line on the whole
// text: the reference the loader must match. Slots name their line's name
// by number, so that a reference for a full table costs one integer a slot.
struct ReferenceTable {
  std::vector<std::string> names = {std::string()};  // names[0]: the empty text
  std::vector<int32_t> slot_names;                   // per slot, an index into names
  int64_t running_total = 0;
};

__attribute__((no_sanitize("coverage"))) void StoreReferenceLine(std::string_view line,
                                                              ReferenceTable* table) {
  std::string_view name = line.substr(0, std::min<size_t>(line.size(), 14));
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  const long double frequency = line.size() > 14 ? NumberFromText(line.substr(14, 6)) : 0;
  const int32_t count = SlotCountFromFrequency(frequency);
  const int64_t capacity = static_cast<int64_t>(table->slot_names.size());
  const int64_t first = std::max<int64_t>(table->running_total + 1, 1);
  const int64_t last = std::min<int64_t>(table->running_total + count, capacity);
  if (first <= last) {
    table->names.emplace_back(name);
    const int32_t index = static_cast<int32_t>(table->names.size() - 1);
    for (int64_t slot = first; slot <= last; ++slot) {
      table->slot_names[static_cast<size_t>(slot - 1)] = index;
    }
  }
  table->running_total += count;
}

ReferenceTable ReferenceLoad(std::string_view text, int32_t capacity) {
  ReferenceTable table;
  table.slot_names.resize(static_cast<size_t>(capacity));
  text = text.substr(0, text.find('\x1A'));
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      StoreReferenceLine(text.substr(start), &table);
      break;
    }
    StoreReferenceLine(text.substr(start, end - start), &table);
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  return table;
}

int32_t ClampedTotal(int64_t running_total, int32_t capacity) {
  return static_cast<int32_t>(std::clamp<int64_t>(running_total, 0, capacity));
}

// Checks what must hold for any table, whatever the text. Its loop over
// every slot of a full table would otherwise spend most of each run in
// coverage hooks that tell the fuzzer nothing about the loader.
__attribute__((no_sanitize("coverage"))) void CheckTableBounds(const NameListLoad& load, std::string_view input, int32_t capacity) {
  const NameTable& table = load.table;
  FuzzCheck(load.opened, "a list read from a file counts as opened");
  FuzzCheck(table.capacity() == capacity, "the table keeps its capacity");
  FuzzCheck(table.filled_total() >= 0 && table.filled_total() <= capacity,
            "the filled total lies within 0 and the capacity");
  FuzzCheck(load.names_stored >= 0 && load.names_stored <= table.filled_total(),
            "no more names than filled slots");
  // Runs of slots share one stored copy, so each copy is looked for once.
  std::unordered_set<const char*> checked;
  const char* previous = nullptr;
  for (int32_t slot = 1; slot <= capacity; ++slot) {
    const std::string_view text = table.SlotText(slot);
    FuzzCheck(text.size() <= kMaxNameLength, "a slot holds at most 14 bytes");
    if (text.empty() || text.data() == previous) continue;
    previous = text.data();
    if (!checked.insert(text.data()).second) continue;
    FuzzCheck(input.find(text) != std::string_view::npos, "a stored name comes from the input");
  }
}

__attribute__((no_sanitize("coverage"))) void CheckAgainstReference(const NameListLoad& load, std::string_view input, int32_t capacity) {
  const ReferenceTable reference = ReferenceLoad(input, capacity);
  const int32_t filled_total = ClampedTotal(reference.running_total, capacity);
  FuzzCheck(load.table.filled_total() == filled_total, "the filled total matches the reference");
  bool any_name = false;
  for (int32_t slot = 1; slot <= capacity; ++slot) {
    const std::string& expected =
        reference.names[static_cast<size_t>(reference.slot_names[static_cast<size_t>(slot - 1)])];
    FuzzCheck(load.table.SlotText(slot) == expected, "each slot matches the reference");
    if (slot <= filled_total && !expected.empty()) any_name = true;
  }
  FuzzCheck((load.names_stored > 0) == any_name,
            "names are reported stored exactly when a filled slot holds one");
}

// Piece sizes around the loader's line fields (14, 20) and its own buffer.
constexpr size_t kPieceSizes[] = {1, 2, 3, 13, 14, 15, 20, 21, 64, 4096, 65535, 65536, 1 << 20};

// The capacity an input asks for with its settings byte: 1 to 62 for most,
// and the program's two full capacities for two values of the 256. A full
// table costs a thousand times a small one to load and check, so giving it
// to every input held the fuzzer to a few hundred runs a second.
int32_t CapacityFor(uint8_t setting) {
  if (setting == 0xFF) return kLastNameCapacity;
  if (setting == 0xFE) return kFirstNameCapacity;
  return 1 + setting % 62;
}

}  // namespace
}  // namespace ostrelle

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrelle;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The settings come from the input's last bytes, so that seeds stay plain
  // list files while the fuzzer can still steer piece size and capacity.
  const uint8_t last = size > 0 ? data[size - 1] : 0;
  const uint8_t before_last = size > 1 ? data[size - 2] : 0;
  const size_t piece = kPieceSizes[last % std::size(kPieceSizes)];
  const int32_t capacity = CapacityFor(before_last);

  PieceByPieceFile file(input, piece);
  const NameListLoad load = LoadNameTableFrom(file, capacity);
  CheckTableBounds(load, input, capacity);
  if (capacity < kFirstNameCapacity) {
    CheckAgainstReference(load, input, capacity);
  } else {
    // A full table is checked as before: its bounds, and its filled total
    // against the reference's running total, which needs no slot of its own.
    FuzzCheck(load.table.filled_total() ==
                  ClampedTotal(ReferenceLoad(input, 1).running_total, capacity),
              "the full table's filled total matches the reference");
  }
  return 0;
}
