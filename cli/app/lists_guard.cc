#include "cli/app/lists_guard.h"

#include "cli/app/run_messages.h"
#include "core/name_list_loader.h"

namespace ostrelle {
// Names written over a list would destroy it, and the next run would use the
// damaged list without a word. Checked by file identity, so that links and
// hard links count, before anything is opened for writing; standard output
// too, since a shell's >> or 1<> opens a list as surely as --output does.
// `what` is what would be written, `output` how the user named the output.
bool OutputSparesTheLists(const std::string& lists_folder,
                          const std::optional<FileIdentity>& output, const char* what,
                          const std::string& output_name, TextSink& errors) {
  if (!output) return true;
  // The female list too, whether or not this run reads it: it is a list.
  for (const char* file_name :
       {kLastNamesFileName, kFirstNamesFileName, kFemaleFirstNamesFileName}) {
    if (!(IdentifyFile(PathInFolder(lists_folder, file_name)) == output)) continue;
    errors << kMessagePrefix << "will not write " << what << " over the name list "
           << ListHeading(lists_folder, file_name) << ": " << output_name << " is that file\n";
    return false;
  }
  return true;
}

bool NamesSpareTheLists(const CliOptions& options, TextSink& errors) {
  if (options.output_path) {
    return OutputSparesTheLists(options.lists_folder, IdentifyFile(*options.output_path), "names",
                                "the output '" + *options.output_path + "'", errors);
  }
  return OutputSparesTheLists(options.lists_folder, IdentifyStandardOutput(), "names",
                              "standard output", errors);
}

}  // namespace ostrelle
