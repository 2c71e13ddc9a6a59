/*
 * Tests the current folder for each list file the run would read, and falls back on the installed
 * set if even one is absent; the absent names are kept for the error given when that set is not
 * found either.
 */
#include "cli/app/default_lists.h"

#include <vector>

#include "cli/app/run_lists.h"
#include "cli/options/command_line.h"
#include "cli/options/name_sets.h"
#include "core/platform.h"

namespace ostrelle {
DefaultListsLookup DefaultListsFolder(SexChoice sex, const std::string& current_folder,
                                      const std::string& program_folder) {
  CliOptions run;
  run.sex = sex;
  run.lists_folder = current_folder;
  std::vector<std::string> missing;
  // Only a file's presence counts here: nothing is loaded or parsed.
  for (const NameListRequest& list : ListsToRead(run)) {
    if (!IdentifyFile(list.path)) missing.push_back(list.file_name);
  }
  DefaultListsLookup lookup;
  if (missing.empty()) {
    lookup.folder = current_folder;
    return lookup;
  }
  const NameSetLookup set = FindNameSet(kDefaultNameSet, program_folder);
  if (set.error.empty()) {
    lookup.folder = set.folder;
    return lookup;
  }
  std::string lists;
  for (size_t i = 0; i < missing.size(); ++i) {
    // Three names join as "a, b or c", two as "a or b".
    lists += (i == 0 ? "" : i + 1 == missing.size() ? " or " : ", ") + missing[i];
  }
  lookup.error = "found no name lists: the current folder '" + current_folder + "' holds no " +
                 lists + ", and " + set.error +
                 "; give --lists DIR for a folder of lists or --set NAME for a name set";
  return lookup;
}

}  // namespace ostrelle
