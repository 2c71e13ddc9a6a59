#include "cli/app/list_check_run.h"

#include <cstdint>

#include "cli/app/run_messages.h"
#include "cli/check/list_check.h"
#include "cli/check/list_check_report.h"
#include "cli/options/exit_codes.h"
#include "core/name_list_loader.h"
#include "core/platform.h"

namespace ostrelle {
int RunListCheck(const std::string& folder, SexChoice sex, TextSink& out) {
  struct CheckedList {
    const char* file_name;
    int32_t capacity;
    bool needed;  // by a run of `sex`
  };
  const CheckedList lists[] = {
      {kLastNamesFileName, kLastNameCapacity, true},
      {kFirstNamesFileName, kFirstNameCapacity, sex != SexChoice::kFemale},
      {kFemaleFirstNamesFileName, kFemaleFirstNameCapacity, sex != SexChoice::kMale},
  };
  bool usable = true;
  bool first_report = true;
  for (const CheckedList& list : lists) {
    const std::string path = PathInFolder(folder, list.file_name);
    // A first-name list the run would not read is reported only when it is
    // there: its absence is news only to a run that needs it.
    if (!list.needed && !IdentifyFile(path)) continue;
    if (!first_report) out << '\n';
    first_report = false;
    const ListCheck check = CheckNameList(path, list.capacity);
    WriteListCheckReport(ListHeading(folder, list.file_name), check, out);
    if (list.needed) usable = usable && check.usable();
  }
  return usable ? kExitSuccess : kExitNameListUnusable;
}

}  // namespace ostrelle
