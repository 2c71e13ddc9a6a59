// Loading a name list file into a NameTable.
//
// A name list has one entry per line, in the columns name_list_format.h
// gives. Lines end at CR, CR LF or LF; a 0x1A byte ends the text. Each
// line's name fills SlotCountFromFrequency(frequency) slots, in file order,
// starting right after the running total of the lines before it.

#ifndef OSTRELLE_CORE_NAME_LIST_LOADER_H_
#define OSTRELLE_CORE_NAME_LIST_LOADER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/name_table.h"
#include "core/platform.h"

namespace ostrelle {

// The program's two lists and the capacities of their tables, and the
// female first-name list that ostrelle-cli --sex reads. Its capacity holds
// the Census Bureau's whole 1990 female first-name list, as the other two
// hold theirs.
inline constexpr char kLastNamesFileName[] = "LASTNAMES.TXT";
inline constexpr char kFirstNamesFileName[] = "FIRSTNAMES.TXT";
inline constexpr char kFemaleFirstNamesFileName[] = "FEMALEFIRSTNAMES.TXT";
inline constexpr int32_t kLastNameCapacity = 168369;
inline constexpr int32_t kFirstNameCapacity = 91272;
inline constexpr int32_t kFemaleFirstNameCapacity = 94215;

// Why a loaded list cannot serve a run, first reason first.
enum class NameListProblem {
  kNone,
  kCannotOpen,        // open_failure says why
  kReadFailedMidway,  // read_failure says why
  kHoldsNoNames,
};

// What loading a list achieved, for a caller that must not report success
// for a failure.
struct NameListLoad {
  NameTable table;
  bool opened = false;       // whether the file could be opened
  std::string open_failure;  // the system's reason when it could not
  std::string read_failure;  // the system's reason when a read failed midway
  int32_t names_stored = 0;  // non-empty names that hold at least one slot

  // A run writes names only from a list that was read whole and gave a name.
  NameListProblem Problem() const {
    if (!opened) return NameListProblem::kCannotOpen;
    if (!read_failure.empty()) return NameListProblem::kReadFailedMidway;
    if (names_stored == 0) return NameListProblem::kHoldsNoNames;
    return NameListProblem::kNone;
  }
  bool Usable() const { return Problem() == NameListProblem::kNone; }
};

// What loading found on one line, for a caller that reports on a list.
struct NameListLine {
  // The name field without its outer spaces, at most kNameFieldLength bytes;
  // empty for a blank name.
  std::string_view name;
  bool has_number = false;    // whether the frequency field holds a number
  long double frequency = 0;  // its value; 0 without a number
  // The name field is full and column 15 goes on with something other than
  // a blank, a tab or a number: the name was longer than its field.
  bool name_cut = false;
  int32_t slot_count = 0;
  int64_t slots_outside = 0;  // of its slots, those that fell outside the table
};

// Sees every line of a list, in file order, as it is loaded.
class NameListObserver {
 public:
  virtual ~NameListObserver() = default;
  virtual void OnLine(const NameListLine& line) = 0;
};

// Loads `file_name` into a new table of `capacity` slots. The table's
// storage is obtained before the file is opened. A file that cannot be
// opened leaves every slot empty. REQUIRES: capacity >= 1.
NameListLoad LoadNameTable(const std::string& file_name, int32_t capacity,
                           NameListObserver* observer = nullptr,
                           ReadSharing sharing = ReadSharing::kNone);

// Loads an already opened list; reads it to its end.
NameListLoad LoadNameTableFrom(InputFile& file, int32_t capacity,
                               NameListObserver* observer = nullptr);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_LIST_LOADER_H_
