#include "cli/threads/thread_team.h"

#include <new>

namespace ostrelle {
namespace {

// How many times a thread looks for what it waits on before it sleeps,
// letting other threads that are ready run between looks: on an idle
// machine, about as long as a sleeping thread takes to wake.
constexpr int kLooksBeforeSleeping = 100;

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

}  // namespace ostrelle
