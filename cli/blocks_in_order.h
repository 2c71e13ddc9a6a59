// Output made in blocks on several threads and written in the blocks' order
// on the calling one, so that what is written does not depend on how many
// threads made it. Each thread keeps two blocks, so that it makes one while
// the other waits to be written; the memory held stays that of a few blocks
// however many are made.

#ifndef OSTRELLE_CLI_BLOCKS_IN_ORDER_H_
#define OSTRELLE_CLI_BLOCKS_IN_ORDER_H_

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/growing_buffer.h"

namespace ostrelle {

struct BlockWork {
  int64_t block_count = 0;
  // Threads that make blocks: at 2 or more, that many threads of their own
  // make them while the calling thread writes; at 1 the calling thread does
  // both, one block after another. Never more than there are blocks.
  int threads = 1;
  // Fills `block`, which is empty, with block `index`. Called once for each
  // index, on any of the threads and in no set order. May throw only
  // std::bad_alloc.
  std::function<void(int64_t index, GrowingBuffer& block)> make;
  // Writes block `index`; false stops the run, and no later block is
  // written. Called on the calling thread, in the order of the indexes.
  std::function<bool(int64_t index, std::string_view bytes)> write;
};

// Makes and writes every block of `work`. Returns false when a write said to
// stop. Throws std::bad_alloc, after every thread has ended, when a block
// could not be made for want of memory. Threads the system will not start
// leave the work to the calling thread.
bool MakeAndWriteInOrder(const BlockWork& work);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_BLOCKS_IN_ORDER_H_
