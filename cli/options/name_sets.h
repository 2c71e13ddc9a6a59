// The name sets that come with ostrelle-cli: folders named for a country
// (the sets tools/make_default_lists.py makes), each holding LASTNAMES.TXT,
// FIRSTNAMES.TXT and FEMALEFIRSTNAMES.TXT, inside a folder called "lists".
// That folder is looked for beside the program, where the release keeps it;
// then in the folder above the program's, where a build keeps it
// (build/<preset>/cli/ostrelle-cli, build/<preset>/lists/); then where an
// install puts it (<prefix>/bin/ostrelle-cli, <prefix>/share/ostrelle/lists/).

#ifndef OSTRELLE_CLI_OPTIONS_NAME_SETS_H_
#define OSTRELLE_CLI_OPTIONS_NAME_SETS_H_

#include <string>

namespace ostrelle {

// The folders of sets, relative to the program's folder with '/' between
// the parts, in the order they are looked in.
inline constexpr const char* kNameSetsFolders[] = {"lists", "../lists", "../share/ostrelle/lists"};

struct NameSetLookup {
  std::string folder;  // the set's folder, when it was found
  std::string error;   // why it was not, with the sets there are; empty when found
};

// Finds the set called `name` for a program whose executable is in
// `program_folder`: in the first folder of sets that holds it, its name
// matched as the system matches file names (without regard to case on
// Windows).
NameSetLookup FindNameSet(const std::string& name, const std::string& program_folder);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_NAME_SETS_H_
