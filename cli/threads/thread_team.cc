#include "cli/threads/thread_team.h"

#include <algorithm>
#include <new>

namespace ostrelle {
namespace {

// How many times a thread looks for what it waits on before it sleeps,
// letting other threads that are ready run between looks: on an idle
// machine, about as long as a sleeping thread takes to wake.
constexpr int kLooksBeforeSleeping = 100;

// The makers of one MakeAndWriteInOrder run, one a member of the team.
// Maker m makes blocks m, m + makers, m + 2 × makers, ... and writes each
// itself, once the block before it is written: a turn passes from maker to
// maker in the order of the blocks. A block is written by the processor
// that made it, from its own cache, while the next maker is still making
// the next block.
class BlockMakers {
 public:
  BlockMakers(const BlockWork& work, int makers) : work_(work), turns_(static_cast<size_t>(makers)) {}

  // Makes the turns; false, with nothing made, when the system gives no signals.
  bool Ready() {
    for (size_t maker = 0; maker < turns_.size(); ++maker) {
      turns_[maker] = CreateThreadSignal(/*given=*/maker == 0);
      if (turns_[maker] == nullptr) return false;
    }
    return true;
  }

  // See MakeAndWriteInOrder. REQUIRES: Ready() gave true, and `team` has
  // as many members as there are makers.
  bool Run(ThreadTeam& team) {
    team.Run([this](int member) { MakeAndWrite(static_cast<size_t>(member)); });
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

  const BlockWork& work_;
  std::vector<std::unique_ptr<ThreadSignal>> turns_;  // turns_[m]: maker m may write
  std::atomic<bool> stopping_{false};
  std::atomic<bool> out_of_memory_{false};
};

// Every block of `work` made and written in turn on the calling thread.
bool MakeAndWriteHere(const BlockWork& work) {
  GrowingBuffer block;
  for (int64_t index = 0; index < work.block_count; ++index) {
    block.Clear();
    work.make(index, block);
    if (!work.write(index, block.bytes())) return false;
  }
  return true;
}

}  // namespace

ThreadTeam::ThreadTeam(int members) : done_(CreateThreadSignal(/*given=*/false)) {
  if (done_ == nullptr) return;
  // Reserved, so that a member's place does not move once its thread runs.
  members_.reserve(members > 1 ? static_cast<size_t>(members - 1) : 0);
  for (int number = 1; number < members; ++number) {
    Member member;
    member.go = CreateThreadSignal(/*given=*/false);
    if (member.go == nullptr) break;
    member.asleep = std::make_unique<std::atomic<bool>>(false);
    members_.push_back(std::move(member));
    Member& placed = members_.back();
    placed.thread = StartThread([this, &placed, number] { Serve(placed, number); });
    if (placed.thread == nullptr) {
      members_.pop_back();
      break;
    }
  }
}

ThreadTeam::~ThreadTeam() { End(); }

void ThreadTeam::Run(const std::function<void(int member)>& work) {
  work_ = &work;
  working_ = static_cast<int>(members_.size());
  // Each side says it sleeps before it looks once more, and the other looks
  // whether it sleeps after its change: one of them sees the other's, so no
  // wake-up is lost. (Every such access is sequentially consistent.)
  ++round_;
  for (Member& member : members_) {
    if (*member.asleep) member.go->Give();
  }
  Work(0);
  AwaitMembers();
  work_ = nullptr;
  if (out_of_memory_.exchange(false)) throw std::bad_alloc();
}

void ThreadTeam::AwaitMembers() {
  WatchThenSleep([this] { return working_ == 0; }, caller_asleep_, *done_);
}

void ThreadTeam::AwaitRound(Member& member, uint32_t seen) {
  WatchThenSleep([this, seen] { return round_ != seen; }, *member.asleep, *member.go);
}

template <typename Done>
void ThreadTeam::WatchThenSleep(const Done& done, std::atomic<bool>& asleep,
                                ThreadSignal& signal) {
  for (int look = 0; look < kLooksBeforeSleeping; ++look) {
    if (done()) return;
    YieldToReadyThreads();
  }
  // A signal given for an earlier wait, raised after this side had looked
  // once more and not slept, may still be raised: it only makes one more look.
  while (!done()) {
    asleep = true;
    if (!done()) signal.Wait();
    asleep = false;
  }
}

void ThreadTeam::ForEach(int64_t count,
                         const std::function<void(int64_t index, int member)>& work) {
  std::atomic<int64_t> next{0};
  Run([&next, count, &work](int member) {
    for (int64_t index = next++; index < count; index = next++) work(index, member);
  });
}

void ThreadTeam::Serve(Member& member, int number) {
  for (uint32_t seen = 0;; ++seen) {
    AwaitRound(member, seen);
    if (ending_) return;
    Work(number);
    if (--working_ == 0 && caller_asleep_) done_->Give();
  }
}

void ThreadTeam::Work(int number) {
  try {
    (*work_)(number);
  } catch (const std::bad_alloc&) {
    out_of_memory_ = true;
  }
}

void ThreadTeam::End() {
  ending_ = true;
  ++round_;
  for (Member& member : members_) member.go->Give();
  for (Member& member : members_) member.thread->Join();
  members_.clear();
}

bool MakeAndWriteInOrder(const BlockWork& work) {
  const int64_t threads = std::min<int64_t>(work.threads, work.block_count);
  if (threads <= 1) return MakeAndWriteHere(work);
  ThreadTeam team(static_cast<int>(threads));
  if (team.size() == 1) return MakeAndWriteHere(work);
  BlockMakers makers(work, team.size());
  if (!makers.Ready()) return MakeAndWriteHere(work);
  return makers.Run(team);
}

}  // namespace ostrelle
