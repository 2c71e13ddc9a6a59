/*
 * Checks how a save request becomes the OPENFILENAMEA structure for the system's save dialog. The
 * request supplies the texts and position, SaveDialogBuffers is built from it, and
 * SaveDialogFields combines both with a system version and a hook. The structure holds pointers,
 * so the tests keep request and buffers alive while they read it.
 */
#include "ui/save_dialog_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrelle {
namespace {

// Only the address of this hook matters here; the tests compare it and open no dialog.
UINT_PTR CALLBACK TestHook(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

SaveDialogRequest RunRequest() {
  // The explicit length 11 keeps the embedded NULs: 4 + 1 + 5 + 1 bytes. Without it the string
  // would end after TEXT.
  return {"Save File", "c:\\", std::string("TEXT\0*.TXT\0", 11), "", "TXT", {100, 100}};
}

TEST(SaveDialogFieldsTest, FillsTheStructureForTheRun) {
  const SaveDialogRequest request = RunRequest();
  SaveDialogBuffers buffers(request);
  const OPENFILENAMEA fields = SaveDialogFields(request, buffers, 6, TestHook);

  EXPECT_EQ(fields.lStructSize, sizeof(OPENFILENAMEA));
  EXPECT_EQ(fields.hwndOwner, nullptr);
  EXPECT_EQ(fields.hInstance, nullptr);
  // The 13 bytes are the request's 11 and two further NULs. The system reads filter pairs until it
  // meets a double NUL, so a missing terminator would let it run on.
  EXPECT_EQ(std::string(fields.lpstrFilter, 13), std::string("TEXT\0*.TXT\0\0", 13));
  EXPECT_EQ(fields.lpstrCustomFilter, nullptr);
  EXPECT_EQ(fields.nMaxCustFilter, 0u);
  EXPECT_EQ(fields.nFilterIndex, 0u);
  ASSERT_NE(fields.lpstrFile, nullptr);
  EXPECT_EQ(fields.lpstrFile[0], '\0');
  EXPECT_EQ(fields.nMaxFile, 32768u);
  EXPECT_EQ(fields.lpstrFileTitle, nullptr);
  EXPECT_EQ(fields.nMaxFileTitle, 0u);
  EXPECT_STREQ(fields.lpstrInitialDir, "c:\\");
  EXPECT_STREQ(fields.lpstrTitle, "Save File");
  // The sum of OFN_EXPLORER (0x80000), OFN_PATHMUSTEXIST (0x800), OFN_ENABLEHOOK (0x20),
  // OFN_NOCHANGEDIR (0x8), OFN_HIDEREADONLY (0x4) and OFN_OVERWRITEPROMPT (0x2). Without
  // OFN_ENABLEHOOK the system would ignore lpfnHook.
  EXPECT_EQ(fields.Flags, 0x8082Eu);
  EXPECT_EQ(fields.nFileOffset, 0);
  EXPECT_EQ(fields.nFileExtension, 0);
  EXPECT_STREQ(fields.lpstrDefExt, "TXT");
  EXPECT_EQ(fields.lpfnHook, TestHook);
  EXPECT_EQ(fields.lpTemplateName, nullptr);
  EXPECT_EQ(fields.pvReserved, nullptr);
  EXPECT_EQ(fields.dwReserved, 0u);
  EXPECT_EQ(fields.FlagsEx, 0u);

  const auto* position = reinterpret_cast<const DialogPosition*>(fields.lCustData);
  // ASSERT ends the test on null, before the lines below dereference the pointer.
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->x, 100);
  EXPECT_EQ(position->y, 100);
}

// Version 4 gets the shorter structure, which ends before pvReserved, dwReserved and FlagsEx; in
// 32 bits these three take 12 bytes, the difference between 88 and 76.
TEST(SaveDialogFieldsTest, StructureSizeFollowsTheSystemVersion) {
  EXPECT_EQ(OpenFileNameSize(4), static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A));
  EXPECT_EQ(OpenFileNameSize(5), sizeof(OPENFILENAMEA));
  EXPECT_EQ(OpenFileNameSize(10), sizeof(OPENFILENAMEA));
  if (sizeof(void*) == 4) {
    // The sizes the shipped 32-bit program hands over.
    EXPECT_EQ(OpenFileNameSize(4), 76u);
    EXPECT_EQ(OpenFileNameSize(5), 88u);
  }
}

// A name of 260 bytes keeps 259, which with the closing NUL fills 260 bytes. The cut affects the
// name alone: the buffer stays at 32768 bytes, leaving room for a longer path chosen in the
// dialog.
TEST(SaveDialogFieldsTest, InitialNameIsCutTo259BytesInAFullSizeBuffer) {
  const struct {
    size_t name_length;
    size_t kept;
  } cases[] = {{0, 0}, {1, 1}, {259, 259}, {260, 259}, {1000, 259}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "name of " << c.name_length << " bytes");
    SaveDialogRequest request = RunRequest();
    request.initial_file_name = std::string(c.name_length, 'n');
    SaveDialogBuffers buffers(request);
    const OPENFILENAMEA fields = SaveDialogFields(request, buffers, 6, TestHook);
    EXPECT_EQ(std::string(fields.lpstrFile), std::string(c.kept, 'n'));
    EXPECT_EQ(buffers.path.size(), 32768u);
  }
}

}  // namespace
}  // namespace ostrelle
