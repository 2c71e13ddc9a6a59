// The name lists of one run: every list the run reads, loaded in order, and
// those it cannot draw from. Each front end words the problems its own way.

#ifndef OSTRELLE_CORE_NAME_LISTS_H_
#define OSTRELLE_CORE_NAME_LISTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/name_list_loader.h"
#include "core/platform.h"

namespace ostrelle {

// One list a run reads.
struct NameListRequest {
  std::string file_name;  // the list's own name, as messages give it
  std::string path;       // where it is read from
  int32_t capacity;       // of its table; REQUIRES: capacity >= 1
};

// A list that a run cannot draw from, and why.
struct UnusableNameList {
  std::string file_name;
  NameListProblem problem = NameListProblem::kNone;  // never kNone
  // The system's reason when the list could not be opened or read to its
  // end; empty when it holds no names.
  std::string reason;
};

// What loading a run's lists gave.
struct NameLists {
  std::vector<NameListLoad> loads;         // one for each request, in its order
  std::vector<UnusableNameList> unusable;  // in the order of the requests
  bool Usable() const { return unusable.empty(); }
};

// Loads every requested list, in order, with `sharing`, and finds those that
// cannot serve a run. A list is loaded whatever became of the ones before it,
// so that one message can name every unusable list at once.
NameLists LoadNameLists(const std::vector<NameListRequest>& requests, ReadSharing sharing);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_LISTS_H_
