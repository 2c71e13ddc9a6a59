// Blocks of work made one after another on the calling thread and written
// in the same order on a second one: for output whose making cannot be
// split, each block depending on the ones before it, but whose writing can
// go on beside it. Two blocks are in hand at a time, one being made while
// the other is written, so the memory held is two blocks' however many
// there are.

#ifndef OSTRELLE_CLI_THREADS_WRITTEN_BESIDE_H_
#define OSTRELLE_CLI_THREADS_WRITTEN_BESIDE_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>

#include "cli/threads/two_hand_signals.h"
#include "core/platform.h"

namespace ostrelle {

template <typename Block>
struct WorkBeside {
  int64_t block_count = 0;
  // Whether writing has a thread of its own; without, or when the system
  // gives none, each block is written on the calling thread once made.
  bool beside = true;
  // Fills block `index` into `block`, which holds what an earlier call
  // left there. Called in the order of the indexes, on the calling thread.
  // May throw only std::bad_alloc.
  std::function<void(int64_t index, Block& block)> make;
  // Writes block `index`; false stops the run: no later block is written,
  // and none is made past the one already in hand. Called in the order of
  // the indexes, on the second thread.
  // May throw only std::bad_alloc.
  std::function<bool(int64_t index, Block& block)> write;
};

namespace written_beside_detail {

// The two threads of one run. Block i is made into hands_[i % 2], which the
// calling thread fills and the writer empties.
template <typename Block>
class TwoHands {
 public:
  explicit TwoHands(const WorkBeside<Block>& work) : work_(work) {}

  // Nothing was made when this gives false: the caller runs the work alone.
  bool Ready() {
    if (!signals_.Create()) return false;
    writer_ = StartThread([this] { WriteAll(); });
    return writer_ != nullptr;
  }

  // See MakeHereWriteBeside. REQUIRES: Ready() gave true.
  bool Run() {
    for (int64_t index = 0; index < work_.block_count; ++index) {
      const int h = static_cast<int>(index % 2);
      signals_.emptied[h]->Wait();
      if (stopping_) break;
      try {
        work_.make(index, hands_[h]);
      } catch (const std::bad_alloc&) {
        out_of_memory_ = true;
        stopping_ = true;
      }
      // Given even when stopping, so that the writer wakes and sees it.
      signals_.filled[h]->Give();
      if (stopping_) break;
    }
    writer_->Join();
    if (out_of_memory_) throw std::bad_alloc();
    return !stopping_;
  }

 private:
  void WriteAll() {
    for (int64_t index = 0; index < work_.block_count; ++index) {
      const int h = static_cast<int>(index % 2);
      signals_.filled[h]->Wait();
      if (stopping_) return;
      bool going_on = false;
      try {
        going_on = work_.write(index, hands_[h]);
      } catch (const std::bad_alloc&) {
        out_of_memory_ = true;
      }
      if (!going_on) stopping_ = true;
      // Given even when stopping: the maker may be waiting for this hand.
      signals_.emptied[h]->Give();
      if (!going_on) return;
    }
  }

  const WorkBeside<Block>& work_;
  Block hands_[2];
  TwoHandSignals signals_;
  std::unique_ptr<Thread> writer_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> out_of_memory_{false};
};

}  // namespace written_beside_detail

// Makes and writes every block of `work`. Returns false when a write said
// to stop. Throws std::bad_alloc, once both threads are done, when a block
// could not be made or written for want of memory.
template <typename Block>
bool MakeHereWriteBeside(const WorkBeside<Block>& work) {
  if (work.beside && work.block_count > 1) {
    written_beside_detail::TwoHands<Block> hands(work);
    if (hands.Ready()) return hands.Run();
  }
  Block block;
  for (int64_t index = 0; index < work.block_count; ++index) {
    work.make(index, block);
    if (!work.write(index, block)) return false;
  }
  return true;
}

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_THREADS_WRITTEN_BESIDE_H_
