#include "cli/app/lists_guard.h"

#include "cli/app/run_messages.h"
#include "core/name_list_loader.h"

namespace ostrelle {
namespace {

// The file name of the list of `lists_folder` that `output` is, or null.
// Checked by file identity, so that links and hard links count; the female
// list too, whether or not a run reads it: it is a list.
const char* ListThatIs(const std::string& lists_folder,
                       const std::optional<FileIdentity>& output) {
  if (!output) return nullptr;
  for (const char* file_name :
       {kLastNamesFileName, kFirstNamesFileName, kFemaleFirstNamesFileName}) {
    if (IdentifyFile(PathInFolder(lists_folder, file_name)) == output) return file_name;
  }
  return nullptr;
}

}  // namespace

// Checked before anything is opened for writing; standard output too, since
// a shell's >> or 1<> opens a list as surely as --output does.
bool OutputSparesTheLists(const std::string& lists_folder,
                          const std::optional<FileIdentity>& output, const char* what,
                          const std::string& output_name, TextSink& errors) {
  const char* const list = ListThatIs(lists_folder, output);
  if (list == nullptr) return true;
  errors << kMessagePrefix << "will not write " << what << " over the name list "
         << ListHeading(lists_folder, list) << ": " << output_name << " is that file\n";
  return false;
}

bool NamesSpareTheLists(const CliOptions& options, TextSink& errors) {
  if (options.output_path) {
    return OutputSparesTheLists(options.lists_folder, IdentifyFile(*options.output_path), "names",
                                "the output '" + *options.output_path + "'", errors);
  }
  return OutputSparesTheLists(options.lists_folder, IdentifyStandardOutput(), "names",
                              "standard output", errors);
}

bool StandardErrorSparesTheLists(const std::string& lists_folder) {
  return ListThatIs(lists_folder, IdentifyStandardError()) == nullptr;
}

}  // namespace ostrelle
