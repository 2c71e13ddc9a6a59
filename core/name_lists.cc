/*
 * Loads a run's name lists one after another and picks out those it cannot draw from, each with
 * the reason its load recorded.
 */
#include "core/name_lists.h"

#include <optional>
#include <utility>

namespace ostrelle {
namespace {

std::optional<UnusableNameList> UnusableListOf(const std::string& file_name,
                                               const NameListLoad& load) {
  const NameListProblem problem = load.Problem();
  switch (problem) {
    case NameListProblem::kCannotOpen:
      return UnusableNameList{file_name, problem, load.open_failure};
    case NameListProblem::kReadFailedMidway:
      return UnusableNameList{file_name, problem, load.read_failure};
    case NameListProblem::kHoldsNoNames:
      return UnusableNameList{file_name, problem, std::string()};
    case NameListProblem::kNone:
      break;
  }
  return std::nullopt;
}

}  // namespace

NameLists LoadNameLists(const std::vector<NameListRequest>& requests, ReadSharing sharing) {
  NameLists lists;
  for (const NameListRequest& request : requests) {
    lists.loads.push_back(LoadNameTable(request.path, request.capacity, nullptr, sharing));
    // A usable list adds nothing here, so positions in the two vectors need not match: if only the
    // second of three requests fails, loads holds three entries and unusable one, at index 0.
    if (auto unusable = UnusableListOf(request.file_name, lists.loads.back())) {
      lists.unusable.push_back(std::move(*unusable));
    }
  }
  return lists;
}

}  // namespace ostrelle
