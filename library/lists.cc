// Lists: loading the lists a run reads, as ostrelle-cli does.

#include <utility>

#include "cli/app/default_lists.h"
#include "cli/app/run_lists.h"
#include "cli/options/name_sets.h"
#include "core/platform.h"
#include "library/api_runs.h"

namespace ostrelle {
namespace {

SexChoice SexChoiceOf(Options::Sex sex) {
  switch (sex) {
    case Options::Sex::kFemale:
      return SexChoice::kFemale;
    case Options::Sex::kAny:
      return SexChoice::kAny;
    case Options::Sex::kMale:
      break;
  }
  return SexChoice::kMale;
}

}  // namespace

ListError::ListError(const std::string& message, std::string file, std::string folder)
    : std::runtime_error(message), file_(std::move(file)), folder_(std::move(folder)) {}

Lists::Lists(std::shared_ptr<const Loaded> loaded) : loaded_(std::move(loaded)) {}

Lists Lists::FromFolder(const std::string& folder, Options::Sex sexes) {
  const SexChoice sex = SexChoiceOf(sexes);
  auto loaded = std::make_shared<Loaded>();
  loaded->folder = folder;
  loaded->lists = LoadNameLists(ListsOfSex(folder, sex), ReadSharing::kReaders);
  if (!loaded->lists.Usable()) {
    const UnusableNameList& list = loaded->lists.unusable.front();
    throw ListError(UnusableListMessage(folder, list), list.file_name, folder);
  }
  loaded->tables = TablesOfLists(loaded->lists, sex);
  return Lists(std::move(loaded));
}

Lists Lists::FromSet(const std::string& name, Options::Sex sexes) {
  // Beside the library first, where an install puts it; then beside the
  // program, where a program that links it statically keeps them.
  NameSetLookup set = FindNameSet(name, LoadedFileFolder());
  if (!set.error.empty()) {
    const NameSetLookup beside_program = FindNameSet(name, ExecutableFolder());
    if (beside_program.error.empty()) set = beside_program;
  }
  if (!set.error.empty()) throw ArgumentError(set.error);
  return FromFolder(set.folder, sexes);
}

Lists Lists::Default(Options::Sex sexes) {
  const SexChoice sex = SexChoiceOf(sexes);
  // The default set is looked for as FromSet looks for sets.
  DefaultListsLookup lists = DefaultListsFolder(sex, ".", LoadedFileFolder());
  if (!lists.error.empty()) {
    const DefaultListsLookup beside_program = DefaultListsFolder(sex, ".", ExecutableFolder());
    if (beside_program.error.empty()) lists = beside_program;
  }
  if (!lists.error.empty()) throw ListError(lists.error, "", ".");
  return FromFolder(lists.folder, sexes);
}

const std::string& Lists::folder() const { return loaded_->folder; }

bool Lists::Serves(Options::Sex sex) const { return ListsServe(*loaded_, sex); }

}  // namespace ostrelle
