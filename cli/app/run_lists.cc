#include "cli/app/run_lists.h"

#include "cli/app/run_messages.h"
#include "core/name_list_loader.h"

namespace ostrelle {
std::vector<NameListRequest> ListsToRead(const CliOptions& options) {
  const std::string& folder = options.lists_folder;
  std::vector<NameListRequest> lists = {
      {kLastNamesFileName, PathInFolder(folder, kLastNamesFileName), kLastNameCapacity}};
  if (options.sex != SexChoice::kFemale) {
    lists.push_back(
        {kFirstNamesFileName, PathInFolder(folder, kFirstNamesFileName), kFirstNameCapacity});
  }
  if (options.sex != SexChoice::kMale) {
    lists.push_back({kFemaleFirstNamesFileName, PathInFolder(folder, kFemaleFirstNamesFileName),
                     kFemaleFirstNameCapacity});
  }
  return lists;
}

void ReportUnusableList(const std::string& folder, const UnusableNameList& list,
                        TextSink& errors) {
  const std::string where = ListHeading(folder, list.file_name);
  switch (list.problem) {
    case NameListProblem::kCannotOpen:
      errors << kMessagePrefix << "cannot read the name list " << where << ": " << list.reason
             << '\n';
      break;
    case NameListProblem::kReadFailedMidway:
      // Names drawn from part of a list would not be the list the user chose.
      errors << kMessagePrefix << "could not read all of the name list " << where << ": "
             << list.reason << '\n';
      break;
    case NameListProblem::kHoldsNoNames:
      errors << kMessagePrefix << "the name list " << where << " holds no names\n";
      break;
    case NameListProblem::kNone:
      break;
  }
}

}  // namespace ostrelle
