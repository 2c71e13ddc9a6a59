// ostrelle-cli keeps a user's files as they were: standard output that is a
// list, names that stand for an open descriptor, and what a replaced file
// carries besides its bytes (owner, group, extended attributes, ACLs, hard
// links, special permission bits), on POSIX. Cases that need root (chown to
// another user, mounts) skip elsewhere and say why.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/app/cli_main.h"
#include "cli/options/name_sets.h"
#include "core/name_list_loader.h"
#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

namespace fs = std::filesystem;

struct stat StatusOf(const std::string& path) {
  struct stat status = {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status;
}

// Makes descriptor `target` (standard output by default) another open file
// for a while, as a shell's redirection does.
class DescriptorRedirected {
 public:
  DescriptorRedirected(const std::string& path, int flags, int target = STDOUT_FILENO)
      : target_(target) {
    std::fflush(stdout);
    saved_ = ::dup(target_);
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    ::dup2(fd, target_);
    ::close(fd);
  }
  ~DescriptorRedirected() {
    std::fflush(stdout);
    ::dup2(saved_, target_);
    ::close(saved_);
  }
  DescriptorRedirected(const DescriptorRedirected&) = delete;
  DescriptorRedirected& operator=(const DescriptorRedirected&) = delete;

 private:
  int target_;
  int saved_;
};

bool IsRoot() { return ::geteuid() == 0; }

class KeptFilesTest : public CliTest {
 protected:
  std::string ListPath(const char* name) const { return lists_.PathOf(name); }
};

TEST_F(KeptFilesTest, StandardOutputOntoAListIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    const char* redirection;
    int flags;
  };
  const Case redirections[] = {{">>", O_WRONLY | O_APPEND}, {"1<>", O_RDWR}, {">|", O_WRONLY}};
  for (const Case& how : redirections) {
    for (const char* list : {kLastNamesFileName, kFirstNamesFileName}) {
      for (const bool check : {false, true}) {
        SCOPED_TRACE(std::string(check ? "--check " : "--count 3 ") + how.redirection + list);
        const std::string before = ReadWholeFile(ListPath(list));
        int exit_code;
        {
          DescriptorRedirected redirected(ListPath(list), how.flags);
          exit_code = check ? Run(WithLists({"--check"})) : RunOnLists({"--count", "3"});
        }
        EXPECT_EQ(exit_code, kExitOutputFailed);
        EXPECT_EQ(errors_, std::string("ostrelle-cli: will not write ") +
                               (check ? "the report" : "names") + " over the name list " +
                               list + " in folder '" + lists_.path() +
                               "': standard output is that file\n");
        EXPECT_EQ(out_, "");
        EXPECT_EQ(ReadWholeFile(ListPath(list)), before);
      }
    }
  }
}

// Every run may write a message, so standard error that is a list is
// refused before anything is said: the run exits with 3, and the list, the
// only place to say why, is left as it was.
TEST_F(KeptFilesTest, StandardErrorOntoAListIsRefusedAndTheListKeepsEveryByte) {
  const std::vector<std::vector<std::string>> runs = {
      WithLists({"--count", "3"}),
      WithLists({"--count", "3", "--show-seed"}),
      WithLists({"--count", "3", "--output", "/dev/stderr"}),
      WithLists({"--check"}),
      WithLists({"--count", "three"}),
      {"--count", "three", "--lists", lists_.path()},
      {"--count=three", "--lists=" + lists_.path()},
      {"--lists", lists_.path(), "--count", "three", "--lists"},
      {"--lists", lists_.path(), "--lists", "elsewhere", "--frobnicate"},  // not the last --lists
      WithLists({"--frobnicate"}),
  };
  for (const std::vector<std::string>& arguments : runs) {
    for (const char* list : {kLastNamesFileName, kFirstNamesFileName}) {
      std::string shown;
      for (const std::string& argument : arguments) shown += argument + " ";
      SCOPED_TRACE(shown + "2>> " + list);
      const std::string before = ReadWholeFile(ListPath(list));
      int exit_code;
      {
        DescriptorRedirected redirected(ListPath(list), O_WRONLY | O_APPEND, STDERR_FILENO);
        exit_code = Run(arguments);
      }
      EXPECT_EQ(exit_code, kExitOutputFailed);
      EXPECT_EQ(errors_, "");
      EXPECT_EQ(out_, "");
      EXPECT_EQ(ReadWholeFile(ListPath(list)), before);
    }
  }
}

// A --set's folder is known only once the set is found, and is checked then.
TEST_F(KeptFilesTest, StandardErrorOntoAListOfTheSetNamedIsRefused) {
  const NameSetLookup set = FindNameSet("se", ExecutableFolder());
  if (!set.error.empty()) GTEST_SKIP() << "the build made no name sets: " << set.error;
  const std::string list = PathInFolder(set.folder, kLastNamesFileName);
  const std::string before = ReadWholeFile(list);
  int exit_code;
  {
    DescriptorRedirected redirected(list, O_WRONLY | O_APPEND, STDERR_FILENO);
    exit_code = Run({"--set", "se", "--count", "3", "--show-seed", "--output",
                     outputs_.PathOf("names.txt")});
  }
  EXPECT_EQ(exit_code, kExitOutputFailed);
  EXPECT_EQ(errors_, "");
  EXPECT_EQ(ReadWholeFile(list), before);
  EXPECT_FALSE(FileExists(outputs_.PathOf("names.txt")));
}

TEST_F(KeptFilesTest, StandardErrorOntoAnyOtherFileTakesTheMessages) {
  const std::string log = outputs_.Write("errors.txt", "");
  int exit_code;
  {
    DescriptorRedirected redirected(log, O_WRONLY | O_APPEND, STDERR_FILENO);
    exit_code = Run(WithLists({"--count", "3", "--show-seed", "--seed", "1", "--output",
                               outputs_.PathOf("names.txt")}));
  }
  EXPECT_EQ(exit_code, kExitSuccess);
  EXPECT_EQ(errors_, "ostrelle-cli: --seed 1\n");
}

TEST_F(KeptFilesTest, StandardOutputOntoAnyOtherFileIsWritten) {
  const std::string log = outputs_.Write("log.txt", "an earlier line\n");
  int exit_code;
  {
    DescriptorRedirected redirected(log, O_WRONLY | O_APPEND);
    exit_code = RunOnLists({"--count", "3"});
  }
  EXPECT_EQ(exit_code, kExitSuccess) << errors_;
  const std::string text = ReadWholeFile(log);
  EXPECT_EQ(text.rfind("an earlier line\n", 0), 0u) << text;
  EXPECT_GT(text.size(), std::string("an earlier line\n").size());
}

// /dev/stdout and its kin name a descriptor the shell opened: the names go
// where it points, after what is there, and the file behind it is never
// replaced.
TEST_F(KeptFilesTest, NamesOfOpenDescriptorsAreWrittenThroughThem) {
  struct Case {
    std::string name;
    int descriptor;
  };
  const Case cases[] = {{"/dev/stdout", 1},        {"/dev/fd/1", 1},   {"/proc/self/fd/1", 1},
                        {"/dev/stderr", 2},        {"/dev/fd/57", 57}, {"/proc/self/fd/57", 57}};
  for (const Case& c : cases) {
    const std::string& name = c.name;
    const int descriptor = c.descriptor;
    SCOPED_TRACE(name);
    const std::string log = outputs_.Write("log.txt", "an earlier line\n");
    int exit_code;
    {
      DescriptorRedirected redirected(log, O_WRONLY | O_APPEND, descriptor);
      exit_code = RunOnLists({"--count", "3", "--output", name});
    }
    EXPECT_EQ(exit_code, kExitSuccess) << errors_;
    const std::string text = ReadWholeFile(log);
    const std::string earlier = "an earlier line\n";
    EXPECT_EQ(text.rfind(earlier, 0), 0u) << text;
    EXPECT_EQ(DefaultLines(text.substr(earlier.size())).size(), 3u) << text;
  }
}

TEST_F(KeptFilesTest, ANameOfADescriptorThatIsNotOpenIsRefused) {
  const std::string name = "/dev/fd/" + std::to_string(1000);
  ASSERT_LT(::fcntl(1000, F_GETFD), 0);
  EXPECT_EQ(RunOnLists({"--count", "3", "--output", name}), kExitOutputFailed);
  EXPECT_EQ(errors_, "ostrelle-cli: could not create '" + name + "': Bad file descriptor\n");
}

TEST_F(KeptFilesTest, AReplacedFileKeepsItsOwnerGroupAndSpecialBits) {
  if (!IsRoot()) GTEST_SKIP() << "giving a file to another user needs root";
  struct Case {
    uid_t owner;
    gid_t group;
    mode_t mode;
  };
  const Case cases[] = {{1234, 5678, 0640}, {0, 5678, 0664}, {1234, 0, 04755},
                        {1234, 5678, 02750}, {0, 0, 01644}, {4321, 4321, 06711}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owner) + ":" + std::to_string(c.group) + " mode " +
                 std::to_string(c.mode));
    const std::string output = outputs_.Write("names.txt", kExistingOutput);
    ASSERT_EQ(::chown(output.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(output.c_str(), c.mode), 0);
    ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
    const struct stat status = StatusOf(output);
    EXPECT_EQ(status.st_uid, c.owner);
    EXPECT_EQ(status.st_gid, c.group);
    EXPECT_EQ(status.st_mode & 07777, c.mode);
    EXPECT_NE(ReadWholeFile(output), kExistingOutput);
    EXPECT_EQ(NamesIn(outputs_.path()), std::vector<std::string>{"names.txt"});
  }
}

std::string AttributeOf(const std::string& path, const char* name) {
  char value[256];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size < 0 ? std::string("(none: ") + std::strerror(errno) + ")" : std::string(value, size);
}

// An access ACL as the kernel stores it: a version, then (tag, permissions,
// id) entries. This one lets user 1234 read as well.
std::string AccessAclGivingUser1234Read() {
  std::string acl;
  const auto add32 = [&](uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
  const auto entry = [&](uint16_t tag, uint16_t permissions, uint32_t id) {
    acl.append(reinterpret_cast<const char*>(&tag), 2);
    acl.append(reinterpret_cast<const char*>(&permissions), 2);
    add32(id);
  };
  add32(2);
  entry(0x01, 6, UINT32_MAX);  // the owner: read and write
  entry(0x02, 4, 1234);        // user 1234: read
  entry(0x04, 4, UINT32_MAX);  // the group: read
  entry(0x10, 4, UINT32_MAX);  // the mask: read
  entry(0x20, 0, UINT32_MAX);  // others: nothing
  return acl;
}

TEST_F(KeptFilesTest, AReplacedFileKeepsItsExtendedAttributesAndAcl) {
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  if (::setxattr(output.c_str(), "user.origin", "the roster", 10, 0) != 0) {
    GTEST_SKIP() << "this file system takes no user extended attributes: " << std::strerror(errno);
  }
  const std::string acl = AccessAclGivingUser1234Read();
  const bool has_acl =
      ::setxattr(output.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
  ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
  EXPECT_NE(ReadWholeFile(output), kExistingOutput);
  EXPECT_EQ(AttributeOf(output, "user.origin"), "the roster");
  if (has_acl) {
    EXPECT_EQ(AttributeOf(output, "system.posix_acl_access"), acl);
  } else {
    std::printf("the ACL part is skipped: this file system takes no ACLs\n");
  }
  EXPECT_EQ(NamesIn(outputs_.path()), std::vector<std::string>{"names.txt"});
}

// A long old file under two names, written in place by a run of
// `arguments`: every name then holds exactly the run's names, and nothing of
// the old bytes is left past their end.
TEST_F(KeptFilesTest, AFileWithHardLinksHoldsExactlyTheRunsNamesUnderEveryName) {
  const std::vector<std::vector<std::string>> runs = {
      {"--count", "3"}, {"--count", "20000"}, {"--count", "20000", "--format", "json"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[1] + (arguments.size() > 2 ? " json" : ""));
    std::vector<std::string> to_new_file = arguments;
    to_new_file.insert(to_new_file.end(), {"--output", outputs_.PathOf("new.txt")});
    ASSERT_EQ(RunOnLists(to_new_file), kExitSuccess) << errors_;
    const std::string expected = ReadWholeFile(outputs_.PathOf("new.txt"));
    std::string old_bytes;
    while (old_bytes.size() < expected.size() + 100000) old_bytes += kExistingOutput;
    const std::string output = outputs_.Write("names.txt", old_bytes);
    const std::string other_name = outputs_.PathOf("also.txt");
    ::unlink(other_name.c_str());
    ASSERT_EQ(::link(output.c_str(), other_name.c_str()), 0);
    std::vector<std::string> in_place = arguments;
    in_place.insert(in_place.end(), {"--output", output});
    ASSERT_EQ(RunOnLists(in_place), kExitSuccess) << errors_;
    EXPECT_EQ(FirstDifference(ReadWholeFile(output), expected), "");
    EXPECT_EQ(FirstDifference(ReadWholeFile(other_name), expected), "");
    EXPECT_EQ(NamesIn(outputs_.path()).size(), 3u);
  }
}

// Two runs onto one file with hard links: one that finds the other writing
// it in place is refused, and the file keeps the other's bytes alone.
TEST_F(KeptFilesTest, AFileAnotherRunIsWritingInPlaceIsRefusedAndKeepsEveryByte) {
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  ASSERT_EQ(::link(output.c_str(), outputs_.PathOf("also.txt").c_str()), 0);
  const int other_run = ::open(output.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(other_run, 0);
  ASSERT_EQ(::flock(other_run, LOCK_EX), 0);
  EXPECT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitOutputFailed);
  ::close(other_run);
  EXPECT_EQ(errors_, "ostrelle-cli: could not replace '" + output +
                         "': every name was written, but writing it in place failed: another "
                         "run or program is writing it (it holds a lock on it); it is as it "
                         "was\n");
  EXPECT_EQ(ReadWholeFile(output), kExistingOutput);
  EXPECT_EQ(NamesIn(outputs_.path()).size(), 2u);
}

TEST_F(KeptFilesTest, AFileWithHardLinksIsWrittenInPlaceUnderEveryName) {
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  const std::string other_name = outputs_.PathOf("also.txt");
  ASSERT_EQ(::link(output.c_str(), other_name.c_str()), 0);
  const ino_t inode = StatusOf(output).st_ino;
  ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
  EXPECT_NE(ReadWholeFile(output), kExistingOutput);
  EXPECT_EQ(ReadWholeFile(other_name), ReadWholeFile(output));
  EXPECT_EQ(StatusOf(output).st_ino, inode);
  EXPECT_EQ(StatusOf(output).st_nlink, 2u);
  EXPECT_EQ(NamesIn(outputs_.path()).size(), 2u);
}

// A file we may write but not give to its owner (another user's, in a
// sticky folder such as /tmp) is written in place: it stays its owner's, and
// the rename the folder would refuse is never tried.
TEST_F(KeptFilesTest, AnotherUsersFileInAStickyFolderIsWrittenInPlace) {
  if (!IsRoot()) GTEST_SKIP() << "making files of two other users needs root";
  const uid_t kNobody = 65534;
  ASSERT_EQ(::chmod(lists_.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(outputs_.path().c_str(), 01777), 0);
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  ASSERT_EQ(::chown(output.c_str(), 1234, 1234), 0);
  ASSERT_EQ(::chmod(output.c_str(), 0666), 0);
  int errors_pipe[2];
  ASSERT_EQ(::pipe(errors_pipe), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(errors_pipe[0]);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
    StringSink out;
    StringSink errors;
    const int exit_code =
        CliMain(WithLists({"--count", "3", "--seed", "1", "--output", output}), out, errors);
    if (::write(errors_pipe[1], errors.str().data(), errors.str().size()) < 0) ::_exit(98);
    ::_exit(exit_code);
  }
  ::close(errors_pipe[1]);
  std::string child_errors;
  char buffer[512];
  for (ssize_t n; (n = ::read(errors_pipe[0], buffer, sizeof buffer)) > 0;) child_errors.append(buffer, n);
  ::close(errors_pipe[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitSuccess) << child_errors;
  EXPECT_EQ(child_errors, "");
  EXPECT_NE(ReadWholeFile(output), kExistingOutput);
  EXPECT_EQ(StatusOf(output).st_uid, 1234u);
  EXPECT_EQ(StatusOf(output).st_mode & 07777, 0666u);
  EXPECT_EQ(NamesIn(outputs_.path()), std::vector<std::string>{"names.txt"});
}

// A file with another mounted on it cannot be renamed over: the names go
// into it in place.
TEST_F(KeptFilesTest, ABindMountedFileIsWrittenInPlace) {
  const std::string source = outputs_.Write("source.txt", kExistingOutput);
  const std::string output = outputs_.Write("names.txt", "the mount point's own bytes\n");
  if (::mount(source.c_str(), output.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "cannot bind-mount a file here (that needs root): " << std::strerror(errno);
  }
  const int exit_code = RunOnLists({"--count", "3", "--output", output});
  const std::string written = ReadWholeFile(output);
  ::umount2(output.c_str(), MNT_DETACH);
  EXPECT_EQ(exit_code, kExitSuccess) << errors_;
  EXPECT_NE(written, kExistingOutput);
  EXPECT_EQ(ReadWholeFile(source), written);
  EXPECT_EQ(ReadWholeFile(output), "the mount point's own bytes\n");
  EXPECT_EQ(NamesIn(outputs_.path()).size(), 2u);
}

// When the bytes cannot go in place either, the message says every name was
// written and which way failed, and the file keeps every byte.
TEST_F(KeptFilesTest, AFailedCopyInPlaceSaysSoAndKeepsTheFile) {
  ScratchFolder mount_point;
  if (::mount("tmpfs", mount_point.path().c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "cannot mount a 64 KiB tmpfs here (that needs root)";
  }
  const std::string output = mount_point.Write("names.txt", kExistingOutput);
  ASSERT_EQ(::link(output.c_str(), mount_point.PathOf("also.txt").c_str()), 0);
  // About 40 KiB of names: the temporary file takes them, and the disk has
  // no room for a second copy.
  const int exit_code = RunOnLists({"--count", "3000", "--output", output});
  const std::vector<std::string> names = NamesIn(mount_point.path());
  const std::string kept = ReadWholeFile(output);
  ::umount2(mount_point.path().c_str(), MNT_DETACH);
  EXPECT_EQ(exit_code, kExitOutputFailed);
  EXPECT_EQ(errors_, "ostrelle-cli: could not replace '" + output +
                         "': every name was written, but writing it in place failed: No space "
                         "left on device; it is as it was\n");
  EXPECT_EQ(kept, kExistingOutput);
  EXPECT_EQ(names.size(), 2u);
}

TEST_F(KeptFilesTest, NamesAndPathsAsLongAsTheSystemTakesAreWritten) {
  const std::string longest_name(NAME_MAX - 4, 'n');
  const std::string long_name = outputs_.PathOf(longest_name + ".txt");
  // A folder path that leaves room for "/names.txt" and its end, no more.
  std::string deep = outputs_.path();
  for (size_t left = PATH_MAX - 2 - std::string("/names.txt").size() - deep.size(); left > 0;) {
    const size_t part = left > 201 ? 150 : left - 1;
    deep += "/" + std::string(part, 'd');
    left -= part + 1;
  }
  fs::create_directories(deep);
  const std::string deep_file = deep + "/names.txt";
  ASSERT_EQ(deep_file.size(), static_cast<size_t>(PATH_MAX - 2));
  for (const std::string& path : {long_name, deep_file}) {
    for (const bool exists : {false, true}) {
      SCOPED_TRACE(std::to_string(path.size()) + (exists ? " bytes, replaced" : " bytes, new"));
      if (exists) {
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(kExistingOutput, file);
        std::fclose(file);
      }
      ASSERT_EQ(RunOnLists({"--count", "3", "--output", path}), kExitSuccess) << errors_;
      const std::string written = ReadWholeFile(path);
      EXPECT_NE(written, kExistingOutput);
      EXPECT_EQ(DefaultLines(written).size(), 3u) << written;
    }
  }
  EXPECT_EQ(NamesIn(deep), std::vector<std::string>{"names.txt"});
}

}  // namespace
}  // namespace ostrelle
