// The CLI's threads, all started here: a team of threads that do one piece
// of work together, round after round, and, on a team of its own, output
// made in blocks on any of its threads and written in the blocks' order.
//
// A team is for work cut into stages that each need every thread and wait
// on the one before, such as trying a window of lines and then writing the
// names they gave. The threads are started once. Between rounds each
// watches for the next one for a moment, letting any other thread that is
// ready run between its looks, and then sleeps: rounds that follow one
// another closely cost no wake-ups, which can take as long as a short
// round's work, a busy machine still gets its processors, and a team left
// idle takes no processor time.
//
// Threads are started through core/platform.h's StartThread, not the C++
// library's: see Thread there for the Windows programs' runtime.

#ifndef OSTRELLE_CLI_THREADS_THREAD_TEAM_H_
#define OSTRELLE_CLI_THREADS_THREAD_TEAM_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/growing_buffer.h"
#include "core/platform.h"

namespace ostrelle {

class ThreadTeam {
 public:
  // A team of up to `members` members, the calling thread being member 0:
  // fewer, down to the calling thread alone, when the system will not start
  // threads or give signals.
  explicit ThreadTeam(int members);
  // Ends the team's threads and waits for them.
  ~ThreadTeam();
  ThreadTeam(const ThreadTeam&) = delete;
  ThreadTeam& operator=(const ThreadTeam&) = delete;

  int size() const { return static_cast<int>(members_.size()) + 1; }

  // Calls work(member) once for every member, each on its own thread, and
  // returns when all have returned. work may throw only std::bad_alloc,
  // which is thrown here once every member is done.
  // REQUIRES: not called from within work.
  void Run(const std::function<void(int member)>& work);

  // Calls work(index, member) once for each index in 0..count-1, the
  // indexes taken by whichever member is free next: for pieces of work of
  // uneven sizes. What may throw is as for Run.
  void ForEach(int64_t count, const std::function<void(int64_t index, int member)>& work);

 private:
  struct Member {
    std::unique_ptr<ThreadSignal> go;  // given when a round starts while it sleeps
    // Whether it sleeps, or is about to, on `go`; on the heap, since an
    // atomic cannot move with the vector.
    std::unique_ptr<std::atomic<bool>> asleep;
    std::unique_ptr<Thread> thread;
  };

  void Serve(Member& member, int number);
  // Returns once the round after `seen` has started.
  void AwaitRound(Member& member, uint32_t seen);
  // Returns once every member has finished the round.
  void AwaitMembers();
  // Looks for done() a moment, then sleeps on `signal` until it holds,
  // with `asleep` raised while it may sleep: whoever makes done() hold
  // gives the signal when it sees `asleep`.
  template <typename Done>
  void WatchThenSleep(const Done& done, std::atomic<bool>& asleep, ThreadSignal& signal);
  // Calls work_ for one member, keeping a want of memory for Run to throw.
  void Work(int number);
  void End();

  std::vector<Member> members_;  // member m + 1 is members_[m]
  // Given, when the caller sleeps, by the member that finishes a round last.
  std::unique_ptr<ThreadSignal> done_;
  std::atomic<bool> caller_asleep_{false};
  const std::function<void(int)>* work_ = nullptr;
  // Rounds started, wrapping round: 32 bits need no lock on a 32-bit
  // processor, and no member is ever more than a round behind.
  std::atomic<uint32_t> round_{0};
  std::atomic<int> working_{0};  // members yet to finish this round
  std::atomic<bool> ending_{false};
  std::atomic<bool> out_of_memory_{false};
};

// Output made in blocks and written in the blocks' order, so that what is
// written does not depend on how many threads made it. Each thread writes
// the blocks it made when their turn comes, from its own caches, and holds
// one block at a time: the memory held stays that of a few blocks however
// many are made.
struct BlockWork {
  int64_t block_count = 0;
  // Threads that make and write blocks, the calling thread among them; at 1
  // the calling thread does all, one block after another. Never more than
  // there are blocks.
  int threads = 1;
  // Fills `block`, which is empty, with block `index`. Called once for each
  // index, on any of the threads and in no set order. May throw only
  // std::bad_alloc.
  std::function<void(int64_t index, GrowingBuffer& block)> make;
  // Writes block `index`; false stops the run, and no later block is
  // written. Called in the order of the indexes, one call at a time, on any
  // of the threads. May throw only std::bad_alloc.
  std::function<bool(int64_t index, std::string_view bytes)> write;
};

// Makes and writes every block of `work`, on a team of work.threads
// members. Returns false when a write said to stop. Throws std::bad_alloc,
// after every thread has ended, when a block could not be made or written
// for want of memory. Threads the system will not start leave their blocks
// to the members it did, down to the calling thread alone.
bool MakeAndWriteInOrder(const BlockWork& work);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_THREADS_THREAD_TEAM_H_
