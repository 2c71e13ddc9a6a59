// One run of names from its options to its bytes, the one way both
// ostrelle-cli and the library make names: the lists a run reads, whether
// they can give a --unique run's count, and its names written by the plain
// or the --unique writer.

#ifndef OSTRELLE_CLI_APP_NAME_RUN_H_
#define OSTRELLE_CLI_APP_NAME_RUN_H_

#include <cstdint>
#include <string>
#include <vector>

#include "cli/draws/name_sex.h"
#include "cli/shaping/writing_style.h"
#include "core/name_lists.h"
#include "core/name_table.h"
#include "core/name_writer.h"
#include "core/platform.h"

namespace ostrelle {

class RunProgress;

struct NameRun {
  int64_t count = 0;  // names of the whole run
  int64_t part = 1;   // the part of it to write, of `parts`
  int64_t parts = 1;
  bool unique = false;
  WritingStyle style = kSystemsWritingStyle;
  float seed = 0.0f;
  // Lines of the seed's plain run before this run's first, for a caller that
  // takes a run a piece at a time: its lines are then those lines of the
  // seed's run.
  int64_t skipped_lines = 0;
  int threads = 1;  // that may draw the names; the bytes never depend on it
};

// The lists a run of `sex` reads from `folder`: surnames first, then its
// first-name lists, male before female. A run of men's names needs no
// female list.
std::vector<NameListRequest> ListsOfSex(const std::string& folder, SexChoice sex);

// The tables of lists loaded in ListsOfSex's order. REQUIRES: lists.Usable().
struct RunTables {
  FirstNameTables first_names;
  const NameTable* last_names = nullptr;
};
RunTables TablesOfLists(const NameLists& lists, SexChoice sex);

// Why the tables cannot give `run.count` different names as the run spells
// them ("the lists can give 6 different full names (2 first names x 3
// surnames), fewer than the 7 asked for"); empty when they can.
std::string UniqueShortfall(const NameRun& run, const RunTables& tables);

// Writes `run`'s names to `file` and closes it. `progress`, when not null,
// hears of the names written. REQUIRES: for run.unique, UniqueShortfall is
// empty; run.part is 1 then.
WriteReport WriteNameRunTo(OutputFile& file, const NameRun& run, const RunTables& tables,
                           RunProgress* progress);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_NAME_RUN_H_
