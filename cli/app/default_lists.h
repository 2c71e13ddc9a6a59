// Which lists a run reads when neither --lists nor --set says: those of the
// current folder when it holds every list the run needs, as the Windows
// program reads its own folder's; else the default set that came with the
// program, so that an installed tool works wherever it is started.

#ifndef OSTRELLE_CLI_APP_DEFAULT_LISTS_H_
#define OSTRELLE_CLI_APP_DEFAULT_LISTS_H_

#include <string>

#include "cli/draws/name_sex.h"

namespace ostrelle {

// The set read when the current folder does not hold the lists: the one
// with the most names, and the one the lists beside the Windows program are.
inline constexpr char kDefaultNameSet[] = "us";

struct DefaultListsLookup {
  std::string folder;  // the folder to read, when one was found
  std::string error;   // what is missing and what to give instead; empty when found
};

// The folder a run of `sex` reads without --lists or --set: `current_folder`
// when it holds every list such a run reads, else kDefaultNameSet's folder,
// found as --set finds sets from `program_folder`.
DefaultListsLookup DefaultListsFolder(SexChoice sex, const std::string& current_folder,
                                      const std::string& program_folder);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_DEFAULT_LISTS_H_
