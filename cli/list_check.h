// What a name list really holds, line by line, for --check: the figures a
// run relies on and the lines that do not do what their author meant.

#ifndef OSTRELLE_CLI_LIST_CHECK_H_
#define OSTRELLE_CLI_LIST_CHECK_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform.h"

namespace ostrelle {

// Line numbers (from 1) of one kind of problem: all of them counted, the
// first few kept to show.
class ProblemLines {
 public:
  static constexpr size_t kShown = 5;

  void Add(int32_t line) {
    if (shown_.size() < kShown) shown_.push_back(line);
    ++count_;
  }
  int64_t count() const { return count_; }
  const std::vector<int32_t>& shown() const { return shown_; }

 private:
  std::vector<int32_t> shown_;
  int64_t count_ = 0;
};

struct RepeatedName {
  std::string name;
  ProblemLines lines;  // every line that holds it
};

struct ListCheck {
  bool opened = false;
  std::string open_failure;  // the system's reason when it could not be opened
  std::string read_failure;  // the system's reason when a read failed midway

  int32_t lines_read = 0;
  int32_t names_stored = 0;  // as a run loads the list
  int32_t slots_filled = 0;
  int32_t capacity = 0;
  long double frequency_sum = 0;  // percent of people the list covers

  int64_t slots_not_fitting = 0;  // slots that fell outside 1..capacity
  ProblemLines lines_not_fitting;
  ProblemLines frequencies_without_number;
  ProblemLines negative_frequencies;  // take no slot and pull later names back
  ProblemLines cut_names;             // the name goes on past column 14
  ProblemLines blank_names;           // their slots write an empty name
  std::vector<RepeatedName> repeated_names;  // names on more than one line, first seen first
  int64_t repeated_name_count = 0;

  // As a run sees it: the whole list can be read and stores a name.
  bool usable_by_a_run = false;
  bool usable() const { return usable_by_a_run; }
};

// Checks the list at `path` for a table of `capacity` slots.
ListCheck CheckNameList(const std::string& path, int32_t capacity);

// Checks an opened list, reading it to its end. REQUIRES: capacity >= 1.
ListCheck CheckNameListFrom(InputFile& file, int32_t capacity);

// Checks a list's bytes. REQUIRES: capacity >= 1.
ListCheck CheckNameListBytes(std::string_view bytes, int32_t capacity);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_LIST_CHECK_H_
