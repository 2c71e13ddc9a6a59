// Output made in blocks on several threads and written in the blocks'
// order, so that what is written does not depend on how many threads made
// it. Each thread writes the blocks it made when their turn comes, and
// holds one block at a time: the memory held stays that of a few blocks
// however many are made.

#ifndef OSTRELLE_CLI_THREADS_BLOCKS_IN_ORDER_H_
#define OSTRELLE_CLI_THREADS_BLOCKS_IN_ORDER_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/growing_buffer.h"

namespace ostrelle {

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

// Makes and writes every block of `work`. Returns false when a write said to
// stop. Throws std::bad_alloc, after every thread has ended, when a block
// could not be made for want of memory. Threads the system will not start
// leave the work to the calling thread.
bool MakeAndWriteInOrder(const BlockWork& work);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_THREADS_BLOCKS_IN_ORDER_H_
