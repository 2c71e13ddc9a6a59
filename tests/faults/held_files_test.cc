// Faults only Windows can show: files another program holds open without
// sharing, and paths with wildcard characters, which Windows refuses and
// POSIX takes as ordinary names.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/cli_test.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

// Runs hold_file_open on a file and waits until it holds it; lets it go when
// destroyed.
class FileHeldByAnotherProgram {
 public:
  explicit FileHeldByAnotherProgram(const std::string& path) : held_marker_(path + ".held") {
    std::string command = "\"" + std::string(OSTRELLE_HOLD_FILE_OPEN) + "\" \"" + path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process_)) {
      ADD_FAILURE() << "cannot start " << command;
      return;
    }
    // Waits for the helper, however slowly Wine starts it; a helper that
    // exits instead could not open the file.
    while (!FileExists(held_marker_)) {
      if (::WaitForSingleObject(process_.hProcess, 20) == WAIT_OBJECT_0) {
        ADD_FAILURE() << "hold_file_open could not open " << path;
        return;
      }
    }
    holding_ = true;
  }
  ~FileHeldByAnotherProgram() {
    if (process_.hProcess == nullptr) return;
    ::DeleteFileA(held_marker_.c_str());
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
  }
  FileHeldByAnotherProgram(const FileHeldByAnotherProgram&) = delete;
  FileHeldByAnotherProgram& operator=(const FileHeldByAnotherProgram&) = delete;

  bool holding() const { return holding_; }

 private:
  std::string held_marker_;
  PROCESS_INFORMATION process_ = {};
  bool holding_ = false;
};

TEST_F(CliTest, AnOutputAnotherProgramHoldsOpenKeepsEveryByte) {
  const std::string path = outputs_.Write("names.txt", kExistingOutput);
  {
    FileHeldByAnotherProgram held(path);
    ASSERT_TRUE(held.holding());
    ExpectOutputRefused(path);
  }
  EXPECT_EQ(ReadWholeFile(path), kExistingOutput);
}

TEST_F(CliTest, AListAnotherProgramHoldsOpenIsNamedWithTheSystemsReason) {
  FileHeldByAnotherProgram held(lists_.PathOf("FIRSTNAMES.TXT"));
  ASSERT_TRUE(held.holding());
  ExpectListRefused("FIRSTNAMES.TXT");
}

TEST_F(CliTest, PathsWithWildcardsAreRefusedAndMatchNoExistingFile) {
  const std::string existing = outputs_.Write("names1.txt", kExistingOutput);
  for (const char* name : {"names*.txt", "names?.txt", "*", "?"}) {
    SCOPED_TRACE(name);
    ExpectOutputRefused(outputs_.PathOf(name));
    EXPECT_EQ(ReadWholeFile(existing), kExistingOutput);
  }
}

}  // namespace
}  // namespace ostrelle
