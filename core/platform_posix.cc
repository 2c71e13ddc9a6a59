// POSIX side of the platform seam, for the native build.

#include <dirent.h>
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/time.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <climits>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/in_place_copy_posix.h"
#include "core/list_size_bound.h"
#include "core/platform.h"
#include "core/retried_on_interrupt_posix.h"
#include "core/temporary_file_posix.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSTRELLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRELLE_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef OSTRELLE_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace ostrelle {
namespace {

std::string PosixError(int error_number) { return std::strerror(error_number); }

IoResult Failure(int error_number) {
  IoResult result;
  result.ok = false;
  result.reason = PosixError(error_number);
  result.reader_gone = error_number == EPIPE;
  return result;
}

// Whether descriptors `a` and `b` both show one terminal. A terminal's
// device number names it whatever node leads there; /dev/tty stands for
// the controlling terminal, which is taken to be the other. Two terminals
// the system will not describe are taken to be one: the cost of that
// mistake is only a progress line not shown.
bool OnOneTerminal(int a, int b) {
  if (::isatty(a) != 1 || ::isatty(b) != 1) return false;
  struct stat a_status, b_status;
  if (::fstat(a, &a_status) != 0 || ::fstat(b, &b_status) != 0) return true;
  const dev_t controlling_terminal = makedev(5, 0);
  return a_status.st_rdev == b_status.st_rdev || a_status.st_rdev == controlling_terminal ||
         b_status.st_rdev == controlling_terminal;
}

// A read's or a write's count as an IoResult, or its failure.
IoResult CountOrFailure(ssize_t n) {
  if (n < 0) return Failure(errno);
  IoResult result;
  result.bytes = static_cast<size_t>(n);
  return result;
}

void SetBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, bool awaiting_writer) : fd_(fd), awaiting_writer_(awaiting_writer) {}
  ~PosixInputFile() override { ::close(fd_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  IoResult Read(char* buffer, size_t size) override {
    if (awaiting_writer_) return size_bound_.Count(ReadOnceAWriterCame(buffer, size));
    return size_bound_.Count(ReadBlocking(buffer, size));
  }

 private:
  IoResult ReadBlocking(char* buffer, size_t size) {
    return CountOrFailure(RetriedOnInterrupt([&] { return ::read(fd_, buffer, size); }));
  }

  // A FIFO was opened without waiting for a writer, since open() would wait
  // for ever. A read without waiting tells the cases apart: bytes, or
  // EAGAIN, mean a writer is there; 0 means none is, yet. poll() reports
  // POLLHUP only once a writer has come and gone, so a writer that closes
  // without writing gives an empty list, not a failure.
  IoResult ReadOnceAWriterCame(char* buffer, size_t size) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(kFifoWriterWaitSeconds);
    for (;;) {
      const ssize_t n = RetriedOnInterrupt([&] { return ::read(fd_, buffer, size); });
      if (n > 0 || (n < 0 && errno == EAGAIN)) {
        awaiting_writer_ = false;
        SetBlocking(fd_);
        return n > 0 ? CountOrFailure(n) : ReadBlocking(buffer, size);
      }
      if (n < 0) return Failure(errno);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        awaiting_writer_ = false;  // reads after this one see the end
        IoResult refused;
        refused.ok = false;
        refused.reason = "it is a FIFO, and no program opened it for writing within " +
                         std::to_string(kFifoWriterWaitSeconds) + " seconds";
        return refused;
      }
      // Short waits, so that a writer that opens and then takes its time is
      // seen as soon as it is there.
      struct pollfd wait_for = {fd_, POLLIN, 0};
      const int waited = ::poll(&wait_for, 1, static_cast<int>(std::min<int64_t>(left.count(), 100)));
      if (waited > 0 && (wait_for.revents & POLLHUP) && !(wait_for.revents & POLLIN)) {
        awaiting_writer_ = false;
        return IoResult();  // the writer closed without writing: the end
      }
    }
  }

  int fd_;
  bool awaiting_writer_;
  ListSizeBound size_bound_;
};

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(int fd, bool is_disk_file, bool owns_fd)
      : fd_(fd), is_disk_file_(is_disk_file), owns_fd_(owns_fd) {}
  ~PosixOutputFile() override {
    if (fd_ >= 0) Close();
  }
  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  IoResult Write(const char* data, size_t size) override {
    return CountOrFailure(RetriedOnInterrupt([&] { return ::write(fd_, data, size); }));
  }

  IoResult Close() override {
    IoResult result;
    if (is_disk_file_) {
      off_t end = ::lseek(fd_, 0, SEEK_CUR);
      if (end < 0 || ::ftruncate(fd_, end) != 0) result = Failure(errno);
    }
    if (owns_fd_ && ::close(fd_) != 0 && result.ok) result = Failure(errno);
    fd_ = -1;
    return result;
  }

  bool IsTerminal() const override { return fd_ >= 0 && ::isatty(fd_) == 1; }
  bool IsStandardErrorsTerminal() const override {
    return fd_ >= 0 && OnOneTerminal(fd_, STDERR_FILENO);
  }

 private:
  int fd_;
  bool is_disk_file_;
  bool owns_fd_;
};

// Owns one descriptor.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fd_(fd) {}
  ~ScopedFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// What a replacement is put in place of: the former file when there is one.
struct FormerFile {
  bool exists = false;
  struct stat status = {};
  ScopedFd fd;  // opened for writing, for the copy in place
};

// Gives the new file what made the former one the user's: owner and group,
// extended attributes (ACLs among them, as system.posix_acl_access), and the
// permission bits with setuid, setgid and sticky, set last since a change of
// owner clears setuid and setgid. Returns false when any of it cannot be
// carried over; the file is then written in place instead.
bool CarryIdentity(const FormerFile& former, int new_fd) {
  if (::fchown(new_fd, former.status.st_uid, former.status.st_gid) != 0) return false;
  std::vector<char> names(4096);
  ssize_t listed;
  while ((listed = ::flistxattr(former.fd.get(), names.data(), names.size())) < 0 &&
         errno == ERANGE) {
    names.resize(names.size() * 4);
  }
  if (listed < 0 && errno != ENOTSUP) return false;
  std::vector<char> value;
  for (ssize_t at = 0; at < listed; at += static_cast<ssize_t>(std::strlen(&names[at])) + 1) {
    const char* name = &names[at];
    const ssize_t size = ::fgetxattr(former.fd.get(), name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<size_t>(size) + 1);
    const ssize_t got = ::fgetxattr(former.fd.get(), name, value.data(), value.size());
    if (got < 0 || ::fsetxattr(new_fd, name, value.data(), static_cast<size_t>(got), 0) != 0) {
      return false;
    }
  }
  return ::fchmod(new_fd, former.status.st_mode & 07777) == 0;
}

// A new file written beside the one it replaces, and put in its place only
// once complete: see CreateReplacementFile.
class PosixReplacementFile final : public OutputFile {
 public:
  PosixReplacementFile(std::unique_ptr<TemporaryFile> temporary, std::unique_ptr<ScopedFd> folder,
                       std::string target_name, std::unique_ptr<FormerFile> former, bool in_place)
      : folder_(std::move(folder)),
        temporary_(std::move(temporary)),
        target_name_(std::move(target_name)),
        former_(std::move(former)),
        in_place_(in_place) {}
  PosixReplacementFile(const PosixReplacementFile&) = delete;
  PosixReplacementFile& operator=(const PosixReplacementFile&) = delete;

  IoResult Write(const char* data, size_t size) override {
    const ssize_t n = RetriedOnInterrupt([&] { return ::write(temporary_->fd(), data, size); });
    // A write that takes nothing will not take the rest either.
    if (n < 0 || (n == 0 && size > 0)) write_failed_ = true;
    return CountOrFailure(n);
  }

  IoResult Close() override {
    IoResult result;
    if (write_failed_) {
      result.ok = false;
      result.reason = "not every byte could be written";
    } else {
      result = PutInPlace();
    }
    temporary_.reset();  // removes the file unless it took the former one's place
    return result;
  }

 private:
  IoResult PutInPlace() {
    std::string replace_failure;
    if (!in_place_) {
      if (temporary_->MoveTo(target_name_, &replace_failure)) return IoResult();
      // A rename a sticky folder or a mount point refuses: the bytes can
      // still go into the file itself.
      if (!former_->exists) {
        return IoResult::PlacingFailed("giving it its name failed: " + replace_failure);
      }
      replace_failure = "replacing the file failed: " + replace_failure + "; ";
    }
    std::string copy_failure;
    if (CopyIntoFile(temporary_->fd(), former_->fd.get(), &copy_failure)) return IoResult();
    return IoResult::PlacingFailed(replace_failure + copy_failure);
  }

  std::unique_ptr<ScopedFd> folder_;  // declared first, so it outlives temporary_
  std::unique_ptr<TemporaryFile> temporary_;
  std::string target_name_;
  std::unique_ptr<FormerFile> former_;
  bool in_place_;
  bool write_failed_ = false;
};

// A table's block is mapped by hand with room to spare around it, so a stray
// access just outside the table would land in mapped memory and go unseen.
// Under AddressSanitizer that room is poisoned, and such an access reported.
void PoisonAround(char* mapping, size_t mapping_size, char* data, size_t size) {
#ifdef OSTRELLE_ADDRESS_SANITIZER
  ASAN_POISON_MEMORY_REGION(mapping, static_cast<size_t>(data - mapping));
  ASAN_POISON_MEMORY_REGION(data + size, mapping_size - static_cast<size_t>(data - mapping) - size);
#else
  (void)mapping, (void)mapping_size, (void)data, (void)size;
#endif
}

// Unmapped memory may be handed out again, so its poison must go first.
void Unpoison(char* mapping, size_t mapping_size) {
#ifdef OSTRELLE_ADDRESS_SANITIZER
  ASAN_UNPOISON_MEMORY_REGION(mapping, mapping_size);
#else
  (void)mapping, (void)mapping_size;
#endif
}

// As many links in a row as Linux follows before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;

// The descriptor a name such as /dev/stdout stands for, or -1 for any other
// path. Opening such a name opens the file behind the descriptor afresh,
// which would replace a log that standard output appends to.
int DescriptorNamedBy(const std::string& path) {
  if (path == "/dev/stdin") return STDIN_FILENO;
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = path.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return -1;
    }
    return std::stoi(digits);
  }
  return -1;
}

// The path the links from `path` end at: `path` itself when it is no link,
// else where the last link leads, which may be a file not there yet, to be
// written through a temporary file as any new file is. Returns false and
// sets *reason when links lead to links beyond the system's limit, or one
// cannot be read.
bool LinksFollowed(const std::string& path, std::string* target, std::string* reason) {
  *target = path;
  for (int links = 0;; ++links) {
    struct stat status;
    if (::lstat(target->c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    if (links == kMostLinksFollowed) {
      *reason = PosixError(ELOOP);
      return false;
    }
    // The system's links (/proc's) say they are 0 bytes long.
    std::string leads_to(std::max<size_t>(static_cast<size_t>(status.st_size) + 1, PATH_MAX), '\0');
    const ssize_t length = ::readlink(target->c_str(), &leads_to[0], leads_to.size());
    if (length < 0 || static_cast<size_t>(length) >= leads_to.size()) {
      *reason = PosixError(length < 0 ? errno : ENAMETOOLONG);
      return false;
    }
    leads_to.resize(static_cast<size_t>(length));
    // A relative link leads from the folder it is in.
    const size_t slash = target->rfind('/');
    if (leads_to[0] != '/' && slash != std::string::npos) {
      leads_to = target->substr(0, slash + 1) + leads_to;
    }
    *target = leads_to;
  }
}

bool IsDiskFile(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::unique_ptr<InputFile> OpenInputFile(const std::string& path, std::string* reason,
                                         ReadSharing /*sharing*/) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *reason = PosixError(errno);
    return nullptr;
  }
  // POSIX opens a folder for reading and fails only its reads, which would
  // make a folder look like an empty list; Windows refuses to open one, and
  // so do we, with the reason.
  struct stat status;
  if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    *reason = PosixError(EISDIR);
    ::close(fd);
    return nullptr;
  }
  const bool is_fifo = ::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode);
  if (!is_fifo) SetBlocking(fd);
  return std::make_unique<PosixInputFile>(fd, /*awaiting_writer=*/is_fifo);
}

std::unique_ptr<OutputFile> CreateOutputFile(const std::string& path,
                                             std::string* reason) {
  // No O_TRUNC: a device or pipe must not be truncated, so a disk file is
  // emptied explicitly once we know what was opened.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    *reason = PosixError(errno);
    return nullptr;
  }
  bool is_disk_file = IsDiskFile(fd);
  if (is_disk_file && ::ftruncate(fd, 0) != 0) {
    *reason = PosixError(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixOutputFile>(fd, is_disk_file, /*owns_fd=*/true);
}

namespace {

class PosixScratchFile final : public ScratchFile {
 public:
  explicit PosixScratchFile(int fd) : fd_(fd) {}
  PosixScratchFile(const PosixScratchFile&) = delete;
  PosixScratchFile& operator=(const PosixScratchFile&) = delete;

  IoResult Write(const char* data, size_t size) override {
    IoResult result;
    while (result.bytes < size) {
      const ssize_t n = RetriedOnInterrupt(
          [&] { return ::write(fd_.get(), data + result.bytes, size - result.bytes); });
      if (n <= 0) return Failure(n < 0 ? errno : ENOSPC);
      result.bytes += static_cast<size_t>(n);
    }
    return result;
  }
  IoResult Rewind() override {
    return ::lseek(fd_.get(), 0, SEEK_SET) == 0 ? IoResult() : Failure(errno);
  }
  IoResult Read(char* buffer, size_t size) override {
    return CountOrFailure(RetriedOnInterrupt([&] { return ::read(fd_.get(), buffer, size); }));
  }

 private:
  ScopedFd fd_;
};

}  // namespace

std::unique_ptr<ScratchFile> CreateScratchFile(std::string* reason) {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  // Unnamed where the system offers it, so nothing is left even after
  // SIGKILL; otherwise removed from its folder as soon as it is open.
  int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::string path = std::string(folder) + "/ostrelle-XXXXXX";
    fd = ::mkostemp(&path[0], O_CLOEXEC);
    if (fd >= 0) ::unlink(path.c_str());
  }
  if (fd < 0) {
    *reason = "cannot make a temporary file in " + std::string(folder) + ": " + PosixError(errno);
    return nullptr;
  }
  return std::make_unique<PosixScratchFile>(fd);
}

std::unique_ptr<OutputFile> StandardOutputFile() {
  // Never truncated: the shell decided what standard output is.
  return std::make_unique<PosixOutputFile>(STDOUT_FILENO, /*is_disk_file=*/false,
                                           /*owns_fd=*/false);
}

std::unique_ptr<OutputFile> CreateReplacementFile(const std::string& path,
                                                  std::string* reason) {
  const int named_fd = DescriptorNamedBy(path);
  if (named_fd >= 0) {
    // The descriptor the shell opened: written where it stands, as standard
    // output is, never replaced by the file behind it.
    if (::fcntl(named_fd, F_GETFD) < 0) {
      *reason = PosixError(errno);
      return nullptr;
    }
    return std::make_unique<PosixOutputFile>(named_fd, /*is_disk_file=*/false, /*owns_fd=*/false);
  }
  std::string target;
  if (!LinksFollowed(path, &target, reason)) return nullptr;
  auto former = std::make_unique<FormerFile>();
  former->exists = ::stat(target.c_str(), &former->status) == 0;
  if (former->exists && !S_ISREG(former->status.st_mode)) return CreateOutputFile(target, reason);
  if (former->exists) {
    // The file is refused where an open for writing would be (no permission,
    // an immutable file), although a rename could still replace it. The
    // descriptor serves to read its attributes and to write it in place.
    former->fd.Reset(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (former->fd.get() < 0) {
      *reason = PosixError(errno);
      return nullptr;
    }
  }
  const size_t slash = target.rfind('/');
  const std::string folder_path =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  auto folder = std::make_unique<ScopedFd>(
      ::open(folder_path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder->get() < 0) {
    *reason = "cannot make a temporary file beside it: " + PosixError(errno);
    return nullptr;
  }
  // The new file is private until it is complete and carries the former
  // one's identity.
  std::unique_ptr<TemporaryFile> temporary = TemporaryFile::Create(
      folder->get(), former->exists ? 0600 : 0666, TemporaryFile::Naming::kUnnamedWhereOffered,
      reason);
  if (temporary == nullptr) {
    *reason = "cannot make a temporary file beside it: " + *reason;
    return nullptr;
  }
  // A file with other names (hard links) would be split from them by a
  // rename, and one whose identity the new file cannot carry would change
  // hands: both are written in place, once every byte is safely in the
  // temporary file.
  const bool in_place = former->exists && (former->status.st_nlink > 1 ||
                                           !CarryIdentity(*former, temporary->fd()));
  return std::make_unique<PosixReplacementFile>(std::move(temporary), std::move(folder), name,
                                                std::move(former), in_place);
}

void ReportBrokenPipesAsWriteFailures() { ::signal(SIGPIPE, SIG_IGN); }

void EndAsWriterWithoutReader() {
  std::fflush(nullptr);
  ::signal(SIGPIPE, SIG_DFL);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  ::sigprocmask(SIG_UNBLOCK, &pipe_signal, nullptr);
  ::raise(SIGPIPE);
  // Only a SIGPIPE that cannot be delivered comes here.
  std::_Exit(kExitCodeOfSigpipe);
}

std::string PathInFolder(const std::string& folder, const std::string& file_name) {
  if (folder.empty()) return file_name;
  if (folder.back() == '/') return folder + file_name;
  return folder + "/" + file_name;
}

namespace {

std::optional<FileIdentity> IdentityOf(const struct stat& status) {
  FileIdentity identity;
  identity.volume = static_cast<uint64_t>(status.st_dev);
  identity.file = static_cast<uint64_t>(status.st_ino);
  return identity;
}

std::optional<FileIdentity> IdentifyDescriptor(int fd) {
  struct stat status;
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return IdentityOf(status);
}

std::optional<FileIdentity> IdentifyStandardOutput() { return IdentifyDescriptor(STDOUT_FILENO); }

std::optional<FileIdentity> IdentifyStandardError() { return IdentifyDescriptor(STDERR_FILENO); }

bool ReadSystemRandomness(void* buffer, size_t size) {
  char* bytes = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t n = RetriedOnInterrupt([&] { return ::getrandom(bytes, size, 0); });
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

ZeroedMemory::ZeroedMemory(size_t bytes) {
  // A block smaller than a huge page comes from the heap: mapping it would
  // cost a system call, a page fault and, on unmapping, a flush of the
  // processor's address caches, which on this VM is most of the time it
  // takes to load a table of a few slots (the loader's fuzz target loads
  // such tables; see the README for its figures). The heap's allocator also
  // reuses the memory, and under AddressSanitizer guards it as it guards
  // every block.
  constexpr size_t kHugePage = 2 * 1024 * 1024;
  if (bytes < kHugePage) {
    mapping_ = std::calloc(bytes == 0 ? 1 : bytes, 1);
    if (mapping_ == nullptr) throw std::bad_alloc();
    data_ = static_cast<char*>(mapping_);
    size_ = bytes;
    return;  // mapping_size_ stays 0: the block is the heap's
  }
  // Huge pages pay for their slack and alignment: a whole ostrelle-cli run
  // with the census lists takes a fraction of the page faults and much less
  // CPU time than with plain mmap (docs/benchmarks.md). They cover 2 MiB
  // ranges that are aligned to 2 MiB, so the mapping is made large enough to
  // hold such a range.
  const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  mapping_size_ = rounded + kHugePage;
  mapping_ = ::mmap(nullptr, mapping_size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                    -1, 0);
  if (mapping_ == MAP_FAILED) {
    mapping_ = nullptr;
    throw std::bad_alloc();
  }
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapping_);
  data_ = reinterpret_cast<char*>((start + kHugePage - 1) / kHugePage * kHugePage);
  size_ = bytes;
#ifdef MADV_HUGEPAGE
  ::madvise(data_, rounded, MADV_HUGEPAGE);  // advice only: small pages work too
#endif
  PoisonAround(static_cast<char*>(mapping_), mapping_size_, data_, size_);
}

void ZeroedMemory::Release() {
  if (mapping_ != nullptr && mapping_size_ == 0) {
    std::free(mapping_);
  } else if (mapping_ != nullptr) {
    Unpoison(static_cast<char*>(mapping_), mapping_size_);
    ::munmap(mapping_, mapping_size_);
  }
  mapping_ = nullptr;
  mapping_size_ = 0;
  data_ = nullptr;
  size_ = 0;
}

namespace {

class PosixThread final : public Thread {
 public:
  explicit PosixThread(std::function<void()> work) : thread_(std::move(work)) {}
  void Join() override { thread_.join(); }

 private:
  std::thread thread_;
};

class PosixThreadSignal final : public ThreadSignal {
 public:
  explicit PosixThreadSignal(bool given) : raised_(given) {}
  void Give() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      raised_ = true;
    }
    raised_changed_.notify_one();
  }
  void Wait() override {
    std::unique_lock<std::mutex> lock(mutex_);
    raised_changed_.wait(lock, [this] { return raised_; });
    raised_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable raised_changed_;
  bool raised_;
};

}  // namespace

std::unique_ptr<Thread> StartThread(std::function<void()> work) {
  try {
    return std::make_unique<PosixThread>(std::move(work));
  } catch (const std::system_error&) {
    return nullptr;  // no threads left to the process
  }
}

std::unique_ptr<ThreadSignal> CreateThreadSignal(bool given) {
  return std::make_unique<PosixThreadSignal>(given);
}

void ShareOneHeapAmongThreads() {
#if defined(__GLIBC__)
  ::mallopt(M_ARENA_MAX, 1);
#endif
}

int ProcessorCount() {
  // The processors this process may use, which a container or taskset can
  // make fewer than the machine has.
  cpu_set_t allowed;
  if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
    const int count = CPU_COUNT(&allowed);
    if (count >= 1) return count;
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online >= 1 ? static_cast<int>(online) : 1;
}

void YieldToReadyThreads() { ::sched_yield(); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

uint32_t MillisecondTicks() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                               static_cast<uint64_t>(now.tv_nsec) / 1000000);
}

TimeOfDay LocalTimeOfDay() {
  struct timeval now;
  ::gettimeofday(&now, nullptr);
  time_t seconds = now.tv_sec;
  struct tm local;
  ::localtime_r(&seconds, &local);
  TimeOfDay time;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  time.millisecond = static_cast<int>(now.tv_usec / 1000);
  return time;
}

std::string ExecutableFolder() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", &path[0], path.size());
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) < path.size()) {
      path.resize(static_cast<size_t>(length));
      break;
    }
    path.resize(path.size() * 2);  // the path may have been cut short
  }
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

FolderListing ListSubfolders(const std::string& folder) {
  FolderListing listing;
  const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
  if (directory == nullptr) {
    listing.reason = PosixError(errno);
    return listing;
  }
  for (;;) {
    errno = 0;
    const struct dirent* entry = ::readdir(directory.get());
    if (entry == nullptr) break;
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;  // follows links: a linked folder counts as a folder
    if (::stat((folder + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
      listing.subfolders.push_back(name);
    }
  }
  if (errno != 0) {
    listing.reason = PosixError(errno);
    listing.subfolders.clear();
    return listing;
  }
  std::sort(listing.subfolders.begin(), listing.subfolders.end());
  listing.ok = true;
  return listing;
}

bool FileNamesMatch(const std::string& one, const std::string& other) { return one == other; }

}  // namespace ostrelle
