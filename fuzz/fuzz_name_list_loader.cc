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
#include <vector>

#include "core/fnv1a_hash.h"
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
  // Left out of coverage: its comparisons are the harness's, and a run
  // in pieces of one byte calls it for every byte.
  __attribute__((no_sanitize("coverage"))) IoResult Read(char* buffer, size_t size) override {
    size_t n = size < piece_ ? size : piece_;
    if (bytes_.size() < n) n = bytes_.size();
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

// Splits the text at line ends byte by byte, the plainest reading there is.
// Left out of coverage, like the checks: it is the harness, not the loader.
__attribute__((no_sanitize("coverage"))) ReferenceTable ReferenceLoad(std::string_view text,
                                                                      int32_t capacity) {
  ReferenceTable table;
  table.slot_names.resize(static_cast<size_t>(capacity));
  size_t size = 0;
  while (size < text.size() && text[size] != '\x1A') ++size;
  size_t start = 0;
  size_t end = 0;
  while (start < size) {
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    StoreReferenceLine(std::string_view(text.data() + start, end - start), &table);
    if (end == size) break;
    start = end + 1;
    if (text[end] == '\r' && start < size && text[start] == '\n') ++start;
    end = start;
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
  // Runs of slots share one stored copy, so each run's copy is looked for
  // once.
  const char* previous = nullptr;
  for (int32_t slot = 1; slot <= capacity; ++slot) {
    const std::string_view text = table.SlotText(slot);
    FuzzCheck(text.size() <= kMaxNameLength, "a slot holds at most 14 bytes");
    if (text.empty() || text.data() == previous) continue;
    previous = text.data();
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

// A full table costs about five hundred times a small one to load and
// check. Inputs that load one reach new loop counts, join the corpus, and
// their mutations keep the same last bytes, so when a settings byte picked
// the full capacities they soon filled most runs and held the fuzzer to ten
// thousand a second. A hash of the whole input picks them instead: one input
// in 2,048 gets the surname list's capacity and one the first-name list's,
// whatever the corpus holds, and the fuzzer does not see the comparison, so
// it cannot steer towards it.
constexpr uint32_t kOneInFullTable = 2048;

__attribute__((no_sanitize("coverage"))) uint64_t HashOf(std::string_view input) {
  Fnv1aHash hash;
  hash.Add(input);
  return hash.Folded();
}

// The capacity an input asks for: the program's two full capacities for the
// rare inputs the hash picks, else 1 to 62 from the settings byte.
__attribute__((no_sanitize("coverage"))) int32_t CapacityFor(std::string_view input,
                                                               uint8_t setting) {
  switch (HashOf(input) % kOneInFullTable) {
    case 0:
      return kLastNameCapacity;
    case 1:
      return kFirstNameCapacity;
    default:
      return 1 + setting % 62;
  }
}

}  // namespace
}  // namespace ostrelle

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrelle;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The settings come from the input's last bytes, so that seeds stay plain
  // list files while the fuzzer can still steer piece size and small
  // capacities.
  const uint8_t last = size > 0 ? data[size - 1] : 0;
  const uint8_t before_last = size > 1 ? data[size - 2] : 0;
  const size_t piece = kPieceSizes[last % std::size(kPieceSizes)];
  const int32_t capacity = CapacityFor(input, before_last);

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
