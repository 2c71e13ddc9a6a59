// The signals of two blocks handed back and forth between two threads, one
// filling them and the other using them: filled[h] says that block h holds
// work to use, emptied[h] that it may be filled again. Block i of a run is
// block i % 2, and both start empty, so the filling thread may be one block
// ahead of the using one and no more.

#ifndef OSTRELLE_CLI_THREADS_TWO_HAND_SIGNALS_H_
#define OSTRELLE_CLI_THREADS_TWO_HAND_SIGNALS_H_

#include <memory>

#include "core/platform.h"

namespace ostrelle {

struct TwoHandSignals {
  std::unique_ptr<ThreadSignal> filled[2];
  std::unique_ptr<ThreadSignal> emptied[2];

  // Makes the four signals; false when the system has none to give.
  bool Create() {
    for (int h = 0; h < 2; ++h) {
      filled[h] = CreateThreadSignal(/*given=*/false);
      emptied[h] = CreateThreadSignal(/*given=*/true);
      if (filled[h] == nullptr || emptied[h] == nullptr) return false;
    }
    return true;
  }
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_THREADS_TWO_HAND_SIGNALS_H_
