// What a name list really holds, line by line, for --check: the figures a
// run relies on and the lines that do not do what their author meant. The
// loader says what it found on each line; this only counts and remembers.

#ifndef OSTRELLE_CLI_CHECK_LIST_CHECK_H_
#define OSTRELLE_CLI_CHECK_LIST_CHECK_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/name_list_loader.h"
#include "core/platform.h"

namespace ostrelle {

// Line numbers (from 1) of one kind of problem: all of them counted, the
// first few kept to show.
class ProblemLines {
 public:
  static constexpr size_t kShown = 5;

  void Add(int64_t line) {
    if (shown_.size() < kShown) shown_.push_back(line);
    ++count_;
  }
  // Counts lines after those added, without showing them.
  void CountMore(int64_t lines) { count_ += lines; }
  int64_t count() const { return count_; }
  const std::vector<int64_t>& shown() const { return shown_; }

 private:
  std::vector<int64_t> shown_;
  int64_t count_ = 0;
};

struct RepeatedName {
  std::string name;
  ProblemLines lines;  // every line that holds it
};

struct ListCheck {
  NameListLoad load;  // the list as a run loads it

  int64_t lines_read = 0;
  long double frequency_sum = 0;  // percent of people the list covers

  int64_t slots_not_fitting = 0;  // slots that fell outside 1..capacity
  ProblemLines lines_not_fitting;
  ProblemLines frequencies_without_number;
  ProblemLines negative_frequencies;  // take no slot and pull later names back
  ProblemLines cut_names;             // the name goes on past column 14
  ProblemLines blank_names;           // their slots write an empty name
  // The first few names found on a second line, in the order their second
  // line comes, and how many such names there are in all.
  std::vector<RepeatedName> repeated_names;
  int64_t repeated_name_count = 0;
  std::string repeats_failure;  // why repeats could not be counted, if they could not

  bool usable() const { return load.Usable(); }
};

// Checks the list at `path` for a table of `capacity` slots.
ListCheck CheckNameList(const std::string& path, int32_t capacity);

// Checks an opened list, reading it to its end. REQUIRES: capacity >= 1.
ListCheck CheckNameListFrom(InputFile& file, int32_t capacity);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_CHECK_LIST_CHECK_H_
