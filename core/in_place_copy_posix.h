// Writing a replacement's bytes into the former file itself, on POSIX: for
// a file that a rename would split from its other names or take from its
// owner (see CreateReplacementFile in core/platform.h). Such a write keeps
// the file's identity, so it cannot be one step as a rename is; what can be
// done is done: room is taken before the first byte, so that a full disk
// leaves the file as it was; no other run may write it meanwhile; and
// SIGINT, SIGTERM and SIGHUP wait until it is whole.

#ifndef OSTRELLE_CORE_IN_PLACE_COPY_POSIX_H_
#define OSTRELLE_CORE_IN_PLACE_COPY_POSIX_H_

#include <cstdint>
#include <functional>
#include <string>

namespace ostrelle {

// Called after each block of the copy with the bytes written so far, so that
// a test can act in the middle of it.
using CopyStepWatcher = std::function<void(uint64_t bytes_written)>;

// Makes the file open as `to` hold exactly the bytes of the file open as
// `from` (read from its start). An exclusive lock (flock) on `to` is held
// for the whole copy: a file another program holds such a lock on is
// refused, not waited for. Stop signals are held off for the whole copy
// (core/stop_signals_posix.h). Returns false and sets *reason, which ends
// by saying whether the file is as it was, when any step fails.
bool CopyIntoFile(int from, int to, std::string* reason,
                  const CopyStepWatcher& after_each_step = nullptr);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_IN_PLACE_COPY_POSIX_H_
