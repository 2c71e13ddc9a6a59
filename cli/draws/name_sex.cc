#include "cli/draws/name_sex.h"

#include "core/random_draws.h"

namespace ostrelle {

const char* SexText(Sex sex) { return sex == Sex::kFemale ? "female" : "male"; }

Sex SexForRandomValue(double r) {
  // The lower half of the source's values is female, the upper half male:
  // exactly half of them each.
  return SlotForRandomValue(2, r) == 1 ? Sex::kFemale : Sex::kMale;
}

Sex DrawSex(RandomSequence& source) { return SexForRandomValue(source.NextValue()); }

}  // namespace ostrelle
