#include "core/in_place_copy_posix.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/retried_on_interrupt_posix.h"
#include "core/stop_signals_posix.h"

namespace ostrelle {
namespace {

constexpr char kAsItWas[] = "it is as it was";
constexpr char kPartOverwritten[] = "part of it was overwritten";

bool Failed(int error_number, const char* state, std::string* reason) {
  *reason = std::string("writing it in place failed: ") + std::strerror(error_number) + "; " +
            state;
  return false;
}

// The reasons fallocate gives where the file system cannot take room ahead:
// the copy then goes on without, as a plain write would.
bool MeansRoomCannotBeTakenAhead(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EINVAL || error_number == ENODEV;
}

// Holds an exclusive lock on a file until destroyed (or the process ends).
class ExclusiveLock {
 public:
  explicit ExclusiveLock(int fd) : fd_(fd) {}
  // Unlocking where no lock was taken changes nothing: another's lock is
  // its own open file's.
  ~ExclusiveLock() { ::flock(fd_, LOCK_UN); }
  ExclusiveLock(const ExclusiveLock&) = delete;
  ExclusiveLock& operator=(const ExclusiveLock&) = delete;

  // Takes the lock, and says whether another holds it. Never waits: another
  // run may hold the file for hours, and its names are as good as ours. A
  // file system without such locks (ENOLCK) gives none, and the file is
  // written as it would be without.
  bool HeldByAnother() {
    return ::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  }

 private:
  int fd_;
};

}  // namespace

bool CopyIntoFile(int from, int to, std::string* reason, const CopyStepWatcher& after_each_step) {
  ExclusiveLock lock(to);
  if (lock.HeldByAnother()) {
    *reason = std::string("writing it in place failed: another run or program is writing it "
                          "(it holds a lock on it); ") + kAsItWas;
    return false;
  }
  const StopSignalsHeld held;
  const off_t size = ::lseek(from, 0, SEEK_END);
  if (size < 0) return Failed(errno, kAsItWas, reason);
  // The room is taken without changing the file's size, so that a copy that
  // fails before its first byte leaves the file as it was, size and all.
  const auto take_room = [&] { return ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, size); };
  if (size > 0 && RetriedOnInterrupt(take_room) != 0 && !MeansRoomCannotBeTakenAhead(errno)) {
    return Failed(errno, kAsItWas, reason);
  }
  char buffer[64 * 1024];
  for (off_t at = 0; at < size;) {
    const ssize_t got = RetriedOnInterrupt([&] { return ::pread(from, buffer, sizeof buffer, at); });
    if (got <= 0) return Failed(got < 0 ? errno : EIO, at == 0 ? kAsItWas : kPartOverwritten, reason);
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = RetriedOnInterrupt(
          [&] { return ::pwrite(to, buffer + done, static_cast<size_t>(got - done), at + done); });
      if (put <= 0) {
        return Failed(put < 0 ? errno : ENOSPC, at + done == 0 ? kAsItWas : kPartOverwritten,
                      reason);
      }
      done += put;
    }
    at += got;
    if (after_each_step) after_each_step(static_cast<uint64_t>(at));
  }
  if (::ftruncate(to, size) != 0) return Failed(errno, "its end could not be set", reason);
  return true;
}

}  // namespace ostrelle
