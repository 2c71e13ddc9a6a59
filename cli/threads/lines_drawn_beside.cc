/*
 * Passes two buffers between a drawing thread and the caller: DrawAll fills each once it is
 * emptied, and NextBlock waits until it is filled.
 */
#include "cli/threads/lines_drawn_beside.h"

namespace ostrelle {

LinesDrawnBeside::LinesDrawnBeside(const PlainLineIds& lines, RandomSequence source)
    : lines_(lines), source_(source) {
  for (std::unique_ptr<FullNameIds[]>& block : blocks_) {
    block = std::make_unique<FullNameIds[]>(kBlockLines);
  }
}

LinesDrawnBeside::~LinesDrawnBeside() {
  if (drawer_ == nullptr) return;
  // Set before the signals, so the drawer finds it true on waking.
  stopping_ = true;
  // The drawer waits for a free block, or comes to: either way it sees the
  // stop.
  signals_.emptied[0]->Give();
  signals_.emptied[1]->Give();
  drawer_->Join();
}

bool LinesDrawnBeside::Start() {
  if (!signals_.Create()) return false;
  drawer_ = StartThread([this] { DrawAll(); });
  return drawer_ != nullptr;
}

const FullNameIds* LinesDrawnBeside::NextBlock() {
  // The block taken last is released only now, keeping its pointer valid until this call: the
  // third call frees block 1, then waits for block 0.
  if (blocks_taken_ > 0) signals_.emptied[(blocks_taken_ - 1) % 2]->Give();
  const int64_t h = blocks_taken_++ % 2;
  signals_.filled[h]->Wait();
  return blocks_[h].get();
}

void LinesDrawnBeside::DrawAll() {
  for (int64_t block = 0;; ++block) {
    const int64_t h = block % 2;
    signals_.emptied[h]->Wait();
    if (stopping_) return;
    lines_.Draw(source_, blocks_[h].get(), kBlockLines);
    signals_.filled[h]->Give();
  }
}

}  // namespace ostrelle
