#include "cli/app/cli_run.h"

#include <memory>
#include <optional>
#include <string>

#include "cli/app/drawing_threads.h"
#include "cli/app/lists_guard.h"
#include "cli/app/name_run.h"
#include "cli/app/random_seed.h"
#include "cli/app/run_lists.h"
#include "cli/app/run_messages.h"
#include "cli/options/exit_codes.h"
#include "cli/plain/plain_names.h"
#include "cli/shaping/run_progress.h"
#include "core/name_lists.h"
#include "core/name_writer.h"
#include "core/platform.h"

namespace ostrelle {
namespace {

// The run `options` ask for, drawn from `seed` on `threads`.
NameRun RunOfOptions(const CliOptions& options, float seed, int threads) {
  NameRun run;
  run.count = options.name_count;
  run.part = options.part;
  run.parts = options.parts;
  run.unique = options.unique;
  run.style = options.style;
  run.seed = seed;
  run.threads = threads;
  return run;
}

// Writes the run's names to `out`, with progress where the user watches.
WriteReport WriteNames(const CliOptions& options, const NameRun& run, OutputFile& out,
                       const RunTables& tables, TextSink& errors) {
  std::optional<RunProgress> progress;
  if (ShowsProgress(out.IsStandardErrorsTerminal(), options.quiet, StandardErrorIsTerminal())) {
    progress.emplace(errors, LinesOfPart(run.count, run.part, run.parts).size(),
                     MillisecondTicks);
  }
  const WriteReport report = WriteNameRunTo(out, run, tables, progress ? &*progress : nullptr);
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
  const NameLists lists =
      LoadNameLists(ListsOfSex(options.lists_folder, options.sex), ReadSharing::kReaders);
  for (const UnusableNameList& list : lists.unusable) {
    ReportUnusableList(options.lists_folder, list, errors);
  }
  if (!lists.Usable()) return kExitNameListUnusable;
  const RunTables tables = TablesOfLists(lists, options.sex);
  const float seed = options.seed_value ? *options.seed_value : RandomSeed();
  const NameRun run = RunOfOptions(options, seed, *threads);
  // Refused before the output is created, so that nothing is lost.
  if (run.unique) {
    const std::string shortfall = UniqueShortfall(run, tables);
    if (!shortfall.empty()) {
      errors << kMessagePrefix << "--unique: " << shortfall << '\n';
      return kExitBadArguments;
    }
  }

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
  if (out != nullptr) report = WriteNames(options, run, *out, tables, errors);
  // Whoever read the names has all they wanted: nothing went wrong.
  if (report.reader_gone) return kExitReaderGone;
  if (!report.created || !report.complete) {
    const std::string target = options.output_path ? "'" + *options.output_path + "'"
                                                   : std::string("standard output");
    errors << kMessagePrefix << OutputFailure(report, target) << '\n';
    return kExitOutputFailed;
  }
  return kExitSuccess;
}

}  // namespace ostrelle
