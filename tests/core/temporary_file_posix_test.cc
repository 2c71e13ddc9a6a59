// A replacement's temporary file leaves nothing behind when a run is stopped
// by a signal: a named one is removed by the signal's handler, an unnamed
// one (O_TMPFILE) never had a name, so even SIGKILL leaves nothing. Each case
// stops a child process that holds such a file half written.

#include "core/temporary_file_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/platform.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

// Runs `body` in a child, which then stops itself with `signal_number`;
// returns how the child ended.
template <typename Body>
int StatusOfChildStoppedBy(int signal_number, Body body) {
  const pid_t child = ::fork();
  if (child == 0) {
    body();
    ::kill(::getpid(), signal_number);
    ::_exit(0);  // reached only when the signal did not end the process
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

bool SignalIsIgnoredHere(int signal_number) {
  struct sigaction current;
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

TEST(TemporaryFileTest, ASignalThatEndsTheRunLeavesNoTemporaryFile) {
  struct Case {
    TemporaryFile::Naming naming;
    int signal_number;
  };
  const Case cases[] = {
      {TemporaryFile::Naming::kNamed, SIGINT},
      {TemporaryFile::Naming::kNamed, SIGTERM},
      {TemporaryFile::Naming::kNamed, SIGHUP},
      {TemporaryFile::Naming::kUnnamedWhereOffered, SIGTERM},
      {TemporaryFile::Naming::kUnnamedWhereOffered, SIGKILL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.naming == TemporaryFile::Naming::kNamed ? "named, " : "unnamed, ") +
                 ::strsignal(c.signal_number));
    ScratchFolder folder;
    const int status = StatusOfChildStoppedBy(c.signal_number, [&] {
      const int folder_fd = ::open(folder.path().c_str(), O_PATH | O_DIRECTORY);
      std::string reason;
      std::unique_ptr<TemporaryFile> file =
          TemporaryFile::Create(folder_fd, 0600, c.naming, &reason);
      if (file == nullptr || ::write(file->fd(), "half of the names", 17) != 17) ::_exit(2);
      // Named files must be there until the signal, or the case shows nothing.
      if (c.naming == TemporaryFile::Naming::kNamed && NamesIn(folder.path()).size() != 1) {
        ::_exit(3);
      }
      file.release();  // the signal, not a destructor, must do the cleaning
    });
    if (SignalIsIgnoredHere(c.signal_number)) {
      // Started under nohup, or in the background of a script: the child
      // inherits the signal as ignored, and the program leaves it so, as
      // the user asked; the run goes on and its file with it.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
      EXPECT_EQ(NamesIn(folder.path()).size(), c.naming == TemporaryFile::Naming::kNamed ? 1u : 0u);
      continue;
    }
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal_number);
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{});
  }
}

TEST(TemporaryFileTest, AnUnnamedFileGetsANameOnlyWhenMovedIntoPlace) {
  ScratchFolder folder;
  const int folder_fd = ::open(folder.path().c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(folder_fd, 0);
  std::string reason;
  std::unique_ptr<TemporaryFile> file = TemporaryFile::Create(
      folder_fd, 0644, TemporaryFile::Naming::kUnnamedWhereOffered, &reason);
  ASSERT_NE(file, nullptr) << reason;
  if (!file->name().empty()) GTEST_SKIP() << "this file system offers no unnamed files";
  ASSERT_EQ(::write(file->fd(), "names", 5), 5);
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{});
  ASSERT_TRUE(file->MoveTo("names.txt", &reason)) << reason;
  file.reset();
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"names.txt"});
  EXPECT_EQ(ReadWholeFile(folder.PathOf("names.txt")), "names");
  ::close(folder_fd);
}

// A temporary name is short whatever the file it stands in for is called.
TEST(TemporaryFileTest, NamesAreShort) {
  ScratchFolder folder;
  const int folder_fd = ::open(folder.path().c_str(), O_PATH | O_DIRECTORY);
  std::string reason;
  std::unique_ptr<TemporaryFile> file =
      TemporaryFile::Create(folder_fd, 0600, TemporaryFile::Naming::kNamed, &reason);
  ASSERT_NE(file, nullptr) << reason;
  EXPECT_LE(file->name().size(), 32u) << file->name();
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{file->name()});
  file.reset();
  EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{});
  ::close(folder_fd);
}

}  // namespace
}  // namespace ostrelle
