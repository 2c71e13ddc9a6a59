// Output written on one thread and taken on another, a chunk at a time, so
// that a caller can pull a run's bytes as it needs them from a writer that
// pushes them: the writer runs on a thread of its own and waits while the
// caller has not taken the chunk before. Memory stays at two chunks however
// long the run.

#ifndef OSTRELLE_LIBRARY_BYTES_HANDOFF_H_
#define OSTRELLE_LIBRARY_BYTES_HANDOFF_H_

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "core/name_writer.h"
#include "core/platform.h"

namespace ostrelle {

class BytesHandoff {
 public:
  // What the writer's thread runs: it writes to the file it is given, closes
  // it, and says how that went. It may throw only std::bad_alloc.
  using Writing = std::function<WriteReport(OutputFile& file)>;

  // Starts `writing` on a thread of its own; on the calling thread when the
  // system will not start one (or `own_thread` is false), all of its bytes
  // then kept until taken.
  explicit BytesHandoff(Writing writing, bool own_thread = true);
  // Stops the writer, if it is still writing, and waits for it.
  ~BytesHandoff();
  BytesHandoff(const BytesHandoff&) = delete;
  BytesHandoff& operator=(const BytesHandoff&) = delete;

  // Appends the next chunk of bytes to `bytes`; false once every byte was
  // taken. Throws std::bad_alloc when the writer ran out of memory; a
  // writer that stopped for another reason says why in failure().
  bool Take(std::string& bytes);
  // Why the writer stopped before its end; empty when it did not.
  const std::string& failure() const { return failure_; }

  // The bytes a chunk collects before the writer hands it over.
  static constexpr size_t kChunkBytes = size_t{1} << 20;

 private:
  class HandingFile;
  void Write(const Writing& writing);
  // Hands `chunk` to the taker; false when the taker has gone.
  bool Hand(std::string& chunk, bool last);

  std::unique_ptr<ThreadSignal> taken_;   // the slot is free for the next chunk
  std::unique_ptr<ThreadSignal> handed_;  // the slot holds a chunk
  std::atomic<bool> taker_gone_{false};
  std::string slot_;
  bool slot_is_last_ = false;
  bool ended_ = false;            // the last chunk was taken
  bool out_of_memory_ = false;    // set by the writer before its last chunk
  std::string failure_;           // likewise
  std::string unthreaded_bytes_;  // all of a run written without a thread
  std::unique_ptr<Thread> thread_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_LIBRARY_BYTES_HANDOFF_H_
