/*
 * Turns a command line into an exit code. CliMain parses the arguments, answers errors, --help and
 * --version itself, and passes the rest to RunListCheck or RunCli. RunCli works in a fixed order:
 * load both lists, test a --unique count against them, seed, open the output, write. The tests
 * come first, so a refused run leaves an existing output file untouched. RunListCheck shares the
 * path and heading helpers with it but seeds and writes nothing of its own beyond the report.
 */
#include "cli/cli_run.h"

#include "cli/list_check.h"
#include "cli/list_check_report.h"
#include "cli/name_generation.h"
#include "cli/unique/unique_draws.h"
#include "core/name_list_loader.h"
#include "core/name_writer.h"
#include "core/random_draws.h"

#ifndef OSTRELLE_VERSION
// Without a version from the build, --version prints "ostrelle-cli unknown".
#define OSTRELLE_VERSION "unknown"
#endif

namespace ostrelle {
namespace {

constexpr char kMessagePrefix[] = "ostrelle-cli: ";

// Load errors and the check report both name a list through this, so they read alike:
// LASTNAMES.TXT in "." gives "LASTNAMES.TXT in folder '.'".
std::string ListHeading(const std::string& folder, const char* file_name) {
  return std::string(file_name) + " in folder '" + folder + "'";
}

// Loads one list; on failure says why, naming the file and the folder.
bool LoadList(const std::string& folder, const char* file_name, int32_t capacity,
              NameListLoad* load, std::ostream& errors) {
  *load = LoadNameTable(PathInFolder(folder, file_name), capacity);
  const std::string where = ListHeading(folder, file_name);
  // *load is assigned whatever the outcome, so callers must go by the returned bool before they
  // use its table.
  switch (load->Problem()) {
    case NameListProblem::kCannotOpen:
      errors << kMessagePrefix << "cannot read the name list " << where << ": "
             << load->open_failure << '\n';
      return false;
    case NameListProblem::kReadFailedMidway:
      // Names drawn from part of a list would not be the list the user chose.
      errors << kMessagePrefix << "could not read all of the name list " << where << ": "
             << load->read_failure << '\n';
      return false;
    case NameListProblem::kHoldsNoNames:
      errors << kMessagePrefix << "the name list " << where << " holds no names\n";
      return false;
    case NameListProblem::kNone:
      break;
  }
  return true;
}

// Whether the lists can give `options.name_count` different full names; if
// not, says how many they can give.
bool CanGiveUniqueNames(const CliOptions& options, const NameTable& first_names,
                        const NameTable& last_names, std::ostream& errors) {
  // Names are counted under the spelling that the run's case and format select, so the same lists
  // may pass with one set of options and be refused with another.
  const NameSpelling spelling = SpellingFor(options.name_case, options.format);
  if (CountDistinctFullNames(first_names, last_names, spelling, options.name_count) >=
      options.name_count) {
    return true;
  }
  // Only the refusal needs each list's full count, hence INT64_MAX as the limit here instead of
  // the run's count. With 300 first names and 200 surnames the message gives 60000 and both
  // factors.
  const int64_t first = CountDistinctNames(first_names, spelling, INT64_MAX);
  const int64_t last = CountDistinctNames(last_names, spelling, INT64_MAX);
  errors << kMessagePrefix << "--unique: the lists can give " << first * last
         << " different full names (" << first << " first names x " << last
         << " surnames), fewer than the " << options.name_count << " asked for\n";
  return false;
}

}  // namespace

// Adds a '/' only where the folder does not already end in a separator: "lists" gives "lists/X",
// "lists/" gives "lists/X", and "C:" gives "C:X". The empty test must stay first, because back()
// needs at least one character.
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
  // Stays a statement of its own: joined to the first call with &&, it would be skipped whenever
  // the surnames fail.
  const bool first_names_usable = LoadList(options.lists_folder, kFirstNamesFileName,
                                           kFirstNameCapacity, &first_names, errors);
  if (!last_names_usable || !first_names_usable) return kExitNameListUnusable;
  // Refused before the output is created, so that nothing is lost.
  if (options.unique &&
      !CanGiveUniqueNames(options, first_names.table, last_names.table, errors)) {
    return kExitBadArguments;
  }

  // Tests whether a seed was given, not its value, so a seed of 0 is still used as given. Seeding
  // has to come before the writing, which draws the names.
  if (options.seed_value) {
    SeedNameDrawsWith(*options.seed_value);
  } else {
    SeedNameDraws();
  }

  NameStyle style;
  style.unique = options.unique;
  style.name_case = options.name_case;
  style.format = options.format;
  WriteReport report;
  std::unique_ptr<OutputFile> out;
  if (options.output_path) {
    // On failure the pointer is null and the reason is already in report, which then skips the
    // write below and reaches the error message. After a write, the writer's report replaces it
    // whole.
    out = CreateOutputFile(*options.output_path, &report.failure);
  } else {
    out = StandardOutputFile();
  }
  if (out != nullptr) {
    report = WriteStyledNamesTo(*out, options.name_count, style, first_names.table,
                                last_names.table);
  }
  // An output that never came to be and one that was cut short give different messages but the
  // same exit code.
  if (!report.created || !report.complete) {
    const std::string target = options.output_path ? "'" + *options.output_path + "'"
                                                   : std::string("standard output");
    errors << kMessagePrefix << "could not " << (report.created ? "write all names to " : "create ")
           << target << ": " << report.failure << '\n';
    return kExitOutputFailed;
  }
  return kExitWritten;
}

int RunListCheck(const std::string& folder, std::ostream& out) {
  const ListCheck last_names =
      CheckNameList(PathInFolder(folder, kLastNamesFileName), kLastNameCapacity);
  WriteListCheckReport(ListHeading(folder, kLastNamesFileName), last_names, out);
  out << '\n';
  const ListCheck first_names =
      CheckNameList(PathInFolder(folder, kFirstNamesFileName), kFirstNameCapacity);
  WriteListCheckReport(ListHeading(folder, kFirstNamesFileName), first_names, out);
  // Both reports are written before this, even when the surnames are unusable; one unusable list
  // is enough to fail the check.
  return last_names.usable() && first_names.usable() ? kExitWritten : kExitNameListUnusable;
}

// The order of the tests decides between options given together: a bad argument beats --help,
// --help beats --version, and both beat --check.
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
  if (parse.options.check_lists) return RunListCheck(parse.options.lists_folder, out);
  return RunCli(parse.options, errors);
}

}  // namespace ostrelle
