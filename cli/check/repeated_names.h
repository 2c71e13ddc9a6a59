// Finds the names that stand on more than one line of a list, for --check,
// in memory that does not grow with the list: each line's name goes to one
// of many partitions by a hash of it, partitions that outgrow memory go to
// temporary files, and each partition is then tallied on its own. Any list
// the tool accepts (256 MiB at most) is checked in a few tens of MiB.

#ifndef OSTRELLE_CLI_CHECK_REPEATED_NAMES_H_
#define OSTRELLE_CLI_CHECK_REPEATED_NAMES_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_list_format.h"
#include "core/platform.h"

namespace ostrelle {

// One name found on more than one line: the first few of its lines, and how
// many it stands on.
struct NameOnManyLines {
  std::string name;
  std::vector<int64_t> first_lines;  // at most RepeatedNameFinder::kLinesKept
  int64_t line_count = 0;
};

class RepeatedNameFinder {
 public:
  static constexpr size_t kLinesKept = 5;

  RepeatedNameFinder();
  ~RepeatedNameFinder();
  RepeatedNameFinder(const RepeatedNameFinder&) = delete;
  RepeatedNameFinder& operator=(const RepeatedNameFinder&) = delete;

  // Notes the name of line `line`. REQUIRES: lines come in order, `name` is
  // not blank and at most kNameFieldLength bytes.
  void Note(std::string_view name, int64_t line);

  // After the last line: how many names stand on more than one line, and the
  // first `shown` of them in the order their second line comes. Sets
  // *failure (and gives nothing) when a temporary file failed.
  std::vector<NameOnManyLines> Finish(size_t shown, int64_t* repeated_count,
                                      std::string* failure);

 private:
  struct Record {
    uint32_t line;
    uint8_t length;
    char name[kNameFieldLength];
  };
  struct Partition;

  void SpillAll();

  std::vector<Partition> partitions_;
  size_t buffered_ = 0;
  std::string failure_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_CHECK_REPEATED_NAMES_H_
