// How a fuzz target reports a broken property: libFuzzer keeps the input of
// any run that aborts, so an abort with a plain reason is all it needs.

#ifndef OSTRELLE_FUZZ_FUZZ_CHECK_H_
#define OSTRELLE_FUZZ_FUZZ_CHECK_H_

#include <cstdio>
#include <cstdlib>

namespace ostrelle {

inline void FuzzCheck(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace ostrelle

#endif  // OSTRELLE_FUZZ_FUZZ_CHECK_H_
