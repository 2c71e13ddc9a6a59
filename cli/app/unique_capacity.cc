/*
 * Sets the number of different full names the loaded tables can give against the number the
 * options ask for. A shortfall puts one line on the error sink, with the total split into first
 * names and surnames, and returns false.
 */
#include "cli/app/unique_capacity.h"

#include <cstdint>
#include <string>

#include "cli/app/run_messages.h"
#include "cli/shaping/name_spelling.h"
#include "cli/unique/unique_draws.h"

namespace ostrelle {
namespace {

// "1 surname", "2 surnames".
std::string CountOf(int64_t count, const char* one, const char* more) {
  return std::to_string(count) + " " + (count == 1 ? one : more);
}

}  // namespace

bool CanGiveUniqueNames(const CliOptions& options, const FirstNameTables& first_names,
                        const NameTable& last_names, TextSink& errors) {
  // One spelling, settled from the options and the tables together, serves every count below, so
  // the test and the figures in the message agree on which names are the same.
  const NameSpelling spelling =
      SpellingForTables(SpellingFor(options.name_case, options.format, options.encoding),
                        {first_names.female, first_names.male, &last_names});
  if (CountDistinctFullNames(first_names, last_names, spelling, options.name_count) >=
      options.name_count) {
    return true;
  }
  // Reached only on a shortfall: 2 first names and 3 surnames are told as 6 full names against,
  // say, 7 asked for.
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

}  // namespace ostrelle
