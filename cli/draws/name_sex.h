// Whose first names a run gives: men's (--sex male, the program's own
// lists), women's (--sex female, from FEMALEFIRSTNAMES.TXT), or either
// (--sex any), chosen for each line with equal chance.

#ifndef OSTRELLE_CLI_DRAWS_NAME_SEX_H_
#define OSTRELLE_CLI_DRAWS_NAME_SEX_H_

#include "core/name_table.h"
#include "core/random_draws.h"

namespace ostrelle {

enum class SexChoice { kMale, kFemale, kAny };
enum class Sex { kFemale, kMale };

// "female" or "male", as the csv and json records write it.
const char* SexText(Sex sex);

// The sex of a --sex any line, from the next value of `source`, taken
// before the line's surname and first name.
Sex DrawSex(RandomSequence& source);
// The sex random value r draws, as DrawSex takes it.
Sex SexForRandomValue(double r);

// The random values a plain line takes: its sex first when it has both
// first-name tables to draw from, then its surname and first name.
inline uint64_t ValuesPerLine(bool either_sex) { return either_sex ? 3 : 2; }

// The first-name tables a run draws from: one of them for --sex male or
// female, both for --sex any. The tables must outlive this.
struct FirstNameTables {
  const NameTable* female = nullptr;
  const NameTable* male = nullptr;

  bool both() const { return female != nullptr && male != nullptr; }
  const NameTable& Of(Sex sex) const { return sex == Sex::kFemale ? *female : *male; }
  // The table of a run that gives one sex. REQUIRES: !both().
  const NameTable& only() const { return female != nullptr ? *female : *male; }
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_DRAWS_NAME_SEX_H_
