#include "core/temporary_file_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/stop_signals_posix.h"

namespace ostrelle {
namespace {

// Short whatever the target is called, so that a target whose name or path
// is near the system's limit can still be replaced; hidden, as such files
// are, and telling who made it should one ever be seen.
std::string ShortTemporaryName() {
  static unsigned files_made = 0;
  return ".ostrelle-" + std::to_string(::getpid()) + "-" + std::to_string(files_made++) + ".tmp";
}

// The reasons O_TMPFILE gives where the kernel or the file system lacks it.
bool MeansUnnamedFilesAreNotOffered(int error_number) {
  return error_number == EOPNOTSUPP || error_number == EISDIR || error_number == EINVAL;
}

}  // namespace

std::unique_ptr<TemporaryFile> TemporaryFile::Create(int folder_fd, mode_t mode, Naming naming,
                                                     std::string* reason) {
  if (naming == Naming::kUnnamedWhereOffered) {
    const int fd = ::openat(folder_fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) return std::unique_ptr<TemporaryFile>(new TemporaryFile(folder_fd, fd, ""));
    if (!MeansUnnamedFilesAreNotOffered(errno)) {
      *reason = std::strerror(errno);
      return nullptr;
    }
  }
  for (;;) {
    const std::string name = ShortTemporaryName();
    const int fd = ::openat(folder_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *reason = std::strerror(errno);
      return nullptr;
    }
    RemoveOnStopSignal(folder_fd, name);
    return std::unique_ptr<TemporaryFile>(new TemporaryFile(folder_fd, fd, name));
  }
}

TemporaryFile::~TemporaryFile() {
  ::close(fd_);
  if (!moved_ && !name_.empty()) ::unlinkat(folder_fd_, name_.c_str(), 0);
  KeepOnStopSignal(folder_fd_, name_);
}

bool TemporaryFile::Link(std::string* reason) {
  // Through /proc, as linkat(2) advises: AT_EMPTY_PATH would need a
  // privilege the user may lack.
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (;;) {
    const std::string name = ShortTemporaryName();
    RemoveOnStopSignal(folder_fd_, name);
    if (::linkat(AT_FDCWD, self.c_str(), folder_fd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = name;
      return true;
    }
    const int error_number = errno;
    KeepOnStopSignal(folder_fd_, name);
    if (error_number == EEXIST) continue;
    *reason = std::strerror(error_number);
    return false;
  }
}

bool TemporaryFile::MoveTo(const std::string& name, std::string* reason) {
  if (name_.empty() && !Link(reason)) return false;
  if (::renameat(folder_fd_, name_.c_str(), folder_fd_, name.c_str()) != 0) {
    *reason = std::strerror(errno);
    return false;
  }
  moved_ = true;
  KeepOnStopSignal(folder_fd_, name_);
  return true;
}

}  // namespace ostrelle
