// ostrelle-cli keeps a user's files as they were on Windows: a replaced file
// keeps its attributes and its other names, a name as long as the file
// system takes can be written, lists can be read by runs started together,
// and standard output that is a list is refused.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/app/cli_main.h"
#include "core/name_list_loader.h"
#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

// For a path that does not exist this returns a value with every bit set. The masked comparison
// below then gives hidden and system together, which no case asks for, so a lost file fails it.
DWORD AttributesOf(const std::string& path) { return ::GetFileAttributesA(path.c_str()); }

TEST_F(CliTest, AReplacedFileKeepsItsAttributes) {
  for (const DWORD attributes : {DWORD{FILE_ATTRIBUTE_HIDDEN}, DWORD{FILE_ATTRIBUTE_SYSTEM},
                                 DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE}}) {
    SCOPED_TRACE(attributes);
    const std::string output = outputs_.Write("names.txt", kExistingOutput);
    ASSERT_TRUE(::SetFileAttributesA(output.c_str(), attributes));
    const DWORD before = AttributesOf(output);
    ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
    EXPECT_NE(ReadWholeFile(output), kExistingOutput);
    // The archive bit is left out of the comparison because Windows sets it whenever a file is
    // written.
    EXPECT_EQ(AttributesOf(output) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              before & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_EQ(NamesIn(outputs_.path()), std::vector<std::string>{"names.txt"});
  }
}

TEST_F(CliTest, AFileWithOtherNamesIsWrittenUnderEveryName) {
  const std::string output = outputs_.Write("names.txt", kExistingOutput);
  const std::string other_name = outputs_.PathOf("also.txt");
  if (!::CreateHardLinkA(other_name.c_str(), output.c_str(), nullptr)) {
    GTEST_SKIP() << "this file system takes no second name for a file";
  }
  ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
  EXPECT_NE(ReadWholeFile(output), kExistingOutput);
  // Renaming a new file onto names.txt would leave also.txt with the former bytes, so equal
  // contents show that both names still lead to one file.
  EXPECT_EQ(ReadWholeFile(other_name), ReadWholeFile(output));
}

TEST_F(CliTest, LongNamesAreWrittenNewOrReplaced) {
  // 244 characters, where NTFS takes 255 for one name: a temporary name made by adding more than
  // 11 characters to this one could not be created.
  const std::string output = outputs_.PathOf(std::string(240, 'n') + ".txt");
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "replaced" : "new");
    // Puts the former text in place of the names the first pass left, so that the check for
    // changed contents means something.
    if (exists) outputs_.Write(std::string(240, 'n') + ".txt", kExistingOutput);
    ASSERT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
    EXPECT_NE(ReadWholeFile(output), kExistingOutput);
    EXPECT_EQ(NamesIn(outputs_.path()).size(), 1u);
  }
}

// Runs started together each open the lists while others have them open
// for reading.
TEST_F(CliTest, ListsOtherReadersHoldOpenAreRead) {
  for (const char* list : {kLastNamesFileName, kFirstNamesFileName}) {
    SCOPED_TRACE(list);
    // Sharing for reading alone makes Windows refuse any open that asks for write access while
    // this handle lives, so a run passes only if it asks for no more than reading and shares
    // reading itself.
    const HANDLE reader =
        ::CreateFileA(lists_.PathOf(list).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    const std::string output = outputs_.PathOf("names.txt");
    EXPECT_EQ(RunOnLists({"--count", "3", "--output", output}), kExitSuccess) << errors_;
    EXPECT_EQ(Run(WithLists({"--check"})), kExitSuccess) << errors_;
    ::CloseHandle(reader);
  }
}

// Makes standard output (or `which` other standard handle) another open
// file for a while, as a shell's redirection does.
class StandardOutputRedirected {
 public:
  explicit StandardOutputRedirected(HANDLE file, DWORD which = STD_OUTPUT_HANDLE)
      : which_(which), saved_(::GetStdHandle(which)) {
    ::SetStdHandle(which_, file);
  }
  ~StandardOutputRedirected() { ::SetStdHandle(which_, saved_); }
  StandardOutputRedirected(const StandardOutputRedirected&) = delete;
  StandardOutputRedirected& operator=(const StandardOutputRedirected&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

// Opens `path` for appending, as a shell's >> does.
HANDLE OpenForAppending(const std::string& path) {
  return ::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(CliTest, StandardOutputOntoAListIsRefused) {
  const std::string list = lists_.PathOf(kFirstNamesFileName);
  const std::string before = ReadWholeFile(list);
  const HANDLE file = OpenForAppending(list);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  int exit_code;
  {
    StandardOutputRedirected redirected(file);
    exit_code = RunOnLists({"--count", "3"});
  }
  ::CloseHandle(file);
  EXPECT_EQ(exit_code, kExitOutputFailed);
  EXPECT_EQ(errors_, std::string("ostrelle-cli: will not write names over the name list ") +
                         kFirstNamesFileName + " in folder '" + lists_.path() +
                         "': standard output is that file\n");
  EXPECT_EQ(ReadWholeFile(list), before);
}

// Any run may write a message, so it is refused before it says a word.
TEST_F(CliTest, StandardErrorOntoAListIsRefusedAndTheListKeepsEveryByte) {
  const std::string list = lists_.PathOf(kLastNamesFileName);
  const std::string before = ReadWholeFile(list);
  for (const std::vector<std::string>& arguments :
       {WithLists({"--count", "3", "--show-seed"}), WithLists({"--count", "three"})}) {
    SCOPED_TRACE(arguments[1]);
    const HANDLE file = OpenForAppending(list);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    int exit_code;
    {
      StandardOutputRedirected redirected(file, STD_ERROR_HANDLE);
      exit_code = Run(arguments);
    }
    ::CloseHandle(file);
    EXPECT_EQ(exit_code, kExitOutputFailed);
    EXPECT_EQ(errors_, "");
    EXPECT_EQ(ReadWholeFile(list), before);
  }
}

}  // namespace
}  // namespace ostrelle
