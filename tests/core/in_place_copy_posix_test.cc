// Writing a file in place: the file ends holding exactly the new bytes,
// whatever it held; a stop signal during the copy waits until it is whole;
// and no other run may write it meanwhile. Signal cases stop a child
// process in the middle of its copy.

#include "core/in_place_copy_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/test_files.h"

namespace ostrelle {
namespace {

// The two files of a copy, open: the new bytes, and the file to write them
// into, which holds the old ones.
class InPlaceCopyTest : public ::testing::Test {
 protected:
  void Prepare(const std::string& old_bytes, const std::string& new_bytes) {
    Close();
    from_ = ::open(folder_.Write("new.txt", new_bytes).c_str(), O_RDONLY | O_CLOEXEC);
    to_ = ::open(folder_.Write("old.txt", old_bytes).c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(from_, 0);
    ASSERT_GE(to_, 0);
  }
  void TearDown() override { Close(); }
  void Close() {
    if (from_ >= 0) ::close(from_);
    if (to_ >= 0) ::close(to_);
    from_ = to_ = -1;
  }
  std::string Target() const { return folder_.PathOf("old.txt"); }

  ScratchFolder folder_;
  int from_ = -1;
  int to_ = -1;
};

TEST_F(InPlaceCopyTest, TheFileHoldsExactlyTheNewBytes) {
  struct Case {
    size_t old_size, new_size;
  };
  // Shorter, longer, as long, empty, across the copy's 64 KiB blocks, and
  // with a last block of one byte.
  const Case cases[] = {{300000, 200001}, {8, 200001},      {65536, 65536}, {1000, 0},
                        {0, 1000},        {131073, 131072}, {10, 65537}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.old_size) + " bytes over " + std::to_string(c.new_size));
    const std::string new_bytes = NumberedLines("new", c.new_size);
    Prepare(NumberedLines("old", c.old_size), new_bytes);
    std::string reason;
    EXPECT_TRUE(CopyIntoFile(from_, to_, &reason)) << reason;
    EXPECT_EQ(FirstDifference(ReadWholeFile(Target()), new_bytes), "");
  }
}

// A temporary file that cannot be read back: the copy stops, says so, and
// says what became of the file, which keeps every old byte (and its size)
// when none was written yet.
TEST_F(InPlaceCopyTest, AFailedReadSaysWhatBecameOfTheFile) {
  const std::string old_bytes = NumberedLines("old", 1000);
  const std::string new_bytes = NumberedLines("new", 200000);
  {
    SCOPED_TRACE("unreadable from the start");
    Prepare(old_bytes, new_bytes);
    ::close(from_);
    from_ = ::open(folder_.PathOf("new.txt").c_str(), O_WRONLY | O_CLOEXEC);
    std::string reason;
    EXPECT_FALSE(CopyIntoFile(from_, to_, &reason));
    EXPECT_EQ(reason, "writing it in place failed: Bad file descriptor; it is as it was");
    EXPECT_EQ(FirstDifference(ReadWholeFile(Target()), old_bytes), "");
  }
  {
    SCOPED_TRACE("cut short after the first block");
    Prepare(old_bytes, new_bytes);
    std::string reason;
    EXPECT_FALSE(CopyIntoFile(from_, to_, &reason, [&](uint64_t written) {
      if (written == 65536) {
        EXPECT_EQ(::truncate(folder_.PathOf("new.txt").c_str(), 65536), 0);
      }
    }));
    EXPECT_EQ(reason,
              "writing it in place failed: Input/output error; part of it was overwritten");
    EXPECT_EQ(ReadWholeFile(Target()).substr(0, 65536), new_bytes.substr(0, 65536));
  }
}

// Lowers the process's file size limit to `limit` bytes until destroyed,
// with SIGXFSZ ignored: a write past the limit then fails (EFBIG) as a
// write to a full disk does, at the byte the test chooses.
class FileSizeLimited {
 public:
  explicit FileSizeLimited(rlim_t limit) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &saved_), 0);
    struct rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &lowered), 0) << std::strerror(errno);
    saved_handler_ = ::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimited() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, saved_handler_);
  }
  FileSizeLimited(const FileSizeLimited&) = delete;
  FileSizeLimited& operator=(const FileSizeLimited&) = delete;

 private:
  struct rlimit saved_ = {};
  sighandler_t saved_handler_ = SIG_DFL;
};

// A write that fails part way, as on a disk that fills during the copy where
// no room could be taken ahead: the copy stops, says so, and says whether any
// old byte was overwritten; the file holds the new bytes up to where the
// writes stopped and the old ones after.
TEST_F(InPlaceCopyTest, AFailedWriteSaysWhatBecameOfTheFile) {
  struct Case {
    const char* what;
    size_t room;
    std::string state;
  };
  const Case cases[] = {
      {"no room for the first byte", 0, "it is as it was"},
      {"room for part of the first block", 1000, "part of it was overwritten"},
      {"room for part of the second block", 100000, "part of it was overwritten"},
  };
  const std::string old_bytes = NumberedLines("old", 150000);
  const std::string new_bytes = NumberedLines("new", 200000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(old_bytes, new_bytes);
    std::string reason;
    bool copied = false;
    {
      const FileSizeLimited limited(c.room);
      copied = CopyIntoFile(from_, to_, &reason);
    }
    EXPECT_FALSE(copied);
    EXPECT_EQ(reason, "writing it in place failed: File too large; " + c.state);
    EXPECT_EQ(FirstDifference(ReadWholeFile(Target()),
                              new_bytes.substr(0, c.room) + old_bytes.substr(c.room)),
              "");
  }
}

bool SignalIsIgnoredHere(int signal_number) {
  struct sigaction current;
  return ::sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// A copy stopped by a signal part way would leave the file half new, half
// old; the signal waits, and then ends the process as it would have.
TEST_F(InPlaceCopyTest, AStopSignalDuringTheCopyWaitsUntilTheFileIsWhole) {
  const std::string old_bytes = NumberedLines("old", 500000);
  const std::string new_bytes = NumberedLines("new", 400000);  // seven blocks
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    if (SignalIsIgnoredHere(signal_number)) continue;  // nohup: nothing to hold
    for (const uint64_t at : {uint64_t{65536}, uint64_t{327680}}) {
      SCOPED_TRACE(std::string(::strsignal(signal_number)) + " after " + std::to_string(at));
      Prepare(old_bytes, new_bytes);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::string reason;
        CopyIntoFile(from_, to_, &reason, [&](uint64_t written) {
          if (written == at) ::kill(::getpid(), signal_number);
        });
        ::_exit(0);  // reached only when the signal was lost
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the signal was lost: status " << status;
      EXPECT_EQ(WTERMSIG(status), signal_number);
      EXPECT_EQ(FirstDifference(ReadWholeFile(Target()), new_bytes), "");
    }
  }
}

// Whether another open of `path` could take an exclusive lock on it now.
bool OthersCanLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0);
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  EXPECT_TRUE(locked || errno == EWOULDBLOCK) << std::strerror(errno);
  ::close(fd);
  return locked;
}

TEST_F(InPlaceCopyTest, TheFileIsLockedForTheWholeCopy) {
  const std::string new_bytes = NumberedLines("new", 200000);
  Prepare(NumberedLines("old", 100), new_bytes);
  int steps = 0;
  int steps_locked = 0;
  std::string reason;
  EXPECT_TRUE(CopyIntoFile(from_, to_, &reason, [&](uint64_t) {
    ++steps;
    if (!OthersCanLock(Target())) ++steps_locked;
  })) << reason;
  EXPECT_EQ(steps, 4);
  EXPECT_EQ(steps_locked, steps);
  EXPECT_TRUE(OthersCanLock(Target())) << "the lock outlived the copy";
  EXPECT_EQ(FirstDifference(ReadWholeFile(Target()), new_bytes), "");
}

// A second run that finds the file locked by another is refused, never let
// in to write between the other's blocks.
TEST_F(InPlaceCopyTest, AFileAnotherHoldsLockedIsRefusedAndKeepsEveryByte) {
  const std::string old_bytes = NumberedLines("old", 100000);
  Prepare(old_bytes, NumberedLines("new", 200000));
  const int other = ::open(Target().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  std::string reason;
  EXPECT_FALSE(CopyIntoFile(from_, to_, &reason));
  EXPECT_EQ(reason,
            "writing it in place failed: another run or program is writing it (it holds a lock "
            "on it); it is as it was");
  ::close(other);
  EXPECT_EQ(FirstDifference(ReadWholeFile(Target()), old_bytes), "");
}

}  // namespace
}  // namespace ostrelle
