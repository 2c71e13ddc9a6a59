#include "ui/run_messages.h"

namespace ostrelle {
namespace {

// Message boxes break lines at CR LF.
constexpr char kLineEnd[] = "\r\n";

}  // namespace

std::optional<UnusableNameList> FindNameListProblem(const std::string& file_name,
                                                    const NameListLoad& load) {
  switch (load.Problem()) {
    case NameListProblem::kCannotOpen:
      return UnusableNameList{file_name, "could not be read (" + load.open_failure + ")"};
    case NameListProblem::kReadFailedMidway:
      return UnusableNameList{file_name,
                              "could not be read to its end (" + load.read_failure + ")"};
    case NameListProblem::kHoldsNoNames:
      return UnusableNameList{file_name, "holds no names"};
    case NameListProblem::kNone:
      break;
  }
  return std::nullopt;
}

std::string UnusableNameListsMessage(const std::vector<UnusableNameList>& lists,
                                     const std::string& folder) {
  std::string text = "No names can be made: ";
  text += lists.size() == 1 ? "a name list is" : "the name lists are";
  text += " missing or unusable.";
  text += kLineEnd;
  text += kLineEnd;
  for (const UnusableNameList& list : lists) {
    text += list.file_name + " " + list.problem + kLineEnd;
  }
  text += kLineEnd;
  text += "The lists are looked for in the folder ";
  text += folder;
  text += kLineEnd;
  text += "Nothing was written.";
  return text;
}

std::string ClosingMessage(const std::string& output_path, const WriteReport& report) {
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
