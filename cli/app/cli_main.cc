#include "cli/app/cli_main.h"

#include "cli/app/cli_run.h"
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

int CliMain(const std::vector<std::string>& arguments, TextSink& out, TextSink& errors) {
  const CliParse parse = ParseCliArguments(arguments);
  if (!parse.error.empty()) {
    errors << kMessagePrefix << parse.error << "\n\n" << CliUsage();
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
  }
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
  errors << kMessagePrefix << "could not write to standard output: " << report.failure << '\n';
  return kExitOutputFailed;
}

}  // namespace ostrelle
