#include "cli/list_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/name_list_loader.h"
#include "core/number_from_text.h"

namespace ostrelle {
namespace {

constexpr size_t kNameFieldLength = 14;
constexpr size_t kFrequencyFieldLength = 6;
constexpr size_t kRepeatedNamesShown = 5;

// Hands the loader a list's bytes from memory.
class BytesInputFile : public InputFile {
 public:
  explicit BytesInputFile(std::string_view bytes) : bytes_(bytes) {}
  IoResult Read(char* buffer, size_t size) override {
    IoResult result;
    result.bytes = std::min(size, bytes_.size());
    std::memcpy(buffer, bytes_.data(), result.bytes);
    bytes_.remove_prefix(result.bytes);
    return result;
  }

 private:
  std::string_view bytes_;
};

bool HoldsNumber(std::string_view line) {
  if (line.size() <= kNameFieldLength) return false;
  return ReadNumber(line.substr(kNameFieldLength, kFrequencyFieldLength)).has_digits;
}

// The name field is full and the next column goes on with something other
// than a blank or a number: the name was longer than the field.
bool NameIsCut(std::string_view line) {
  return line.size() > kNameFieldLength && line[kNameFieldLength - 1] != ' ' &&
         line[kNameFieldLength] != ' ' && line[kNameFieldLength] != '\t' && !HoldsNumber(line);
}

// Looks at each line as the loader hands it over, so that the lines checked
// are exactly the lines a run loads, read once.
class LineChecker : public NameListObserver {
 public:
  LineChecker(ListCheck& check, int32_t capacity) : check_(check) {
    // A list that fits its table has at most one name a slot; reserving for
    // that spares growing the map line by line, page faults and all.
    seen_.reserve(static_cast<size_t>(capacity));
  }

  void OnLine(const NameListLine& line) override {
    const int32_t number = ++check_.lines_read;
    check_.frequency_sum += line.entry.frequency;
    if (line.slots_outside > 0) {
      check_.slots_not_fitting += line.slots_outside;
      check_.lines_not_fitting.Add(number);
    }
    if (!HoldsNumber(line.start)) check_.frequencies_without_number.Add(number);
    if (line.slot_count <= 0) check_.negative_frequencies.Add(number);
    if (NameIsCut(line.start)) check_.cut_names.Add(number);
    if (line.entry.name.empty()) {
      check_.blank_names.Add(number);
    } else {
      NoteName(line.entry.name, number);
    }
  }

  void Finish() {
    check_.repeated_name_count = static_cast<int64_t>(repeated_.size());
    if (repeated_.size() > kRepeatedNamesShown) repeated_.resize(kRepeatedNamesShown);
    check_.repeated_names = std::move(repeated_);
  }

 private:
  // Most names are on one line: only their first line is kept until a
  // second one turns up.
  struct Seen {
    int32_t first_line;
    size_t repeated_index;  // into repeated_, or kNotRepeated
  };
  static constexpr size_t kNotRepeated = static_cast<size_t>(-1);

  void NoteName(std::string_view name, int32_t line) {
    const auto [entry, added] = seen_.try_emplace(std::string(name), Seen{line, kNotRepeated});
    if (added) return;
    Seen& seen = entry->second;
    if (seen.repeated_index == kNotRepeated) {
      seen.repeated_index = repeated_.size();
      repeated_.push_back(RepeatedName{std::string(name), {}});
      repeated_.back().lines.Add(seen.first_line);
    }
    repeated_[seen.repeated_index].lines.Add(line);
  }

  ListCheck& check_;
  std::unordered_map<std::string, Seen> seen_;
  std::vector<RepeatedName> repeated_;
};

// Loads a list through `load`, checking each line on the way.
template <typename Load>
ListCheck CheckWhileLoading(int32_t capacity, Load load) {
  ListCheck check;
  check.capacity = capacity;
  LineChecker checker(check, capacity);
  const NameListLoad loaded = load(&checker);
  checker.Finish();
  check.opened = loaded.opened;
  check.open_failure = loaded.open_failure;
  check.read_failure = loaded.read_failure;
  check.names_stored = loaded.names_stored;
  check.slots_filled = loaded.table.filled_total();
  check.usable_by_a_run = loaded.Usable();
  return check;
}

}  // namespace

ListCheck CheckNameListFrom(InputFile& file, int32_t capacity) {
  return CheckWhileLoading(capacity, [&](NameListObserver* checker) {
    return LoadNameTableFrom(file, capacity, checker);
  });
}

ListCheck CheckNameListBytes(std::string_view bytes, int32_t capacity) {
  BytesInputFile file(bytes);
  return CheckNameListFrom(file, capacity);
}

ListCheck CheckNameList(const std::string& path, int32_t capacity) {
  return CheckWhileLoading(capacity, [&](NameListObserver* checker) {
    return LoadNameTable(path, capacity, checker);
  });
}

}  // namespace ostrelle
