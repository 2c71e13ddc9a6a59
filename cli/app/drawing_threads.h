// How many threads a run draws on: every processor, unless the environment
// says otherwise for a test.

#ifndef OSTRELLE_CLI_APP_DRAWING_THREADS_H_
#define OSTRELLE_CLI_APP_DRAWING_THREADS_H_

#include <optional>

#include "cli/shaping/text_sink.h"

namespace ostrelle {

// The environment variable that sets how many threads a run draws on, plain
// or --unique, for tests; every processor draws when it is not set.
inline constexpr char kThreadsVariable[] = "OSTRELLE_THREADS";
inline constexpr int kMaxDrawingThreads = 256;

// The threads that draw a run: OSTRELLE_THREADS when it is set, for
// tests that compare runs on one thread and on many, else one for each
// processor. Nothing when the variable holds anything but a count of threads.
std::optional<int> DrawingThreads(TextSink& errors);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_APP_DRAWING_THREADS_H_
