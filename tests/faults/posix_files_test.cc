// ostrelle-cli against POSIX file-system cases: a full disk, permission bits,
// links, a folder that takes no new file, FIFOs and devices given as lists.
// Some need root (a tmpfs mount, an immutable folder); elsewhere they skip and
// say why.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/app/cli_main.h"
#include "core/platform.h"
#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

namespace fs = std::filesystem;

// Drops the file type and keeps the set-id and sticky bits with the rest: 0100640 gives 0640.
mode_t PermissionBits(const std::string& path) {
  struct stat status;
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// Returns false when chattr is missing, the user may not set the flag or the file system has none,
// which callers take as a reason to skip. The flag binds root too, unlike permission bits, so a
// test run as root still meets a refusal.
bool SetImmutable(const std::string& path, bool immutable) {
  const std::string command =
      std::string("chattr ") + (immutable ? "+i" : "-i") + " '" + path + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

TEST_F(CliTest, AFullDiskLeavesTheFormerOutputWholeAndNoTemporaryFile) {
  ScratchFolder mount_point;
  if (::mount("tmpfs", mount_point.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (that needs root)";
  }
  const std::string output = mount_point.PathOf("names.txt");
  // Written after the mount, so it lands on the small disk; the same path before the mount would
  // name a file in the folder underneath.
  mount_point.Write("names.txt", kExistingOutput);
  // 32767 names take about 400 KiB: the disk fills long before the end.
  EXPECT_EQ(RunOnLists({"--count", "32767", "--output", output}), kExitOutputFailed);
  // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
  // system's own reason to the next check.
  EXPECT_EQ(errors_.rfind("ostrelle-cli: could not write all names to '" + output + "': ", 0), 0u)
      << errors_;
  EXPECT_NE(errors_.find("No space left on device"), std::string::npos) << errors_;
  // Both checks have to come before the unmount, which takes the files away.
  EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
  EXPECT_EQ(NamesIn(mount_point.path()), std::vector<std::string>{"names.txt"});
  ::umount2(mount_point.path().c_str(), MNT_DETACH);
}

TEST_F(CliTest, TheNewOutputKeepsTheFormerPermissionBits) {
  // 0666 is the telling case: under the common umask 022 a newly created file gets 0644, so the
  // former bits survive only if they are set explicitly. The others cover bits a default would add
  // or lack, such as 0604, which others may read but the group may not.
  for (const mode_t mode : {0600, 0640, 0604, 0751, 0666}) {
    SCOPED_TRACE(mode);
    const std::string output = outputs_.Write("names.txt", kExistingOutput);
    ASSERT_EQ(::chmod(output.c_str(), mode), 0);
    ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
    EXPECT_EQ(PermissionBits(output), mode);
    EXPECT_NE(ReadWholeFile(output), kExistingOutput);
    EXPECT_EQ(NamesIn(outputs_.path()), std::vector<std::string>{"names.txt"});
  }
}

TEST_F(CliTest, ALinkedOutputReplacesTheFileItLeadsToAndStaysALink) {
  const std::string real = outputs_.Write("real.txt", kExistingOutput);
  const std::string link = outputs_.PathOf("link.txt");
  fs::create_symlink(real, link);
  ASSERT_EQ(RunOnLists({"--count", "3", "--output", link}), kExitSuccess) << errors_;
  EXPECT_TRUE(fs::is_symlink(link));
  const std::string names = ReadWholeFile(real);
  EXPECT_EQ(names.find("an earlier run"), std::string::npos) << names;
  EXPECT_EQ(DefaultLines(names).size(), 3u) << names;

  const std::string dangling = outputs_.PathOf("dangling.txt");
  const std::string created = outputs_.PathOf("created.txt");
  fs::create_symlink(created, dangling);
  ASSERT_EQ(RunOnLists({"--count", "3", "--output", dangling}), kExitSuccess) << errors_;
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_TRUE(FileExists(created));
}

// A link whose target is not there yet leads to a new file, which is
// written through a temporary file as any new file is: until every byte is
// in, the target does not exist, and a run that stops early leaves none.
TEST(ReplacementFileTest, ALinkToAFileNotThereYetIsWrittenThroughATemporaryFile) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, where it leads
    std::string target;  // the file the names go to, within the folder
  };
  const Case cases[] = {
      {"a link by its whole path", {{"link.txt", "@/created.txt"}}, "created.txt"},
      {"a relative link", {{"link.txt", "created.txt"}}, "created.txt"},
      {"a link into a folder", {{"link.txt", "sub/created.txt"}}, "sub/created.txt"},
      {"links to links", {{"link.txt", "sub/second.txt"}, {"sub/second.txt", "../created.txt"}},
       "created.txt"},
  };
  const std::string bytes = "NEW NAMES\r\n";
  for (const Case& c : cases) {
    for (const bool closed : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (closed ? ", closed" : ", dropped unclosed"));
      const ScratchFolder folder;
      fs::create_directory(folder.PathOf("sub"));
      for (const auto& [name, leads_to] : c.links) {
        fs::create_symlink(leads_to[0] == '@' ? folder.path() + leads_to.substr(1) : leads_to,
                           folder.PathOf(name));
      }
      const std::string target = folder.PathOf(c.target);
      std::string reason;
      std::unique_ptr<OutputFile> output = CreateReplacementFile(folder.PathOf("link.txt"), &reason);
      ASSERT_NE(output, nullptr) << reason;
      ASSERT_EQ(output->Write(bytes.data(), bytes.size()).bytes, bytes.size());
      EXPECT_FALSE(FileExists(target)) << "the names went straight into the target";
      if (closed) {
        EXPECT_TRUE(output->Close().ok);
      }
      output.reset();
      EXPECT_TRUE(fs::is_symlink(folder.PathOf("link.txt")));
      if (closed) {
        EXPECT_EQ(ReadWholeFile(target), bytes);
      } else {
        EXPECT_FALSE(FileExists(target));
      }
    }
  }
}

TEST(ReplacementFileTest, LinksThatLeadRoundInACircleAreRefused) {
  const ScratchFolder folder;
  fs::create_symlink("b.txt", folder.PathOf("a.txt"));
  fs::create_symlink("a.txt", folder.PathOf("b.txt"));
  std::string reason;
  EXPECT_EQ(CreateReplacementFile(folder.PathOf("a.txt"), &reason), nullptr);
  EXPECT_EQ(reason, "Too many levels of symbolic links");
  EXPECT_EQ(NamesIn(folder.path()).size(), 2u);
}

TEST_F(CliTest, AFolderThatTakesNoNewFileRefusesTheOutputAndKeepsIt) {
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  if (!SetImmutable(outputs_.path(), true)) {
    GTEST_SKIP() << "cannot make a folder immutable here (that needs root and chattr)";
  }
  // The result is held until the flag is cleared, since nothing in the folder can be removed while
  // it is set. An immutable folder still lets existing files be written, so it is the temporary
  // file that fails here.
  const int exit_code = RunOnLists({"--count", "3", "--output", output});
  SetImmutable(outputs_.path(), false);
  EXPECT_EQ(exit_code, kExitOutputFailed);
  EXPECT_EQ(errors_, "ostrelle-cli: could not create '" + output +
                         "': cannot make a temporary file beside it: Operation not permitted\n");
  EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
  EXPECT_EQ(NamesIn(outputs_.path()), std::vector<std::string>{"names.txt"});
}

TEST_F(CliTest, AnImmutableOutputIsRefusedAsBeforeAndKeepsEveryByte) {
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  if (!SetImmutable(output, true)) {
    GTEST_SKIP() << "cannot make a file immutable here (that needs root and chattr)";
  }
  const int exit_code = RunOnLists({"--count", "3", "--output", output});
  const std::string errors = errors_;
  SetImmutable(output, false);
  EXPECT_EQ(exit_code, kExitOutputFailed);
  // Unlike the immutable folder above, the reason names no temporary file: the output itself is
  // what cannot be opened or replaced.
  EXPECT_EQ(errors, "ostrelle-cli: could not create '" + output + "': Operation not permitted\n");
  EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
}

// Progress is kept off a terminal that takes the names: the output knows
// whether it is one, by a path or by the descriptor a name stands for.
TEST(OutputFileTest, AnOutputKnowsWhetherItIsATerminal) {
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) {
    GTEST_SKIP() << "no pseudo-terminal to be had here";
  }
  const std::string terminal_path = ::ptsname(terminal);
  const ScratchFolder folder;
  const int terminal_descriptor = ::open(terminal_path.c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(terminal_descriptor, 0);
  const std::string named_descriptor = "/dev/fd/" + std::to_string(terminal_descriptor);
  struct Case {
    std::string path;
    bool terminal;
  };
  const Case cases[] = {{terminal_path, true},
                        {named_descriptor, true},
                        {folder.PathOf("names.txt"), false},
                        {"/dev/null", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    for (const bool replaced : {false, true}) {
      std::string reason;
      const std::unique_ptr<OutputFile> output =
          replaced ? CreateReplacementFile(c.path, &reason) : CreateOutputFile(c.path, &reason);
      ASSERT_NE(output, nullptr) << reason;
      EXPECT_EQ(output->IsTerminal(), c.terminal);
      EXPECT_TRUE(output->Close().ok);
    }
  }
  ::close(terminal_descriptor);
  ::close(terminal);
}

// Progress is kept off the terminal standard error shows when the names go
// there, by any path to it, but not off a second terminal.
TEST(OutputFileTest, AnOutputKnowsWhetherItIsStandardErrorsTerminal) {
  int terminals[2];
  std::string paths[2];
  for (int i = 0; i < 2; ++i) {
    terminals[i] = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (terminals[i] < 0 || ::grantpt(terminals[i]) != 0 || ::unlockpt(terminals[i]) != 0) {
      GTEST_SKIP() << "no pseudo-terminal to be had here";
    }
    paths[i] = ::ptsname(terminals[i]);
  }
  const ScratchFolder folder;
  const int errors_terminal = ::open(paths[0].c_str(), O_WRONLY | O_NOCTTY);
  ASSERT_GE(errors_terminal, 0);
  const std::string named_descriptor = "/dev/fd/" + std::to_string(errors_terminal);
  struct Case {
    std::string path;
    bool standard_errors;
  };
  const Case cases[] = {{paths[0], true},
                        {named_descriptor, true},
                        {paths[1], false},
                        {folder.PathOf("names.txt"), false},
                        {"/dev/null", false}};
  // Standard error is the first terminal while the outputs are asked, and
  // whatever else it was afterwards; nothing is written to it meanwhile.
  const int saved_errors = ::dup(STDERR_FILENO);
  ASSERT_GE(saved_errors, 0);
  std::vector<std::string> wrong;
  for (const bool errors_on_terminal : {true, false}) {
    ::dup2(errors_on_terminal ? errors_terminal : saved_errors, STDERR_FILENO);
    for (const Case& c : cases) {
      for (const bool replaced : {false, true}) {
        std::string reason;
        const std::unique_ptr<OutputFile> output =
            replaced ? CreateReplacementFile(c.path, &reason) : CreateOutputFile(c.path, &reason);
        const bool expected = errors_on_terminal && c.standard_errors;
        if (output == nullptr || output->IsStandardErrorsTerminal() != expected) {
          wrong.push_back(c.path + (replaced ? " replaced" : " created") +
                          (errors_on_terminal ? " with" : " without") +
                          " standard error on it: " + (output ? "" : reason));
        }
        if (output) output->Close();
      }
    }
  }
  ::dup2(saved_errors, STDERR_FILENO);
  ::close(saved_errors);
  EXPECT_EQ(wrong, std::vector<std::string>());
  ::close(errors_terminal);
  for (const int terminal : terminals) ::close(terminal);
}

TEST_F(CliTest, ListsThatNeverEndAreRefusedInsteadOfHangingTheRun) {
  const std::string list = lists_.PathOf("LASTNAMES.TXT");
  // mkfifo fails if the name is taken, so the ordinary list has to go first.
  fs::remove(list);
  ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  {
    SCOPED_TRACE("a FIFO that no program writes to");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunOnLists({"--output", output}), kExitNameListUnusable);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(errors_, "ostrelle-cli: could not read all of the name list LASTNAMES.TXT in folder '" +
                           lists_.path() +
                           "': it is a FIFO, and no program opened it for writing within 5 "
                           "seconds\n");
    // Far above the 5 seconds of the message, so a slow machine passes while a run that hangs on
    // the FIFO does not.
    EXPECT_LT(waited, std::chrono::seconds(30));
    EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
  }
  // The two delays test different waits. Before a writer opens the FIFO, a read that does not
  // block reports the end of the file; once one has it open but has written nothing, there is no
  // end yet, only no data. Neither may be taken for an empty list.
  struct LateWriter {
    const char* what;
    std::chrono::milliseconds before_opening;
    std::chrono::milliseconds before_writing;
  };
  const LateWriter late_writers[] = {
      {"a FIFO whose writer comes a little later, as a shell's does",
       std::chrono::milliseconds(300), std::chrono::milliseconds(0)},
      {"a FIFO whose writer opens it at once and writes a second later",
       std::chrono::milliseconds(0), std::chrono::milliseconds(1000)},
  };
  for (const LateWriter& late : late_writers) {
    SCOPED_TRACE(late.what);
    std::thread writer([&list, &late] {
      // A reader that gave up must fail this write, not end the test process.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      // The mask is this thread's own, and SIGPIPE goes to the thread that wrote. With it blocked,
      // write returns -1 and the check below reports it.
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      std::this_thread::sleep_for(late.before_opening);
      // Waits until the run has the FIFO open for reading.
      const int fd = ::open(list.c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      std::this_thread::sleep_for(late.before_writing);
      const std::string bytes = kGoodLastNames;
      EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      ::close(fd);
    });
    // Four different full names need both of the list's surnames.
    EXPECT_EQ(RunOnLists({"--unique", "--count", "4", "--output", output}), kExitSuccess)
        << errors_;
    // Ends this writer before the next case opens the same FIFO; the thread also uses variables of
    // this loop by reference.
    writer.join();
  }
  {
    SCOPED_TRACE("a FIFO whose writer writes nothing: an empty list");
    // Opening and closing gives the reader an end of file after zero bytes, so the run must report
    // an empty list and not a missing writer.
    std::thread writer([&list] { ::close(::open(list.c_str(), O_WRONLY)); });
    EXPECT_EQ(RunOnLists({"--output", output}), kExitNameListUnusable);
    writer.join();
    EXPECT_NE(errors_.find("LASTNAMES.TXT in folder '" + lists_.path() + "' holds no names"),
              std::string::npos)
        << errors_;
  }
  fs::remove(list);
  if (!FileExists("/dev/zero")) return;
  {
    SCOPED_TRACE("a link to /dev/zero");
    fs::create_symlink("/dev/zero", list);
    // The successful runs above replaced names.txt, so the former text is written again.
    const std::string kept = outputs_.Write("names.txt", kExistingOutput);
    // /dev/zero never reports an end, so only a limit on the bytes read can stop this run.
    EXPECT_EQ(RunOnLists({"--output", kept}), kExitNameListUnusable);
    EXPECT_EQ(errors_, "ostrelle-cli: could not read all of the name list LASTNAMES.TXT in folder '" +
                           lists_.path() +
                           "': the file goes on past 256 MiB, more than any name list holds\n");
    EXPECT_EQ(ReadWholeFile(kept), kExistingOutput);
  }
}


// Does nothing: the signal only has to interrupt a blocked call.
void IgnoreTimerSignal(int) {}

// A SIGALRM every millisecond, handled without SA_RESTART, so that a read or
// write that blocks in this thread is interrupted (EINTR) again and again, as
// one in a program whose signals a debugger, a profiler or a terminal sends
// would be. Threads that block SIGALRM are left alone.
class TimerSignalsEveryMillisecond {
 public:
  // The handler goes in before the timer starts, because an unhandled SIGALRM ends the process;
  // the destructor undoes them in reverse for the same reason. The zeroed action leaves SA_RESTART
  // off, and 1000 microseconds serve as both first delay and interval.
  TimerSignalsEveryMillisecond() {
    struct sigaction action = {};
    action.sa_handler = IgnoreTimerSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, &former_action_);
    const itimerval every_millisecond = {{0, 1000}, {0, 1000}};
    ::setitimer(ITIMER_REAL, &every_millisecond, &former_timer_);
  }
  ~TimerSignalsEveryMillisecond() {
    ::setitimer(ITIMER_REAL, &former_timer_, nullptr);
    ::sigaction(SIGALRM, &former_action_, nullptr);
  }
  TimerSignalsEveryMillisecond(const TimerSignalsEveryMillisecond&) = delete;
  TimerSignalsEveryMillisecond& operator=(const TimerSignalsEveryMillisecond&) = delete;

 private:
  struct sigaction former_action_;
  itimerval former_timer_;
};

// For the test's other end of the pipe: no timer signals, and a reader that
// gave up fails its writes instead of ending the test process.
void BlockTimerAndPipeSignalsInThisThread() {
  // Helper threads call this before anything that can block. The process-wide timer signal then
  // has to go to the thread under test.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGALRM);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// A signal that interrupts a read or a write is no failure: the call is made
// again, and every byte arrives.
TEST(InterruptedCallsTest, ReadsAndWritesGoOnAfterASignal) {
  const ScratchFolder folder;
  const std::string fifo = folder.PathOf("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // 1 MiB is 16 times the 64 KiB a Linux pipe holds by default, so neither side can finish without
  // waiting for the other.
  const std::string bytes(1 << 20, 'A');
  {
    SCOPED_TRACE("a read that waits for a writer");
    std::thread writer([&fifo, &bytes] {
      BlockTimerAndPipeSignalsInThisThread();
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      if (fd < 0) return;
      // With the FIFO open but empty, the reader blocks for about 200 ms and is interrupted many
      // times before the first byte comes.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;  // the reader gave up, and has said why
        done += static_cast<size_t>(n);
      }
      ::close(fd);
    });
    std::string reason;
    std::unique_ptr<InputFile> input = OpenInputFile(fifo, &reason);
    EXPECT_NE(input, nullptr) << reason;
    std::string read;
    if (input) {
      const TimerSignalsEveryMillisecond signals;
      char buffer[4096];
      for (;;) {
        const IoResult result = input->Read(buffer, sizeof buffer);
        EXPECT_TRUE(result.ok) << result.reason;
        // Zero bytes with ok set is the end of the file, which comes once the writer closes its
        // end.
        if (!result.ok || result.bytes == 0) break;
        read.append(buffer, result.bytes);
      }
    } else {
      ::close(::open(fifo.c_str(), O_RDONLY));  // lets the writer go on
    }
    // Closing the reading end before the join matters if the loop stopped early: a writer stuck on
    // a full pipe then gets an error and ends, where otherwise the join would wait forever.
    input.reset();
    writer.join();
    EXPECT_EQ(read.size(), bytes.size());
  }
  {
    SCOPED_TRACE("a write that waits for a reader to make room");
    std::string read;
    std::thread reader([&fifo, &read] {
      BlockTimerAndPipeSignalsInThisThread();
      const int fd = ::open(fifo.c_str(), O_RDONLY);
      if (fd < 0) return;
      // Nothing is read for 200 ms, so the pipe fills and the writer blocks under the timer
      // signals.
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) read.append(buffer, n);
      ::close(fd);
    });
    std::string reason;
    const std::unique_ptr<OutputFile> output = CreateOutputFile(fifo, &reason);
    EXPECT_NE(output, nullptr) << reason;
    if (output) {
      {
        const TimerSignalsEveryMillisecond signals;
        for (size_t done = 0; done < bytes.size();) {
          const IoResult result = output->Write(bytes.data() + done, bytes.size() - done);
          EXPECT_TRUE(result.ok) << result.reason;
          if (!result.ok) break;
          // A write may take only part of what it is given; the next one starts after the bytes
          // taken.
          done += result.bytes;
        }
      }
      // The reader's loop ends only when the last writing end is closed, so this must come before
      // the join.
      EXPECT_TRUE(output->Close().ok);
    } else {
      ::close(::open(fifo.c_str(), O_WRONLY));  // lets the reader go on
    }
    reader.join();
    EXPECT_EQ(read.size(), bytes.size());
  }
}

}  // namespace
}  // namespace ostrelle
