#include "cli/app/cli_run.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/app/name_generation.h"
#include "cli/check/list_check.h"
#include "cli/check/list_check_report.h"
#include "cli/options/name_sets.h"
#include "cli/plain/plain_names.h"
#include "cli/shaping/run_progress.h"
#include "cli/unique/unique_draws.h"
#include "core/name_list_loader.h"
#include "core/name_lists.h"
#include "core/name_writer.h"
#include "core/output_buffer.h"
#include "core/random_draws.h"

#ifndef OSTRELLE_VERSION
#define OSTRELLE_VERSION "unknown"
#endif

namespace ostrelle {
namespace {

constexpr char kMessagePrefix[] = "ostrelle-cli: ";

std::string ListHeading(const std::string& folder, const std::string& file_name) {
  return file_name + " in folder '" + folder + "'";
}

// The lists a run reads: surnames first, then its --sex's first-name lists,
// male before female. --sex male needs no female list, as before there was
// one.
std::vector<NameListRequest> ListsToRead(const CliOptions& options) {
  const std::string& folder = options.lists_folder;
  std::vector<NameListRequest> lists = {
      {kLastNamesFileName, PathInFolder(folder, kLastNamesFileName), kLastNameCapacity}};
  if (options.sex != SexChoice::kFemale) {
    lists.push_back(
        {kFirstNamesFileName, PathInFolder(folder, kFirstNamesFileName), kFirstNameCapacity});
  }
  if (options.sex != SexChoice::kMale) {
    lists.push_back({kFemaleFirstNamesFileName, PathInFolder(folder, kFemaleFirstNamesFileName),
                     kFemaleFirstNameCapacity});
  }
  return lists;
}

// Says why a list cannot serve the run, naming the file and the folder.
void ReportUnusableList(const std::string& folder, const UnusableNameList& list,
                        TextSink& errors) {
  const std::string where = ListHeading(folder, list.file_name);
  switch (list.problem) {
    case NameListProblem::kCannotOpen:
      errors << kMessagePrefix << "cannot read the name list " << where << ": " << list.reason
             << '\n';
      break;
    case NameListProblem::kReadFailedMidway:
      // Names drawn from part of a list would not be the list the user chose.
      errors << kMessagePrefix << "could not read all of the name list " << where << ": "
             << list.reason << '\n';
      break;
    case NameListProblem::kHoldsNoNames:
      errors << kMessagePrefix << "the name list " << where << " holds no names\n";
      break;
    case NameListProblem::kNone:
      break;
  }
}

// "1 surname", "2 surnames".
std::string CountOf(int64_t count, const char* one, const char* more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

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

// The seed of a run without --seed. It comes from the system's randomness,
// so that runs started together differ (the time of day changes only every
// few milliseconds at single precision). Only a seed whose text reads back
// as itself is taken, so that --show-seed can always replay the run.
float RandomSeed() {
  for (int attempt = 0; attempt < 64; ++attempt) {
    uint32_t bits;
    if (!ReadSystemRandomness(&bits, sizeof bits)) break;
    float seed;
    std::memcpy(&seed, &bits, sizeof seed);
    if (!std::isfinite(seed) || (seed == 0 && std::signbit(seed))) continue;  // -0 is 0
    if (SeedFromText(SeedText(seed)) == seed) return seed;
  }
  // A system with no randomness to give: the time of day still serves.
  return SeedValueFromTime(LocalTimeOfDay());
}

// Whether the lists can give `options.name_count` different full names; if
// not, says how many they can give.
bool CanGiveUniqueNames(const CliOptions& options, const FirstNameTables& first_names,
                        const NameTable& last_names, TextSink& errors) {
  const NameSpelling spelling = SpellingFor(options.name_case, options.format);
  if (CountDistinctFullNames(first_names, last_names, spelling, options.name_count) >=
      options.name_count) {
    return true;
  }
  const int64_t first =
      first_names.both()
          ? CountDistinctNamesOfEither(*first_names.female, *first_names.male, spelling)
          : CountDistinctNames(first_names.only(), spelling, INT64_MAX);
  const int64_t last = CountDistinctNames(last_names, spelling, INT64_MAX);
  errors << kMessagePrefix << "--unique: the lists can give "
         << CountOf(first * last, "different full name", "different full names") << " ("
         << CountOf(first, "first name", "first names") << " x "
         << CountOf(last, "surname", "surnames") << "), fewer than the " << options.name_count
         << " asked for\n";
  return false;
}

// The threads that draw a plain run: OSTRELLE_THREADS when it is set, for
// tests that compare runs on one thread and on many, else one for each
// processor. Nothing when the variable holds anything but a count of threads.
std::optional<int> DrawingThreads(TextSink& errors) {
  const char* const set = std::getenv(kThreadsVariable);
  if (set == nullptr) return ProcessorCount();
  char* end = nullptr;
  const long threads = std::strtol(set, &end, 10);
  if (end != set && *end == '\0' && set[0] >= '0' && set[0] <= '9' && threads >= 1 &&
      threads <= kMaxDrawingThreads) {
    return static_cast<int>(threads);
  }
  errors << kMessagePrefix << kThreadsVariable << " must be a whole number from 1 to "
         << kMaxDrawingThreads << ", not '" << set << "'\n";
  return std::nullopt;
}

// Writes the run's names to `out`, drawn from `seed`.
WriteReport WriteNames(const CliOptions& options, float seed, int threads, OutputFile& out,
                       const FirstNameTables& first_names, const NameTable& last_names,
                       TextSink& errors) {
  std::optional<RunProgress> progress;
  if (ShowsProgress(options.output_path.has_value(), options.quiet, StandardErrorIsTerminal())) {
    progress.emplace(errors, LinesOfPart(options.name_count, options.part, options.parts).size(),
                     MillisecondTicks);
  }
  RunProgress* const shown = progress ? &*progress : nullptr;
  WriteReport report;
  if (options.unique) {
    NameStyle style;
    style.unique = true;
    style.name_case = options.name_case;
    style.format = options.format;
    style.threads = threads;
    report = WriteStyledNamesTo(out, options.name_count, RandomSequence(seed), style, first_names,
                                last_names, shown);
  } else {
    PlainRun run;
    run.draws = RandomSequence(seed);
    run.count = options.name_count;
    run.part = options.part;
    run.parts = options.parts;
    run.name_case = options.name_case;
    run.format = options.format;
    run.threads = threads;
    report = WritePlainNamesTo(out, run, first_names, last_names, shown);
  }
  if (progress) progress->Finish(report.complete);
  return report;
}

}  // namespace

int RunCli(const CliOptions& options, TextSink& errors) {
  const std::optional<int> threads = DrawingThreads(errors);
  if (!threads) return kExitBadArguments;
  if (!NamesSpareTheLists(options, errors)) return kExitOutputFailed;
  // Every list the run needs is loaded, so that one message names every
  // unusable one.
  const NameLists lists = LoadNameLists(ListsToRead(options), ReadSharing::kReaders);
  for (const UnusableNameList& list : lists.unusable) {
    ReportUnusableList(options.lists_folder, list, errors);
  }
  if (!lists.Usable()) return kExitNameListUnusable;
  // The loads come in the order ListsToRead gives: surnames, male, female.
  const NameTable& last_names = lists.loads.front().table;
  FirstNameTables first_names;
  if (options.sex != SexChoice::kFemale) first_names.male = &lists.loads[1].table;
  if (options.sex != SexChoice::kMale) first_names.female = &lists.loads.back().table;
  // Refused before the output is created, so that nothing is lost.
  if (options.unique && !CanGiveUniqueNames(options, first_names, last_names, errors)) {
    return kExitBadArguments;
  }

  const float seed = options.seed_value ? *options.seed_value : RandomSeed();
  // Before writing, so that even a run whose output fails can be replayed;
  // a seed that could not be written would leave a run nobody can replay,
  // so then nothing is written.
  if (options.show_seed) {
    errors << kMessagePrefix << "--seed " << SeedText(seed) << '\n';
    if (!errors.AllWritten()) return kExitOutputFailed;
  }

  WriteReport report;
  std::unique_ptr<OutputFile> out;
  if (options.output_path) {
    out = CreateReplacementFile(*options.output_path, &report.failure);
  } else {
    out = StandardOutputFile();
  }
  if (out != nullptr) {
    report = WriteNames(options, seed, *threads, *out, first_names, last_names, errors);
  }
  if (!report.created || !report.complete) {
    const std::string target = options.output_path ? "'" + *options.output_path + "'"
                                                   : std::string("standard output");
    errors << kMessagePrefix;
    if (report.placing_failed) {
      errors << "could not replace " << target << ": every name was written, but ";
    } else {
      errors << "could not " << (report.created ? "write all names to " : "create ") << target
             << ": ";
    }
    errors << report.failure << '\n';
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

int RunListCheck(const std::string& folder, SexChoice sex, TextSink& out) {
  struct CheckedList {
    const char* file_name;
    int32_t capacity;
    bool needed;  // by a run of `sex`
  };
  const CheckedList lists[] = {
      {kLastNamesFileName, kLastNameCapacity, true},
      {kFirstNamesFileName, kFirstNameCapacity, sex != SexChoice::kFemale},
      {kFemaleFirstNamesFileName, kFemaleFirstNameCapacity, sex != SexChoice::kMale},
  };
  bool usable = true;
  bool first_report = true;
  for (const CheckedList& list : lists) {
    const std::string path = PathInFolder(folder, list.file_name);
    // A first-name list the run would not read is reported only when it is
    // there: its absence is news only to a run that needs it.
    if (!list.needed && !IdentifyFile(path)) continue;
    if (!first_report) out << '\n';
    first_report = false;
    const ListCheck check = CheckNameList(path, list.capacity);
    WriteListCheckReport(ListHeading(folder, list.file_name), check, out);
    if (list.needed) usable = usable && check.usable();
  }
  return usable ? kExitSuccess : kExitNameListUnusable;
}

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
    out << "ostrelle-cli " << OSTRELLE_VERSION << '\n';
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
