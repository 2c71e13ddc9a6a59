/*
 * Turns the public API's options into the internal run settings, refusing those no run can have.
 * RunOfOptions first checks the options by themselves, then whether the loaded lists cover the
 * chosen sex, and only then fills in the run. The check for unique names comes last because it
 * needs both the filled run and the tables of that sex. Refusals made here are thrown as
 * ArgumentError.
 */
#include "library/api_runs.h"

#include <cmath>

#include "core/platform.h"

namespace ostrelle {
namespace {

// The switch has no default, so a compiler can warn when a new enumerator is left out; a value
// outside the enum ends as kAsIs.
NameCase CaseOf(Options::Case name_case) {
  switch (name_case) {
    case Options::Case::kTitle:
      return NameCase::kTitle;
    case Options::Case::kUpper:
      return NameCase::kUpper;
    case Options::Case::kAsIs:
      break;
  }
  return NameCase::kAsIs;
}

OutputFormat FormatOf(WriteOptions::Format format) {
  switch (format) {
    case WriteOptions::Format::kCsv:
      return OutputFormat::kCsv;
    case WriteOptions::Format::kJson:
      return OutputFormat::kJson;
    case WriteOptions::Format::kJsonl:
      return OutputFormat::kJsonl;
    case WriteOptions::Format::kTxt:
      break;
  }
  return OutputFormat::kTxt;
}

void CheckCountAndPart(const Options& options) {
  const std::string most = std::to_string(Options::kMaxCount);
  if (options.count < 1 || options.count > Options::kMaxCount) {
    throw ArgumentError("count must be from 1 to " + most + ", not " +
                        std::to_string(options.count));
  }
  // No separate test for parts below 1 is needed: with part 1 and parts 0, part > parts already
  // throws.
  if (options.part < 1 || options.part > options.parts || options.parts > Options::kMaxCount) {
    throw ArgumentError("part " + std::to_string(options.part) + " of " +
                        std::to_string(options.parts) +
                        " names no part of the run: it needs 1 <= part <= parts <= " + most);
  }
  const bool one_part = options.parts == 1;
  if (!one_part && options.unique) {
    throw ArgumentError(
        "part cannot be used with unique: each part would have to know every other part's "
        "names to leave them out");
  }
  // This tests whether a seed was given, not its value, so a seed of 0 passes.
  if (!one_part && !options.seed) {
    throw ArgumentError("part needs a seed: the parts make up one run only when they share it");
  }
  if (options.seed && !std::isfinite(*options.seed)) {
    throw ArgumentError("the seed must be a finite number");
  }
}

}  // namespace

bool ListsServe(const Lists::Loaded& lists, Options::Sex sex) {
  const FirstNameTables& tables = lists.tables.first_names;
  switch (sex) {
    case Options::Sex::kFemale:
      return tables.female != nullptr;
    case Options::Sex::kAny:
      return tables.both();
    case Options::Sex::kMale:
      break;
  }
  return tables.male != nullptr;
}

// Works on a copy, so clearing a pointer leaves the shared lists whole for other runs. The sex is
// expressed only by which table remains, and kAny keeps both.
RunTables TablesOfSex(const Lists::Loaded& lists, Options::Sex sex) {
  RunTables tables = lists.tables;
  if (sex == Options::Sex::kMale) tables.first_names.female = nullptr;
  if (sex == Options::Sex::kFemale) tables.first_names.male = nullptr;
  return tables;
}

NameRun RunOfOptions(const Lists::Loaded& lists, const Options& options, const WriteOptions& how) {
  CheckCountAndPart(options);
  if (!ListsServe(lists, options.sex)) {
    throw ArgumentError("the lists of folder '" + lists.folder +
                        "' were loaded without the first names this run's sex needs");
  }
  NameRun run;
  run.count = options.count;
  run.part = options.part;
  run.parts = options.parts;
  run.unique = options.unique;
  run.style.name_case = CaseOf(options.name_case);
  run.style.format = FormatOf(how.format);
  run.style.encoding =
      how.encoding == WriteOptions::Encoding::kUtf8 ? TextEncoding::kUtf8 : TextEncoding::kWindows1252;
  run.style.line_end = how.line_end == WriteOptions::LineEnd::kLf ? LineEnd::kLf : LineEnd::kCrLf;
  // Without a given seed, each call takes a new one, so building the run twice from the same
  // options can give different names.
  run.seed = options.seed ? *options.seed : NewSeed();
  run.threads = LibraryThreads();
  if (run.unique) {
    const std::string shortfall = UniqueShortfall(run, TablesOfSex(lists, options.sex));
    if (!shortfall.empty()) throw ArgumentError("unique: " + shortfall);
  }
  return run;
}

int LibraryThreads() { return ProcessorCount(); }

}  // namespace ostrelle
