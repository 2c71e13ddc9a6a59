#include "cli/app/cli_run.h"

#include <memory>
#include <optional>
#include <string>

#include "cli/app/drawing_threads.h"
#include "cli/app/lists_guard.h"
#include "cli/app/random_seed.h"
#include "cli/app/run_lists.h"
#include "cli/app/run_messages.h"
#include "cli/app/unique_capacity.h"
#include "cli/options/exit_codes.h"
#include "cli/plain/plain_names.h"
#include "cli/shaping/run_progress.h"
#include "cli/unique/unique_names_writer.h"
#include "core/name_lists.h"
#include "core/name_writer.h"
#include "core/platform.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// Writes the run's names to `out`, drawn from `seed`.
WriteReport WriteNames(const CliOptions& options, float seed, int threads, OutputFile& out,
                       const FirstNameTables& first_names, const NameTable& last_names,
                       TextSink& errors) {
  std::optional<RunProgress> progress;
  if (ShowsProgress(out.IsStandardErrorsTerminal(), options.quiet, StandardErrorIsTerminal())) {
    progress.emplace(errors, LinesOfPart(options.name_count, options.part, options.parts).size(),
                     MillisecondTicks);
  }
  RunProgress* const shown = progress ? &*progress : nullptr;
  WriteReport report;
  if (options.unique) {
    UniqueRun run;
    run.draws = RandomSequence(seed);
    run.count = options.name_count;
    run.name_case = options.name_case;
    run.format = options.format;
    run.encoding = options.encoding;
    run.line_end = options.line_end;
    run.threads = threads;
    report = WriteUniqueNamesTo(out, run, first_names, last_names, shown);
  } else {
    PlainRun run;
    run.draws = RandomSequence(seed);
    run.count = options.name_count;
    run.part = options.part;
    run.parts = options.parts;
    run.name_case = options.name_case;
    run.format = options.format;
    run.encoding = options.encoding;
    run.line_end = options.line_end;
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
  // Whoever read the names has all they wanted: nothing went wrong.
  if (report.reader_gone) return kExitReaderGone;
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

}  // namespace ostrelle
