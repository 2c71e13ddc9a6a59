#include "cli/threads/blocks_in_order.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <vector>

#include "core/platform.h"

namespace ostrelle {
namespace {

// The makers of one run. Maker m makes blocks m, m + makers, m + 2 × makers,
// ... and writes each itself, once the block before it is written: a turn
// passes from maker to maker in the order of the blocks. A block is written
// by the processor that made it, from its own cache, while the next maker
// is still making the next block.
class BlockMakers {
 public:
  BlockMakers(const BlockWork& work, int makers) : work_(work), turns_(makers) {}

  // Makes and writes every block; see MakeAndWriteInOrder.
  bool Run() {
    for (size_t maker = 0; maker < turns_.size(); ++maker) {
      turns_[maker] = CreateThreadSignal(/*given=*/maker == 0);
      if (turns_[maker] == nullptr) return RunAlone();
    }
    // The calling thread is maker 0; the others get threads of their own.
    std::vector<std::unique_ptr<Thread>> threads;
    for (size_t maker = 1; maker < turns_.size(); ++maker) {
      threads.push_back(StartThread([this, maker] { MakeAndWrite(maker); }));
      if (threads.back() == nullptr) {
        threads.pop_back();
        Stop(threads);
        return RunAlone();
      }
    }
    MakeAndWrite(0);
    for (const std::unique_ptr<Thread>& thread : threads) thread->Join();
    if (out_of_memory_) throw std::bad_alloc();
    return !stopping_;
  }

 private:
  void MakeAndWrite(size_t maker) {
    const int64_t makers = static_cast<int64_t>(turns_.size());
    GrowingBuffer block;
    for (int64_t index = static_cast<int64_t>(maker); index < work_.block_count;
         index += makers) {
      block.Clear();
      bool made = true;
      try {
        work_.make(index, block);
      } catch (const std::bad_alloc&) {
        made = false;  // the run stops at this block, once the ones before it are out
      }
      turns_[maker]->Wait();
      // Decided in this turn alone: a stop that comes after it is seen at
      // the next turn, and this maker must be there to pass it on.
      bool going_on = !stopping_;
      if (going_on && !made) {
        out_of_memory_ = true;
        going_on = false;
      }
      if (going_on && !Write(index, block)) going_on = false;
      if (!going_on) stopping_ = true;
      turns_[static_cast<size_t>((index + 1) % makers)]->Give();
      if (!going_on) return;
    }
  }

  bool Write(int64_t index, const GrowingBuffer& block) {
    try {
      return work_.write(index, block.bytes());
    } catch (const std::bad_alloc&) {
      out_of_memory_ = true;
      return false;
    }
  }

  // Ends makers that started before one could not: every one that waits
  // for its turn, or comes to wait, finds the run stopped.
  void Stop(std::vector<std::unique_ptr<Thread>>& threads) {
    stopping_ = true;
    for (const std::unique_ptr<ThreadSignal>& turn : turns_) turn->Give();
    for (const std::unique_ptr<Thread>& thread : threads) thread->Join();
  }

  // The whole run on the calling thread, when the system gives no threads
  // or signals; nothing has been written yet.
  bool RunAlone() {
    BlockWork alone = work_;
    alone.threads = 1;
    return MakeAndWriteInOrder(alone);
  }

  const BlockWork& work_;
  std::vector<std::unique_ptr<ThreadSignal>> turns_;  // turns_[m]: maker m may write
  std::atomic<bool> stopping_{false};
  std::atomic<bool> out_of_memory_{false};
};

}  // namespace

bool MakeAndWriteInOrder(const BlockWork& work) {
  const int64_t threads = std::min<int64_t>(work.threads, work.block_count);
  if (threads <= 1) {
    GrowingBuffer block;
    for (int64_t index = 0; index < work.block_count; ++index) {
      block.Clear();
      work.make(index, block);
      if (!work.write(index, block.bytes())) return false;
    }
    return true;
  }
  return BlockMakers(work, static_cast<int>(threads)).Run();
}

}  // namespace ostrelle
