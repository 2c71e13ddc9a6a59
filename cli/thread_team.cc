#include "cli/thread_team.h"

#include <new>

namespace ostrelle {
namespace {

// How long a thread watches for what it waits on before it sleeps: a few
// tens of microseconds, longer than the work between two stages of a round
// usually takes, so that the next stage finds the members awake.
constexpr int kWatchSteps = 4096;

// Tells the processor that this thread is waiting in a loop.
void PauseWhileWatching() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Watches `value` until `done(value)`, for kWatchSteps at most; whether it
// came to be.
template <typename Value, typename Done>
bool WatchFor(const std::atomic<Value>& value, Done done) {
  for (int step = 0; step < kWatchSteps; ++step) {
    if (done(value.load(std::memory_order_acquire))) return true;
    PauseWhileWatching();
  }
  return false;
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
  working_.store(static_cast<int>(members_.size()), std::memory_order_relaxed);
  // The round's number tells the members that watch for it; the signal
  // wakes those that sleep, and every member takes it once a round.
  round_.fetch_add(1, std::memory_order_release);
  for (Member& member : members_) member.go->Give();
  Work(0);
  if (!members_.empty()) {
    WatchFor(working_, [](int working) { return working == 0; });
    // Given once a round by the last member, whether or not it was watched.
    done_->Wait();
  }
  work_ = nullptr;
  if (out_of_memory_.exchange(false)) throw std::bad_alloc();
}

void ThreadTeam::ForEach(int64_t count,
                         const std::function<void(int64_t index, int member)>& work) {
  std::atomic<int64_t> next{0};
  Run([&next, count, &work](int member) {
    for (int64_t index = next++; index < count; index = next++) work(index, member);
  });
}

void ThreadTeam::Serve(Member& member, int number) {
  uint64_t last_round = 0;
  for (;;) {
    WatchFor(round_, [last_round](uint64_t round) { return round != last_round; });
    member.go->Wait();
    if (ending_) return;
    last_round = round_.load(std::memory_order_acquire);
    Work(number);
    if (working_.fetch_sub(1, std::memory_order_acq_rel) == 1) done_->Give();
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
  for (Member& member : members_) member.go->Give();
  for (Member& member : members_) member.thread->Join();
  members_.clear();
}

}  // namespace ostrelle
