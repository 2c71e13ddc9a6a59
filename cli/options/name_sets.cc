#include "cli/options/name_sets.h"

#include <algorithm>
#include <vector>

#include "cli/options/quoted_text.h"
#include "core/platform.h"

namespace ostrelle {
namespace {

// `relative_path`, its parts apart by '/', joined to `folder` part by part
// with the system's separator.
std::string PathBelow(const std::string& folder, const std::string& relative_path) {
  std::string path = folder;
  size_t start = 0;
  while (start <= relative_path.size()) {
    size_t end = relative_path.find('/', start);
    if (end == std::string::npos) end = relative_path.size();
    path = PathInFolder(path, relative_path.substr(start, end - start));
    start = end + 1;
  }
  return path;
}

// Where the folder of sets may be, in the order it is looked for.
std::vector<std::string> SetsFolderCandidates(const std::string& program_folder) {
  std::vector<std::string> candidates;
  if (program_folder.empty()) return candidates;
  for (const char* sets_folder : kNameSetsFolders) {
    candidates.push_back(PathBelow(program_folder, sets_folder));
  }
  return candidates;
}

std::string Joined(const std::vector<std::string>& texts, const char* separator) {
  std::string joined;
  for (const std::string& text : texts) {
    if (!joined.empty()) joined += separator;
    joined += text;
  }
  return joined;
}

}  // namespace

NameSetLookup FindNameSet(const std::string& name, const std::string& program_folder) {
  NameSetLookup lookup;
  const std::vector<std::string> candidates = SetsFolderCandidates(program_folder);
  // Every folder of sets is looked in, so that a set kept only in the one
  // above the program is found although a folder beside it holds others.
  std::vector<std::string> where_not_found;
  for (const std::string& sets_folder : candidates) {
    const FolderListing listing = ListSubfolders(sets_folder);
    if (!listing.ok) continue;
    const std::vector<std::string>& sets = listing.subfolders;
    // Only a name the folder lists is taken, so no name can lead elsewhere;
    // it is matched as the file system matches names.
    const auto found = std::find_if(sets.begin(), sets.end(), [&](const std::string& set) {
      return FileNamesMatch(set, name);
    });
    if (found != sets.end()) {
      lookup.folder = PathInFolder(sets_folder, *found);
      return lookup;
    }
    where_not_found.push_back(
        "in " + Quoted(sets_folder) + "; " +
        (sets.empty() ? std::string("it holds no sets") : "the sets there are " + Joined(sets, ", ")));
  }
  if (!where_not_found.empty()) {
    lookup.error = "no name set " + Quoted(name) + " " + Joined(where_not_found, "; nor ");
    return lookup;
  }
  if (candidates.empty()) {
    lookup.error = "no name set " + Quoted(name) +
                   ": the program's own folder is unknown, and the sets are found from it";
  } else {
    std::vector<std::string> quoted;
    for (const std::string& candidate : candidates) quoted.push_back(Quoted(candidate));
    lookup.error = "no name set " + Quoted(name) + ": there is no folder of name sets at " +
                   Joined(quoted, " or ");
  }
  lookup.error += "; --lists takes the folder of a pair of lists";
  return lookup;
}

}  // namespace ostrelle
