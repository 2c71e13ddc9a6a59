#include "cli/blocks_in_order.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "core/platform.h"

namespace ostrelle {
namespace {

constexpr int kBlocksPerThread = 2;

// One thread's blocks and the signals that pass each between it and the
// writing thread: `made` when a block holds its bytes, `written` when it is
// free to be made again.
struct Maker {
  GrowingBuffer blocks[kBlocksPerThread];
  std::unique_ptr<ThreadSignal> made[kBlocksPerThread];
  std::unique_ptr<ThreadSignal> written[kBlocksPerThread];
  std::unique_ptr<Thread> thread;

  bool HasSignals() const {
    for (int slot = 0; slot < kBlocksPerThread; ++slot) {
      if (made[slot] == nullptr || written[slot] == nullptr) return false;
    }
    return true;
  }
};

bool OnCallingThread(const BlockWork& work) {
  GrowingBuffer block;
  for (int64_t index = 0; index < work.block_count; ++index) {
    block.Clear();
    work.make(index, block);
    if (!work.write(index, block.bytes())) return false;
  }
  return true;
}

class ThreadedRun {
 public:
  ThreadedRun(const BlockWork& work, int threads) : work_(work), makers_(threads) {}

  // Whether every maker has its signals and its thread; when not, the
  // threads that started have ended again.
  bool Start() {
    for (Maker& maker : makers_) {
      for (int slot = 0; slot < kBlocksPerThread; ++slot) {
        maker.made[slot] = CreateThreadSignal(/*given=*/false);
        maker.written[slot] = CreateThreadSignal(/*given=*/true);  // free from the start
      }
      if (!maker.HasSignals()) {
        StopMakers();
        return false;
      }
    }
    for (size_t number = 0; number < makers_.size(); ++number) {
      makers_[number].thread = StartThread([this, number] { MakeBlocks(number); });
      if (makers_[number].thread == nullptr) {
        StopMakers();
        return false;
      }
    }
    return true;
  }

  // Writes the blocks as they are made; see MakeAndWriteInOrder.
  bool WriteBlocks() {
    try {
      return WriteMadeBlocks();
    } catch (...) {
      StopMakers();  // no thread may outlive the run, whatever ended it
      throw;
    }
  }

 private:
  bool WriteMadeBlocks() {
    const int64_t threads = static_cast<int64_t>(makers_.size());
    bool complete = true;
    for (int64_t index = 0; index < work_.block_count; ++index) {
      Maker& maker = makers_[static_cast<size_t>(index % threads)];
      const int slot = static_cast<int>(index / threads % kBlocksPerThread);
      maker.made[slot]->Wait();
      if (out_of_memory_ || !work_.write(index, maker.blocks[slot].bytes())) {
        complete = false;
        break;
      }
      maker.written[slot]->Give();
    }
    if (!complete) {
      StopMakers();
    } else {
      JoinMakers();
    }
    if (out_of_memory_) throw std::bad_alloc();
    return complete;
  }

  // Maker `number` makes blocks number, number + threads, ... in turn.
  void MakeBlocks(size_t number) {
    Maker& maker = makers_[number];
    const int64_t threads = static_cast<int64_t>(makers_.size());
    for (int64_t round = 0;; ++round) {
      const int64_t index = round * threads + static_cast<int64_t>(number);
      if (index >= work_.block_count) return;
      const int slot = static_cast<int>(round % kBlocksPerThread);
      maker.written[slot]->Wait();
      if (stopping_) return;
      maker.blocks[slot].Clear();
      try {
        work_.make(index, maker.blocks[slot]);
      } catch (const std::bad_alloc&) {
        // The writer stops at this block, whichever it reaches first.
        out_of_memory_ = true;
        maker.made[slot]->Give();
        return;
      }
      maker.made[slot]->Give();
    }
  }

  // Every maker that waits for a free block, or comes to wait, ends.
  void StopMakers() {
    stopping_ = true;
    for (Maker& maker : makers_) {
      for (const auto& written : maker.written) {
        if (written != nullptr) written->Give();
      }
    }
    JoinMakers();
  }

  void JoinMakers() {
    for (Maker& maker : makers_) {
      if (maker.thread != nullptr) maker.thread->Join();
      maker.thread = nullptr;
    }
  }

  const BlockWork& work_;
  std::vector<Maker> makers_;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> out_of_memory_{false};
};

}  // namespace

bool MakeAndWriteInOrder(const BlockWork& work) {
  const int64_t threads = std::min<int64_t>(work.threads, work.block_count);
  if (threads <= 1) return OnCallingThread(work);
  ThreadedRun run(work, static_cast<int>(threads));
  if (!run.Start()) return OnCallingThread(work);
  return run.WriteBlocks();
}

}  // namespace ostrelle
