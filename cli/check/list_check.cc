#include "cli/check/list_check.h"

#include <string>
#include <string_view>
#include <vector>

#include "cli/check/repeated_names.h"

namespace ostrelle {
namespace {

constexpr size_t kRepeatedNamesShown = 5;

// Looks at each line as the loader hands it over, so that the lines checked
// are exactly the lines a run loads, read once.
class LineChecker : public NameListObserver {
 public:
  explicit LineChecker(ListCheck& check) : check_(check) {}

  void OnLine(const NameListLine& line) override {
    const int64_t number = ++check_.lines_read;
    check_.frequency_sum += line.frequency;
    if (line.slots_outside > 0) {
      check_.slots_not_fitting += line.slots_outside;
      check_.lines_not_fitting.Add(number);
    }
    if (!line.has_number) check_.frequencies_without_number.Add(number);
    if (line.slot_count <= 0) check_.negative_frequencies.Add(number);
    if (line.name_cut) check_.cut_names.Add(number);
    if (line.name.empty()) check_.blank_names.Add(number);
    NoteName(line.name, number);
  }

 private:
  void NoteName(std::string_view name, int64_t line) {
    if (!name.empty()) repeats_.Note(name, line);
  }

 public:
  // After the last line: the names found on more than one line.
  void Finish() {
    const std::vector<NameOnManyLines> shown = repeats_.Finish(
        kRepeatedNamesShown, &check_.repeated_name_count, &check_.repeats_failure);
    for (const NameOnManyLines& many : shown) {
      RepeatedName repeated{many.name, {}};
      for (const int64_t line : many.first_lines) repeated.lines.Add(line);
      repeated.lines.CountMore(many.line_count - static_cast<int64_t>(many.first_lines.size()));
      check_.repeated_names.push_back(std::move(repeated));
    }
  }

 private:
  ListCheck& check_;
  RepeatedNameFinder repeats_;
};

// Loads a list through `load`, checking each line on the way.
template <typename Load>
ListCheck CheckWhileLoading(Load load) {
  ListCheck check;
  LineChecker checker(check);
  check.load = load(&checker);
  checker.Finish();
  return check;
}

}  // namespace

ListCheck CheckNameListFrom(InputFile& file, int32_t capacity) {
  return CheckWhileLoading([&](NameListObserver* checker) {
    return LoadNameTableFrom(file, capacity, checker);
  });
}

ListCheck CheckNameList(const std::string& path, int32_t capacity) {
  return CheckWhileLoading([&](NameListObserver* checker) {
    return LoadNameTable(path, capacity, checker, ReadSharing::kReaders);
  });
}

}  // namespace ostrelle
