#include "cli/app/cli_main.h"

#include "cli/app/cli_run.h"
#include "cli/app/default_lists.h"
#include "cli/app/list_check_run.h"
#include "cli/app/lists_guard.h"
#include "cli/app/run_messages.h"
#include "cli/options/command_line.h"
#include "cli/options/exit_codes.h"
#include "cli/options/name_sets.h"
#include "core/name_writer.h"
#include "core/output_buffer.h"
#include "ostrelle/version.h"

namespace ostrelle {
namespace {

constexpr char kTryHelp[] = "Try 'ostrelle-cli --help' for more information.\n";

// The folders whose lists a run of `arguments` reads. Bad arguments stop the
// parse where they are, so then every folder given to --lists counts, also
// after them: their message is the first thing the run would write.
std::vector<std::string> FoldersOfLists(const std::vector<std::string>& arguments,
                                        const CliParse& parse) {
  std::vector<std::string> folders = {parse.options.lists_folder};
  // Without --lists or --set, the lists may be the default set's.
  if (!parse.options.lists_folder_given && !parse.options.set_name) {
    const DefaultListsLookup lists =
        DefaultListsFolder(parse.options.sex, parse.options.lists_folder, ExecutableFolder());
    if (lists.error.empty()) folders.push_back(lists.folder);
  }
  if (parse.error.empty()) return folders;
  const std::string option = "--lists";
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == option && i + 1 < arguments.size()) folders.push_back(arguments[i + 1]);
    if (arguments[i].rfind(option + "=", 0) == 0) {
      folders.push_back(arguments[i].substr(option.size() + 1));
    }
  }
  return folders;
}

}  // namespace

int CliMain(const std::vector<std::string>& arguments, TextSink& out, TextSink& errors) {
  const CliParse parse = ParseCliArguments(arguments);
  // Before any message: each would go onto the list.
  for (const std::string& folder : FoldersOfLists(arguments, parse)) {
    if (!StandardErrorSparesTheLists(folder)) return kExitOutputFailed;
  }
  if (!parse.error.empty()) {
    // One line for the fault and one for where to learn more, as GNU tools
    // answer a usage error: the whole help would bury the line that matters.
    errors << kMessagePrefix << parse.error << '\n' << kTryHelp;
    return kExitBadArguments;
  }
  if (parse.options.show_help) {
    out << CliUsage();
    return kExitSuccess;
  }
  if (parse.options.show_version) {
    out << "ostrelle-cli " << kVersion << '\n';
    return kExitSuccess;
  }
  CliOptions options = parse.options;
  if (options.set_name) {
    const NameSetLookup set = FindNameSet(*options.set_name, ExecutableFolder());
    if (!set.error.empty()) {
      errors << kMessagePrefix << set.error << '\n';
      return kExitBadArguments;
    }
    options.lists_folder = set.folder;
  } else if (!options.lists_folder_given) {
    const DefaultListsLookup lists =
        DefaultListsFolder(options.sex, options.lists_folder, ExecutableFolder());
    if (!lists.error.empty()) {
      errors << kMessagePrefix << lists.error << '\n';
      return kExitNameListUnusable;
    }
    options.lists_folder = lists.folder;
  }
  // The folder found may not be the one checked above.
  if (!StandardErrorSparesTheLists(options.lists_folder)) return kExitOutputFailed;
  if (options.check_lists) {
    if (!OutputSparesTheLists(options.lists_folder, IdentifyStandardOutput(), "the report",
                              "standard output", errors)) {
      return kExitOutputFailed;
    }
    return RunListCheck(options.lists_folder, options.sex, out);
  }
  return RunCli(options, errors);
}

int WriteReportTo(const std::string& text, OutputFile& file, int exit_code,
                  TextSink& errors) {
  if (text.empty()) return exit_code;
  OutputBuffer buffer(file);
  buffer.Append(text);
  const WriteReport report = FinishWriting(buffer, file);
  if (report.complete) return exit_code;
  if (report.reader_gone) return kExitReaderGone;
  errors << kMessagePrefix << "could not write to standard output: " << report.failure << '\n';
  return kExitOutputFailed;
}

}  // namespace ostrelle
