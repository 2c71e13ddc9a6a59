// Plain lines of a --unique run drawn on a second thread, a block ahead of
// their tries on the calling one. Drawing a line does not depend on what
// the lines before it gave, only trying it does, so the drawing can go on
// beside the tries; the run stops taking blocks when its plain draws give
// out.

#ifndef OSTRELLE_CLI_THREADS_LINES_DRAWN_BESIDE_H_
#define OSTRELLE_CLI_THREADS_LINES_DRAWN_BESIDE_H_

#include <atomic>
#include <cstdint>
#include <memory>

#include "cli/draws/full_name_ids.h"
#include "cli/threads/two_hand_signals.h"
#include "core/platform.h"
#include "core/random_draws.h"

namespace ostrelle {

class LinesDrawnBeside {
 public:
  // Lines a block holds: enough that handing one over costs little against
  // drawing it, few enough that the two in hand stay in the caches.
  static constexpr int32_t kBlockLines = 16384;

  // Lines from the first one `source` draws on. `lines` must outlive this.
  // Throws std::bad_alloc when the blocks cannot be had.
  LinesDrawnBeside(const PlainLineIds& lines, RandomSequence source);
  // Stops the drawing.
  ~LinesDrawnBeside();
  LinesDrawnBeside(const LinesDrawnBeside&) = delete;
  LinesDrawnBeside& operator=(const LinesDrawnBeside&) = delete;

  // Starts the second thread; false, with nothing started, when the system
  // gives none or no signals.
  bool Start();

  // The next block's kBlockLines lines, in order; valid until the next
  // call. REQUIRES: Start() gave true.
  const FullNameIds* NextBlock();

 private:
  void DrawAll();

  const PlainLineIds& lines_;
  RandomSequence source_;
  std::unique_ptr<FullNameIds[]> blocks_[2];
  TwoHandSignals signals_;  // the drawer fills blocks_, the run empties them
  std::unique_ptr<Thread> drawer_;
  std::atomic<bool> stopping_{false};
  int64_t blocks_taken_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_THREADS_LINES_DRAWN_BESIDE_H_
