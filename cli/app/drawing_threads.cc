/*
 * Turns the environment's setting, or the processor count without one, into a thread count.
 */
#include "cli/app/drawing_threads.h"

#include <cstdlib>

#include "cli/app/run_messages.h"
#include "core/platform.h"

namespace ostrelle {
std::optional<int> DrawingThreads(TextSink& errors) {
  const char* const set = std::getenv(kThreadsVariable);
  if (set == nullptr) return ProcessorCount();
  char* end = nullptr;
  const long threads = std::strtol(set, &end, 10);
  // strtol alone would take " 4" and "+4", so the first character must be a digit; "4x" fails on
  // the end pointer.
  if (end != set && *end == '\0' && set[0] >= '0' && set[0] <= '9' && threads >= 1 &&
      threads <= kMaxDrawingThreads) {
    return static_cast<int>(threads);
  }
  errors << kMessagePrefix << kThreadsVariable << " must be a whole number from 1 to "
         << kMaxDrawingThreads << ", not '" << set << "'\n";
  return std::nullopt;
}

}  // namespace ostrelle
