// How far a share counted over random tries may stray from its chance
// before a statistical test calls it wrong.

#ifndef OSTRELLE_TESTS_SHARE_TOLERANCE_H_
#define OSTRELLE_TESTS_SHARE_TOLERANCE_H_

#include <cmath>

namespace ostrelle {

// Five standard deviations of a share with chance p over n tries: a correct
// draw strays that far about once in two million tests.
inline double ShareTolerance(double p, int n) { return 5 * std::sqrt(p * (1 - p) / n); }

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_SHARE_TOLERANCE_H_
