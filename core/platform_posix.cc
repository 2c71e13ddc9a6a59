// POSIX side of the platform seam, for the native build.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

#include "core/platform.h"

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
  return result;
}

class PosixInputFile final : public InputFile {
 public:
  explicit PosixInputFile(int fd) : fd_(fd) {}
  ~PosixInputFile() override { ::close(fd_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  IoResult Read(char* buffer, size_t size) override {
    for (;;) {
      ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) {
        IoResult result;
        result.bytes = static_cast<size_t>(n);
        return result;
      }
      if (errno != EINTR) return Failure(errno);
    }
  }

 private:
  int fd_;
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
    for (;;) {
      ssize_t n = ::write(fd_, data, size);
      if (n >= 0) {
        IoResult result;
        result.bytes = static_cast<size_t>(n);
        return result;
      }
      if (errno != EINTR) return Failure(errno);
    }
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

 private:
  int fd_;
  bool is_disk_file_;
  bool owns_fd_;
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

bool IsDiskFile(int fd) {
  struct stat status;
  return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::unique_ptr<InputFile> OpenInputFile(const std::string& path,
                                         std::string* reason) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  return std::make_unique<PosixInputFile>(fd);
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

std::unique_ptr<OutputFile> StandardOutputFile() {
  // Never truncated: the shell decided what standard output is.
  return std::make_unique<PosixOutputFile>(STDOUT_FILENO, /*is_disk_file=*/false,
                                           /*owns_fd=*/false);
}

ZeroedMemory::ZeroedMemory(size_t bytes) {
  // Huge pages pay for their slack and alignment: on a whole ostrelle-cli
  // run with the census lists they take the page faults from 500 to 75 and
  // the CPU time from 18.0 ms to 12.6 ms (medians of 41 runs; plain mmap
  // against this). They cover 2 MiB ranges that are aligned to 2 MiB, so the
  // mapping is made large enough to hold such a range.
  constexpr size_t kHugePage = 2 * 1024 * 1024;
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
  if (mapping_ != nullptr) {
    Unpoison(static_cast<char*>(mapping_), mapping_size_);
    ::munmap(mapping_, mapping_size_);
  }
  mapping_ = nullptr;
  mapping_size_ = 0;
  data_ = nullptr;
  size_ = 0;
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

}  // namespace ostrelle
