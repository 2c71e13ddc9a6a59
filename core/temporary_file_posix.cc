#include "core/temporary_file_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace ostrelle {
namespace {

// The named temporary file to remove should the process be stopped by a
// signal. One at a time: a run writes one output. Only what a signal
// handler may touch is kept here: a descriptor and a fixed buffer.
volatile sig_atomic_t g_cleanup_armed = 0;
int g_cleanup_folder_fd = -1;
char g_cleanup_name[64];

// Removes the file, then lets the signal end the process as it would have:
// the disposition goes back to the default and the signal, blocked while
// this runs, is delivered again once it returns. Only async-signal-safe
// calls.
extern "C" void RemoveTemporaryFileOnSignal(int signal_number) {
  if (g_cleanup_armed) ::unlinkat(g_cleanup_folder_fd, g_cleanup_name, 0);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// A signal the user ignored (nohup) or that another part of the process
// handles is left as it is.
void InstallSignalHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction former;
    if (::sigaction(signal_number, nullptr, &former) != 0 || former.sa_handler != SIG_DFL) {
      continue;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RemoveTemporaryFileOnSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, nullptr);
  }
}

void ArmCleanup(int folder_fd, const std::string& name) {
  g_cleanup_armed = 0;
  if (name.size() >= sizeof g_cleanup_name) return;  // never so: the names are short
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_cleanup_folder_fd = folder_fd;
  std::memcpy(g_cleanup_name, name.c_str(), name.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  g_cleanup_armed = 1;
}

void DisarmCleanup(int folder_fd, const std::string& name) {
  if (g_cleanup_armed && g_cleanup_folder_fd == folder_fd && name == g_cleanup_name) {
    g_cleanup_armed = 0;
  }
}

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
  InstallSignalHandlersOnce();
  for (;;) {
    const std::string name = ShortTemporaryName();
    const int fd = ::openat(folder_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *reason = std::strerror(errno);
      return nullptr;
    }
    ArmCleanup(folder_fd, name);
    return std::unique_ptr<TemporaryFile>(new TemporaryFile(folder_fd, fd, name));
  }
}

TemporaryFile::~TemporaryFile() {
  ::close(fd_);
  if (!moved_ && !name_.empty()) ::unlinkat(folder_fd_, name_.c_str(), 0);
  DisarmCleanup(folder_fd_, name_);
}

bool TemporaryFile::Link(std::string* reason) {
  InstallSignalHandlersOnce();
  // Through /proc, as linkat(2) advises: AT_EMPTY_PATH would need a
  // privilege the user may lack.
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  for (;;) {
    const std::string name = ShortTemporaryName();
    ArmCleanup(folder_fd_, name);
    if (::linkat(AT_FDCWD, self.c_str(), folder_fd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      name_ = name;
      return true;
    }
    const int error_number = errno;
    DisarmCleanup(folder_fd_, name);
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
  DisarmCleanup(folder_fd_, name_);
  return true;
}

}  // namespace ostrelle
