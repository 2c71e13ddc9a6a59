// The bound on a name list's size, shared by both sides of the platform seam:
// the bytes read from a list are counted, and the read that takes them past
// kLargestListFile fails with a reason that gives the bound.

#ifndef OSTRELLE_CORE_LIST_SIZE_BOUND_H_
#define OSTRELLE_CORE_LIST_SIZE_BOUND_H_

#include <cstdint>

#include "core/platform.h"

namespace ostrelle {

class ListSizeBound {
 public:
  // Counts what a read achieved; a read that passes the bound becomes a
  // failure, and so does every read after it.
  IoResult Count(IoResult read) {
    if (!read.ok) return read;
    bytes_read_ += read.bytes;
    if (bytes_read_ <= kLargestListFile) return read;
    IoResult refused;
    refused.ok = false;
    refused.reason = "the file goes on past " + std::to_string(kLargestListFile >> 20) +
                     " MiB, more than any name list holds";
    return refused;
  }

 private:
  uint64_t bytes_read_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_LIST_SIZE_BOUND_H_
