// Writing a file in place on Windows: 64-bit sizes and positions in every
// build, checked on sparse files past 2 and 4 GiB by copying only their
// last blocks, and console control events that wait until the copy is done.

#include "core/in_place_copy_windows.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "core/console_events_windows.h"
#include "tests/test_files.h"

namespace ostrelle {
namespace {

constexpr uint64_t kGiB = uint64_t{1} << 30;

HANDLE OpenForCopy(const std::string& path, DWORD disposition) {
  return ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAt(HANDLE file, uint64_t position, const std::string& bytes) {
  DWORD written = 0;
  return MoveToByte(file, position) &&
         ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

std::string ReadAt(HANDLE file, uint64_t position, size_t size) {
  std::string bytes(size, '\0');
  DWORD got = 0;
  if (!MoveToByte(file, position) ||
      !::ReadFile(file, &bytes[0], static_cast<DWORD>(size), &got, nullptr)) {
    return "(not read)";
  }
  bytes.resize(got);
  return bytes;
}

// The copy's last blocks over a sparse file of `size` bytes whose last
// `tail` bytes are lines, into an 8-byte file: the file must end up exactly
// `size` bytes long, with those lines at its end. With 32-bit sizes or
// positions the size read is the low word alone and the seeks land below
// 4 GiB (or, from 2 GiB, are refused as negative).
TEST(InPlaceCopyTest, SizesAndPositionsPast2And4GiBAreExact) {
  struct Case {
    uint64_t size;
    size_t tail;
  };
  const Case cases[] = {{2 * kGiB + 70001, 200000},
                        {4 * kGiB + 70001, 200000},
                        {4 * kGiB - 3, 200000},
                        {12 * kGiB + 5, 131072}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes");
    const ScratchFolder folder;
    const HANDLE from = OpenForCopy(folder.PathOf("new.txt"), CREATE_NEW);
    const HANDLE to = OpenForCopy(folder.Write("old.txt", "OLD\r\nOLD"), OPEN_EXISTING);
    ASSERT_NE(from, INVALID_HANDLE_VALUE);
    ASSERT_NE(to, INVALID_HANDLE_VALUE);
    const std::string tail = NumberedLines("new", c.tail);
    ASSERT_TRUE(WriteAt(from, c.size - c.tail, tail));
    uint64_t size = 0;
    ASSERT_TRUE(SizeOfFile(from, &size));
    ASSERT_EQ(size, c.size);
    const InPlaceCopy copy = CopyIntoFile(from, to, c.size - c.tail);
    EXPECT_TRUE(copy.ok) << copy.error << " " << copy.state;
    ASSERT_TRUE(SizeOfFile(to, &size));
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(FirstDifference(ReadAt(to, c.size - c.tail, c.tail + 1), tail), "");
    ::CloseHandle(from);
    ::CloseHandle(to);
  }
}

TEST(InPlaceCopyTest, TheFileHoldsExactlyTheNewBytes) {
  struct Case {
    size_t old_size, new_size;
  };
  const Case cases[] = {{300000, 200001}, {8, 200001}, {65536, 65536}, {1000, 0}, {0, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.old_size) + " bytes over " + std::to_string(c.new_size));
    const ScratchFolder folder;
    const std::string new_bytes = NumberedLines("new", c.new_size);
    const HANDLE from = OpenForCopy(folder.Write("new.txt", new_bytes), OPEN_EXISTING);
    const std::string target = folder.Write("old.txt", NumberedLines("old", c.old_size));
    const HANDLE to = OpenForCopy(target, OPEN_EXISTING);
    const InPlaceCopy copy = CopyIntoFile(from, to);
    EXPECT_TRUE(copy.ok) << copy.error << " " << copy.state;
    ::CloseHandle(from);
    ::CloseHandle(to);
    EXPECT_EQ(FirstDifference(ReadWholeFile(target), new_bytes), "");
  }
}

// A temporary file that cannot be read back: the copy stops, and the file
// keeps every old byte, its size too, though room was taken past its end.
TEST(InPlaceCopyTest, AFailedReadBeforeTheFirstByteLeavesTheFileAsItWas) {
  const ScratchFolder folder;
  const std::string old_bytes = NumberedLines("old", 1000);
  const std::string source = folder.Write("new.txt", NumberedLines("new", 200000));
  const HANDLE from = ::CreateFileA(source.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  const std::string target = folder.Write("old.txt", old_bytes);
  const HANDLE to = OpenForCopy(target, OPEN_EXISTING);
  ASSERT_NE(from, INVALID_HANDLE_VALUE);
  const InPlaceCopy copy = CopyIntoFile(from, to);
  EXPECT_FALSE(copy.ok);
  EXPECT_EQ(std::string(copy.state), "it is as it was");
  EXPECT_EQ(copy.error, DWORD{ERROR_ACCESS_DENIED});
  ::CloseHandle(from);
  ::CloseHandle(to);
  EXPECT_EQ(FirstDifference(ReadWholeFile(target), old_bytes), "");
}

// A temporary file cut short while it is copied (another program, a disk
// that went away): the read that finds its end stops the copy with the
// file's state, rather than reading nothing for ever.
TEST(InPlaceCopyTest, ASourceThatEndsEarlyStopsTheCopyAndSaysPartWasOverwritten) {
  const ScratchFolder folder;
  const std::string new_bytes = NumberedLines("new", 200000);
  const HANDLE from = OpenForCopy(folder.Write("new.txt", new_bytes), OPEN_EXISTING);
  const std::string target = folder.Write("old.txt", NumberedLines("old", 300000));
  const HANDLE to = OpenForCopy(target, OPEN_EXISTING);
  ASSERT_NE(from, INVALID_HANDLE_VALUE);
  ASSERT_NE(to, INVALID_HANDLE_VALUE);
  const InPlaceCopy copy = CopyIntoFile(from, to, 0, [&](uint64_t written) {
    // Cut where the next read begins, so the reading goes on from there.
    if (written == 65536) {
      ASSERT_TRUE(MoveToByte(from, written) && ::SetEndOfFile(from));
    }
  });
  EXPECT_FALSE(copy.ok);
  EXPECT_EQ(std::string(copy.state), "part of it was overwritten");
  ::CloseHandle(from);
  ::CloseHandle(to);
  EXPECT_EQ(ReadWholeFile(target).substr(0, 65536), new_bytes.substr(0, 65536));
}

// Ctrl+C in the middle of the copy: the system's thread for the event is
// held in our handler until the copy is done, and only then lets the
// process end. Here the handler is called as the system would call it; a
// test has no console to send the event to.
TEST(InPlaceCopyTest, AConsoleEventDuringTheCopyWaitsUntilItIsDone) {
  const ScratchFolder folder;
  const std::string new_bytes = NumberedLines("new", 400000);
  const HANDLE from = OpenForCopy(folder.Write("new.txt", new_bytes), OPEN_EXISTING);
  const std::string target = folder.Write("old.txt", NumberedLines("old", 500000));
  const HANDLE to = OpenForCopy(target, OPEN_EXISTING);
  std::thread event;
  std::atomic<bool> event_done{false};
  bool done_during_copy = false;
  const InPlaceCopy copy = CopyIntoFile(from, to, 0, [&](uint64_t written) {
    if (written != 65536) return;
    event = std::thread([&] {
      EXPECT_EQ(OnConsoleControlEvent(CTRL_C_EVENT), FALSE);
      event_done = true;
    });
    // Long enough for a handler that does not wait to have returned.
    for (int waited = 0; waited < 100 && !event_done; ++waited) ::Sleep(10);
    done_during_copy = event_done;
  });
  EXPECT_TRUE(copy.ok);
  ASSERT_TRUE(event.joinable());
  event.join();
  EXPECT_FALSE(done_during_copy) << "the event went through in the middle of the copy";
  EXPECT_TRUE(event_done);
  ::CloseHandle(from);
  ::CloseHandle(to);
  EXPECT_EQ(FirstDifference(ReadWholeFile(target), new_bytes), "");
}

}  // namespace
}  // namespace ostrelle
