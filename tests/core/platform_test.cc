// The platform seam's naming, identity, replacement and randomness, on
// whichever system the tests run on.

#include "core/platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "tests/test_files.h"

namespace ostrelle {
namespace {

namespace fs = std::filesystem;

// The separator is added only where one is needed: not after a folder that already ends in one,
// nor for an empty folder, which leaves the bare file name. On Windows "C:" also gets none,
// because "C:\A.TXT" would mean the drive's root instead of its current folder.
TEST(PathInFolderTest, JoinsByTheRulesOfThisSystem) {
  struct Case {
    const char* folder;
    const char* path;
  };
#ifdef _WIN32
  const Case cases[] = {
      {".", ".\\A.TXT"},           {"lists", "lists\\A.TXT"},    {"lists/", "lists/A.TXT"},
      {"C:\\lists\\", "C:\\lists\\A.TXT"}, {"C:", "C:A.TXT"}, {"", "A.TXT"},
  };
#else
  // A colon and a backslash are ordinary characters of a POSIX file name.
  const Case cases[] = {
      {".", "./A.TXT"},   {"lists", "lists/A.TXT"}, {"lists/", "lists/A.TXT"},
      {"d:", "d:/A.TXT"}, {"x\\", "x\\/A.TXT"},     {"", "A.TXT"},
  };
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(PathInFolder(c.folder, "A.TXT"), c.path);
  }
}

TEST(PathInFolderTest, AFolderNamedLikeADriveIsReadOnPosix) {
#ifdef _WIN32
  GTEST_SKIP() << "on Windows d: is a drive";
#else
  ScratchFolder scratch;
  // A join that took the colon for a drive would give "d:A.TXT", a file beside this folder, and
  // the read would not find it.
  fs::create_directory(scratch.PathOf("d:"));
  scratch.Write("d:/A.TXT", "found");
  EXPECT_EQ(ReadWholeFile(PathInFolder(scratch.PathOf("d:"), "A.TXT")), "found");
#endif
}

TEST(IdentifyFileTest, TellsFilesApartWhateverThePath) {
  ScratchFolder scratch;
  const std::string a = scratch.Write("a.txt", "a");
  // The same content as the first file, so only the files themselves can tell the two apart.
  const std::string b = scratch.Write("b.txt", "a");
  // Two empty optionals compare equal, so without this check the next line would also pass if
  // identifying failed both times.
  ASSERT_TRUE(IdentifyFile(a).has_value());
  EXPECT_TRUE(IdentifyFile(a) == IdentifyFile(PathInFolder(scratch.path(), "./a.txt")));
  EXPECT_FALSE(IdentifyFile(a) == IdentifyFile(b));
  EXPECT_FALSE(IdentifyFile(scratch.PathOf("missing.txt")).has_value());
  std::error_code failed;
  // Some file systems have no hard links; the overload with an error code does not throw for that,
  // and the check is then skipped.
  fs::create_hard_link(a, scratch.PathOf("hard.txt"), failed);
  if (!failed) {
    EXPECT_TRUE(IdentifyFile(a) == IdentifyFile(scratch.PathOf("hard.txt")));
  }
}

// Bytes written go somewhere other than the path until Close puts them in place. Each block reads
// the path at the moments that matter: after Write, after Close, or after the file object is
// dropped without Close.
TEST(CreateReplacementFileTest, TheFormerFileStaysWholeUntilTheNewOneIsClosed) {
  ScratchFolder scratch;
  const std::string path = scratch.Write("names.txt", "former bytes, longer than the new");
  std::string reason;
  {
    SCOPED_TRACE("abandoned before Close: nothing changes");
    std::unique_ptr<OutputFile> file = CreateReplacementFile(path, &reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_TRUE(file->Write("new", 3).ok);
    EXPECT_EQ(ReadWholeFile(path), "former bytes, longer than the new");
    // Destroying the object without Close abandons the replacement; the listing below shows that
    // it leaves no extra file in the folder either.
    file.reset();
    EXPECT_EQ(ReadWholeFile(path), "former bytes, longer than the new");
    EXPECT_EQ(NamesIn(scratch.path()), std::vector<std::string>{"names.txt"});
  }
  {
    SCOPED_TRACE("closed: the new bytes and nothing else");
    std::unique_ptr<OutputFile> file = CreateReplacementFile(path, &reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_TRUE(file->Write("new", 3).ok);
    EXPECT_EQ(ReadWholeFile(path), "former bytes, longer than the new");
    // Only from here on does the path show the new bytes. The former content was longer, so a
    // leftover tail would show in the next check.
    EXPECT_TRUE(file->Close().ok);
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(NamesIn(scratch.path()), std::vector<std::string>{"names.txt"});
  }
  {
    SCOPED_TRACE("a path where nothing was");
    const std::string fresh = scratch.PathOf("fresh.txt");
    std::unique_ptr<OutputFile> file = CreateReplacementFile(fresh, &reason);
    ASSERT_NE(file, nullptr) << reason;
    EXPECT_TRUE(file->Write("x", 1).ok);
    EXPECT_TRUE(file->Close().ok);
    EXPECT_EQ(ReadWholeFile(fresh), "x");
  }
  {
    SCOPED_TRACE("a folder that does not exist");
    // A missing parent folder is refused when the file is created, with a reason, and is not made
    // along the way.
    EXPECT_EQ(CreateReplacementFile(scratch.PathOf("missing/names.txt"), &reason), nullptr);
    EXPECT_NE(reason, "");
    EXPECT_FALSE(FileExists(scratch.PathOf("missing")));
  }
}

// The bound on a list's size holds to the byte: a list of exactly the bound
// is read whole, one byte more is refused with the reason. Files of zeros
// made by setting their size, so that nothing is written.
TEST(OpenInputFileTest, AListMayHoldTheBoundButNotOneByteMore) {
  struct Case {
    const char* what;
    uint64_t size;
    std::string failure;
  };
  const Case cases[] = {
      {"exactly the bound", kLargestListFile, ""},
      {"one byte more", kLargestListFile + 1,
       "the file goes on past 256 MiB, more than any name list holds"},
  };
  ScratchFolder folder;
  // 8 MiB on the heap, too much for a usual stack; at full reads the bound of 256 MiB takes 32
  // rounds.
  std::vector<char> buffer(8 << 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.Write("LASTNAMES.TXT", "");
    std::error_code resized;
    // Resizing needs an existing file, which is why an empty one is written first.
    fs::resize_file(path, c.size, resized);
    // The 32-bit Windows runtime's file library stops short of this size;
    // the bound's code is the same in every build.
    if (resized) {
      GTEST_SKIP() << "this build cannot make a file of " << c.size
                   << " bytes: " << resized.message();
    }
    std::string reason;
    const std::unique_ptr<InputFile> file = OpenInputFile(path, &reason);
    // Opening succeeds in both cases; the bound is enforced while reading, so the refusal arrives
    // as a failed Read.
    ASSERT_NE(file, nullptr) << reason;
    uint64_t bytes_read = 0;
    std::string failure;
    for (;;) {
      const IoResult read = file->Read(buffer.data(), buffer.size());
      if (!read.ok) {
        failure = read.reason;
        break;
      }
      // A successful read of 0 bytes is the end of the file.
      if (read.bytes == 0) break;
      bytes_read += read.bytes;
    }
    EXPECT_EQ(failure, c.failure);
    // The same count in both cases: the file that is too long hands out every byte up to the bound
    // before it is refused.
    EXPECT_EQ(bytes_read, kLargestListFile);
  }
}

TEST(ReadSystemRandomnessTest, GivesDifferentBytesEachTime) {
  unsigned char first[16] = {};
  unsigned char second[16] = {};
  ASSERT_TRUE(ReadSystemRandomness(first, sizeof first));
  ASSERT_TRUE(ReadSystemRandomness(second, sizeof second));
  // 2^-128: a repeat means the bytes are not random.
  EXPECT_NE(std::memcmp(first, second, sizeof first), 0);
  const unsigned char zeros[16] = {};
  // Catches a first call that reports success but leaves its buffer at zero, which the comparison
  // above would miss if the second call filled its own.
  EXPECT_NE(std::memcmp(first, zeros, sizeof first), 0);
}

}  // namespace
}  // namespace ostrelle
