/*
 * Takes a run from its folder and choice of sex to its written names. ListsOfSex fixes the order
 * in which lists are loaded, TablesOfLists relies on that order to point into the loads, and
 * UniqueShortfall and WriteNameRunTo read the names through those pointers. The NameLists must
 * therefore outlive the RunTables made from it. A unique run needs an empty answer from
 * UniqueShortfall before it is written.
 */
#include "cli/app/name_run.h"

#include "cli/plain/plain_names.h"
#include "cli/shaping/name_spelling.h"
#include "cli/unique/unique_draws.h"
#include "cli/unique/unique_names_writer.h"
#include "core/name_list_loader.h"
#include "core/random_draws.h"

namespace ostrelle {
namespace {

// "1 surname", "2 surnames".
std::string CountOf(int64_t count, const char* one, const char* more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

}  // namespace

std::vector<NameListRequest> ListsOfSex(const std::string& folder, SexChoice sex) {
  std::vector<NameListRequest> lists = {
      {kLastNamesFileName, PathInFolder(folder, kLastNamesFileName), kLastNameCapacity}};
  if (sex != SexChoice::kFemale) {
    lists.push_back(
        {kFirstNamesFileName, PathInFolder(folder, kFirstNamesFileName), kFirstNameCapacity});
  }
  if (sex != SexChoice::kMale) {
    lists.push_back({kFemaleFirstNamesFileName, PathInFolder(folder, kFemaleFirstNamesFileName),
                     kFemaleFirstNameCapacity});
  }
  return lists;
}

RunTables TablesOfLists(const NameLists& lists, SexChoice sex) {
  RunTables tables;
  tables.last_names = &lists.loads.front().table;
  // `sex` must be the value that was given to ListsOfSex. Male names then sit at index 1 whenever
  // they were asked for, and female names come last: index 2 when both are loaded, index 1 when
  // they are the only first names.
  if (sex != SexChoice::kFemale) tables.first_names.male = &lists.loads[1].table;
  if (sex != SexChoice::kMale) tables.first_names.female = &lists.loads.back().table;
  return tables;
}

std::string UniqueShortfall(const NameRun& run, const RunTables& tables) {
  const int64_t count = run.count;
  const FirstNameTables& first_names = tables.first_names;
  const NameSpelling spelling =
      SpellingForTables(SpellingFor(run.style),
                        {first_names.female, first_names.male, tables.last_names});
  // The exact counts below are worked out only once this test has failed, as they serve nothing
  // but the message.
  if (CountDistinctFullNames(first_names, *tables.last_names, spelling, count) >= count) {
    return "";
  }
  const int64_t first =
      first_names.both()
          ? CountDistinctNamesOfEither(*first_names.female, *first_names.male, spelling)
          : CountDistinctNames(first_names.only(), spelling, INT64_MAX);
  const int64_t last = CountDistinctNames(*tables.last_names, spelling, INT64_MAX);
  return "the lists can give " +
         CountOf(first * last, "different full name", "different full names") + " (" +
         CountOf(first, "first name", "first names") + " x " +
         CountOf(last, "surname", "surnames") + "), fewer than the " + std::to_string(count) +
         " asked for";
}

WriteReport WriteNameRunTo(OutputFile& file, const NameRun& run, const RunTables& tables,
                           RunProgress* progress) {
  // This branch passes on neither the part, the parts nor the skipped lines, so a unique run
  // starts at the seed's first draw.
  if (run.unique) {
    UniqueRun unique;
    unique.draws = RandomSequence(run.seed);
    unique.count = run.count;
    unique.style = run.style;
    unique.threads = run.threads;
    return WriteUniqueNamesTo(file, unique, tables.first_names, *tables.last_names, progress);
  }
  PlainRun plain;
  // The skip is counted in draws, not lines: at 3 values a line, 10 skipped lines move the
  // sequence on by 30. A negative skipped_lines would wrap to a huge skip in the cast.
  plain.draws = RandomSequence(run.seed).Skipped(
      static_cast<uint64_t>(run.skipped_lines) * ValuesPerLine(tables.first_names.both()));
  plain.count = run.count;
  plain.part = run.part;
  plain.parts = run.parts;
  plain.style = run.style;
  plain.threads = run.threads;
  return WritePlainNamesTo(file, plain, tables.first_names, *tables.last_names, progress);
}

}  // namespace ostrelle
