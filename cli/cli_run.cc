#include "cli/cli_run.h"

#include "core/name_list_loader.h"
#include "core/name_writer.h"
#include "core/random_draws.h"

#ifndef OSTRELLE_VERSION
#define OSTRELLE_VERSION "unknown"
#endif

namespace ostrelle {
namespace {

constexpr char kMessagePrefix[] = "ostrelle-cli: ";

// Loads one list; on failure says why, naming the file and the folder.
bool LoadList(const std::string& folder, const char* file_name, int32_t capacity,
              NameListLoad* load, std::ostream& errors) {
  *load = LoadNameTable(PathInFolder(folder, file_name), capacity);
  const std::string where = std::string(file_name) + " in folder '" + folder + "'";
  if (!load->opened) {
    errors << kMessagePrefix << "cannot read the name list " << where << ": "
           << load->open_failure << '\n';
    return false;
  }
  if (load->names_stored == 0) {
    errors << kMessagePrefix << "the name list " << where << " holds no names\n";
    return false;
  }
  return true;
}

}  // namespace

std::string PathInFolder(const std::string& folder, const std::string& file_name) {
  if (folder.empty()) return file_name;
  const char last = folder.back();
  if (last == '/' || last == '\\' || last == ':') return folder + file_name;
  return folder + "/" + file_name;
}

int RunCli(const CliOptions& options, std::ostream& errors) {
  NameListLoad last_names;
  NameListLoad first_names;
  // Both lists are checked, so that one message names every unusable list.
  const bool last_names_usable = LoadList(options.lists_folder, kLastNamesFileName,
                                          kLastNameCapacity, &last_names, errors);
  const bool first_names_usable = LoadList(options.lists_folder, kFirstNamesFileName,
                                           kFirstNameCapacity, &first_names, errors);
  if (!last_names_usable || !first_names_usable) return kExitNameListUnusable;

  if (options.seed_value) {
    SeedNameDrawsWith(*options.seed_value);
  } else {
    SeedNameDraws();
  }

  WriteReport report;
  if (options.output_path) {
    report = WriteRandomNames(*options.output_path, options.name_count, first_names.table,
                              last_names.table);
  } else {
    std::unique_ptr<OutputFile> out = StandardOutputFile();
    report = WriteRandomNamesTo(*out, options.name_count, first_names.table, last_names.table);
  }
  if (!report.created || !report.complete) {
    const std::string target = options.output_path ? "'" + *options.output_path + "'"
                                                   : std::string("standard output");
    errors << kMessagePrefix << "could not " << (report.created ? "write all names to " : "create ")
           << target << ": " << report.failure << '\n';
    return kExitOutputFailed;
  }
  return kExitWritten;
}

int CliMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& errors) {
  const CliParse parse = ParseCliArguments(arguments);
  if (!parse.error.empty()) {
    errors << kMessagePrefix << parse.error << "\n\n" << CliUsage();
    return kExitBadArguments;
  }
  if (parse.options.show_help) {
    out << CliUsage();
    return kExitWritten;
  }
  if (parse.options.show_version) {
    out << "ostrelle-cli " << OSTRELLE_VERSION << '\n';
    return kExitWritten;
  }
  return RunCli(parse.options, errors);
}

}  // namespace ostrelle
