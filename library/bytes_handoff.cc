#include "library/bytes_handoff.h"

#include <new>
#include <utility>

#include "library/memory_output.h"

namespace ostrelle {

// The writer's file: bytes collect into a chunk, which goes to the taker
// when full and when the file is closed.
class BytesHandoff::HandingFile : public OutputFile {
 public:
  explicit HandingFile(BytesHandoff& handoff) : handoff_(handoff) {}

  IoResult Write(const char* data, size_t size) override {
    chunk_.append(data, size);
    if (chunk_.size() >= kChunkBytes && !handoff_.Hand(chunk_, /*last=*/false)) {
      return TakerGone();
    }
    IoResult result;
    result.bytes = size;
    return result;
  }

  IoResult Close() override {
    if (!handoff_.Hand(chunk_, /*last=*/true)) return TakerGone();
    return IoResult{};
  }

  // The bytes written since the last chunk was handed over.
  std::string& chunk() { return chunk_; }

 private:
  static IoResult TakerGone() {
    IoResult result;
    result.ok = false;
    result.reason = "the names were no longer wanted";
    return result;
  }

  BytesHandoff& handoff_;
  std::string chunk_;
};

BytesHandoff::BytesHandoff(Writing writing, bool own_thread)
    : taken_(CreateThreadSignal(/*given=*/true)), handed_(CreateThreadSignal(/*given=*/false)) {
  if (own_thread && taken_ != nullptr && handed_ != nullptr) {
    thread_ = StartThread([this, writing = std::move(writing)] { Write(writing); });
    if (thread_ != nullptr) return;
  }
  // No second thread: the whole run is written now and handed out from
  // memory.
  taken_.reset();
  handed_.reset();
  StringOutputFile file(unthreaded_bytes_);
  const WriteReport report = writing(file);
  if (!report.complete) failure_ = report.failure;
}

BytesHandoff::~BytesHandoff() {
  if (thread_ == nullptr) return;
  taker_gone_.store(true);
  taken_->Give();
  thread_->Join();
}

void BytesHandoff::Write(const Writing& writing) {
  HandingFile file(*this);
  std::string failure;
  bool out_of_memory = false;
  bool closed = false;
  try {
    const WriteReport report = writing(file);
    closed = report.complete;
    if (!report.complete) failure = report.failure;
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  }
  if (closed) return;  // Close handed the last chunk
  // The writer stopped early: the taker has what it wrote, then hears why
  // (unless the taker is gone, which is why).
  failure_ = std::move(failure);
  out_of_memory_ = out_of_memory;
  Hand(file.chunk(), /*last=*/true);
}

bool BytesHandoff::Hand(std::string& chunk, bool last) {
  if (taker_gone_.load()) return false;
  taken_->Wait();
  if (taker_gone_.load()) return false;
  slot_.swap(chunk);
  chunk.clear();
  slot_is_last_ = last;
  handed_->Give();
  return true;
}

bool BytesHandoff::Take(std::string& bytes) {
  if (ended_) return false;
  if (thread_ == nullptr) {
    ended_ = true;
    bytes.append(unthreaded_bytes_);
    unthreaded_bytes_.clear();
    unthreaded_bytes_.shrink_to_fit();
    return true;
  }
  handed_->Wait();
  bytes.append(slot_);
  ended_ = slot_is_last_;
  const bool out_of_memory = ended_ && out_of_memory_;
  taken_->Give();
  if (out_of_memory) throw std::bad_alloc();
  return true;
}

}  // namespace ostrelle
