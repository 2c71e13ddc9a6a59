/*
 * Runs one piece of work at a time on the calling thread, as member 0, and on threads kept waiting
 * between rounds. Run publishes the work, wakes each member through its own signal and waits on
 * done_ for the last. With fewer signals or threads than asked for, the team is smaller, down to
 * the caller alone.
 */
#include "cli/thread_team.h"

#include <new>

namespace ostrelle {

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
  // Set before any member is woken, as each reads work_ and counts working_ down.
  working_ = static_cast<int>(members_.size());
  for (Member& member : members_) member.go->Give();
  Work(0);
  // The last member to finish gives the signal: one wake-up a round.
  if (!members_.empty()) done_->Wait();
  work_ = nullptr;
  // Clears the flag too, so the next round starts without it.
  if (out_of_memory_.exchange(false)) throw std::bad_alloc();
}

void ThreadTeam::ForEach(int64_t count,
                         const std::function<void(int64_t index, int member)>& work) {
  std::atomic<int64_t> next{0};
  Run([&next, count, &work](int member) {
    // The shared counter gives each index to one member.
    for (int64_t index = next++; index < count; index = next++) work(index, member);
  });
}

void ThreadTeam::Serve(Member& member, int number) {
  for (;;) {
    member.go->Wait();
    if (ending_) return;
    Work(number);
    if (--working_ == 0) done_->Give();
  }
}

void ThreadTeam::Work(int number) {
  try {
    (*work_)(number);
  } catch (const std::bad_alloc&) {
    // Kept for Run to throw, so that Serve still counts this member as finished.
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
