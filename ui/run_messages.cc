/*
 * Composes the report on unusable name lists and the report on an attempt to write the output
 * file. Both functions only build strings; showing them is left to the caller. The reasons for a
 * failure are inserted as they were given.
 */
#include "ui/run_messages.h"

namespace ostrelle {
namespace {

// Message boxes break lines at CR LF.
constexpr char kLineEnd[] = "\r\n";

// What became of the list, worded to follow its name.
std::string ProblemText(const UnusableNameList& list) {
  switch (list.problem) {
    case NameListProblem::kCannotOpen:
      return "could not be read (" + list.reason + ")";
    case NameListProblem::kReadFailedMidway:
      return "could not be read to its end (" + list.reason + ")";
    case NameListProblem::kHoldsNoNames:
      return "holds no names";
    // Falls out to the empty text below, so such a list would show its file name alone.
    case NameListProblem::kNone:
      break;
  }
  return std::string();
}

}  // namespace

std::string UnusableNameListsMessage(const std::vector<UnusableNameList>& lists,
                                     const std::string& folder) {
  std::string text = "No names can be made: ";
  // One list takes the singular; any other number, even zero, takes the plural.
  text += lists.size() == 1 ? "a name list is" : "the name lists are";
  text += " missing or unusable.";
  text += kLineEnd;
  text += kLineEnd;
  for (const UnusableNameList& list : lists) {
    text += list.file_name + " " + ProblemText(list) + kLineEnd;
  }
  text += kLineEnd;
  text += "The lists are looked for in the folder ";
  // With an empty folder, the line simply ends after its label.
  text += folder;
  text += kLineEnd;
  text += "Nothing was written.";
  return text;
}

std::string ClosingMessage(const std::string& output_path, const WriteReport& report) {
  // Success needs both flags. Created but not complete gets its own heading and the closing
  // warning about missing names; not created gets no such warning, as there is no output to
  // describe.
  if (report.created && report.complete) return kFinishedPrefix + output_path;
  std::string text = report.created ? "The file could not be written completely:"
                                    : "The file could not be written:";
  text += kLineEnd;
  text += output_path;
  text += kLineEnd;
  text += kLineEnd;
  text += "Reason: " + report.failure;
  if (report.created) {
    text += kLineEnd;
    text += "It may hold only some of the names.";
  }
  return text;
}

}  // namespace ostrelle
