/*
 * Words a list's problem as one sentence, and puts that sentence on the error sink unless there is
 * no problem to tell.
 */
#include "cli/app/run_lists.h"

#include "cli/app/run_messages.h"

namespace ostrelle {
std::string UnusableListMessage(const std::string& folder, const UnusableNameList& list) {
  const std::string where = ListHeading(folder, list.file_name);
  switch (list.problem) {
    case NameListProblem::kReadFailedMidway:
      // Names drawn from part of a list would not be the list the user chose.
      return "could not read all of the name list " + where + ": " + list.reason;
    case NameListProblem::kHoldsNoNames:
      return "the name list " + where + " holds no names";
    // These share the return after the switch, which also serves a value outside the enumeration.
    case NameListProblem::kCannotOpen:
    case NameListProblem::kNone:
      break;
  }
  return "cannot read the name list " + where + ": " + list.reason;
}

void ReportUnusableList(const std::string& folder, const UnusableNameList& list,
                        TextSink& errors) {
  // UnusableListMessage would word kNone as a list that cannot be read, so it has to be stopped
  // here.
  if (list.problem == NameListProblem::kNone) return;
  errors << kMessagePrefix << UnusableListMessage(folder, list) << '\n';
}

}  // namespace ostrelle
