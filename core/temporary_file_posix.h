// The temporary file a replacement is written to before it takes the former
// file's place, on POSIX. It sits in the target's own folder, so that a
// rename can put it in place, and it leaves nothing behind when a run stops
// early: where the file system offers unnamed files (O_TMPFILE) it has no
// name until it is moved into place, so not even SIGKILL leaves it; elsewhere
// it has a short name of its own, removed when the file is dropped and on
// SIGINT, SIGTERM and SIGHUP (core/stop_signals_posix.h).

#ifndef OSTRELLE_CORE_TEMPORARY_FILE_POSIX_H_
#define OSTRELLE_CORE_TEMPORARY_FILE_POSIX_H_

#include <sys/types.h>

#include <memory>
#include <string>

namespace ostrelle {

class TemporaryFile {
 public:
  enum class Naming {
    kUnnamedWhereOffered,  // O_TMPFILE, or a short name where it is not offered
    kNamed,                // a short name in every case
  };

  // Makes a temporary file in the folder open as `folder_fd` (which must
  // stay open while the file lives), for reading and writing, with `mode`
  // (less the umask). Returns null and sets *reason when it cannot.
  static std::unique_ptr<TemporaryFile> Create(int folder_fd, mode_t mode, Naming naming,
                                               std::string* reason);

  // Closes the file and removes it, unless it was moved into place.
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  // Its name in the folder; empty while it has none.
  const std::string& name() const { return name_; }

  // Gives the file `name` in its folder in one step, replacing the entry
  // that is there. Returns false and sets *reason when the system refuses;
  // the file is then still a temporary one.
  bool MoveTo(const std::string& name, std::string* reason);

 private:
  TemporaryFile(int folder_fd, int fd, std::string name)
      : folder_fd_(folder_fd), fd_(fd), name_(std::move(name)) {}
  // Gives an unnamed file a short name, so that it can be renamed.
  bool Link(std::string* reason);

  int folder_fd_;
  int fd_;
  std::string name_;
  bool moved_ = false;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_TEMPORARY_FILE_POSIX_H_
