// What the public API's calls share: the loaded lists behind a Lists, and
// the checks and translations that turn the API's Options into a NameRun.

#ifndef OSTRELLE_LIBRARY_API_RUNS_H_
#define OSTRELLE_LIBRARY_API_RUNS_H_

#include <string>

#include "cli/app/name_run.h"
#include "ostrelle/ostrelle.h"

namespace ostrelle {

struct Lists::Loaded {
  std::string folder;
  NameLists lists;
  RunTables tables;  // every table loaded; a first-name table not loaded is null
};

// The run `options` asks of `lists`, its seed chosen when it has none,
// written as `how` says. Throws ArgumentError for options no run can have.
NameRun RunOfOptions(const Lists::Loaded& lists, const Options& options, const WriteOptions& how);

// Whether the lists were loaded with the first names a run of `sex` needs.
bool ListsServe(const Lists::Loaded& lists, Options::Sex sex);

// The tables a run of `sex` draws from. REQUIRES: the lists serve it.
RunTables TablesOfSex(const Lists::Loaded& lists, Options::Sex sex);

// The threads the library's runs draw on: one a processor.
int LibraryThreads();

}  // namespace ostrelle

#endif  // OSTRELLE_LIBRARY_API_RUNS_H_
