// How the save dialog is asked for: the OPENFILENAMEA that PromptForSavePath
// hands to the system, filled from a request without showing anything.

#ifndef OSTRELLE_UI_SAVE_DIALOG_FIELDS_H_
#define OSTRELLE_UI_SAVE_DIALOG_FIELDS_H_

#include <windows.h>
#include <commdlg.h>

#include <string>
#include <vector>

namespace ostrelle {

// The flags of the save dialog: Explorer style, folders must exist, the
// positioning hook, the current directory left alone, no read-only box and
// a question before an existing file is replaced.
inline constexpr DWORD kSaveDialogFlags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_ENABLEHOOK |
                                          OFN_NOCHANGEDIR | OFN_HIDEREADONLY |
                                          OFN_OVERWRITEPROMPT;

// The size of the file name buffer, and the longest initial name it takes.
inline constexpr size_t kSaveDialogPathBufferSize = 32768;
inline constexpr size_t kSaveDialogInitialNameLimit = 259;

// Where the hook moves the dialog: its outer top-left corner, screen pixels.
struct DialogPosition {
  int x = 0;
  int y = 0;
};

// What the caller asks for. `filter` holds pairs of description and pattern,
// each ended by a NUL.
struct SaveDialogRequest {
  std::string caption;
  std::string initial_folder;
  std::string filter;
  std::string initial_file_name;
  std::string default_extension;
  DialogPosition position;
};

// The texts the OPENFILENAMEA points into; they must outlive the dialog.
struct SaveDialogBuffers {
  explicit SaveDialogBuffers(const SaveDialogRequest& request);

  std::string filter;  // the request's filter and one more NUL
  std::vector<char> path;  // kSaveDialogPathBufferSize bytes, the initial name first
  DialogPosition position;
};

// lStructSize for a system of `major_version`: the structure's full size,
// or the shorter one that systems before 5.0 know.
DWORD OpenFileNameSize(DWORD major_version);

// The structure, pointing into `request` and `buffers`, with `hook` as the
// positioning hook and the position in lCustData.
OPENFILENAMEA SaveDialogFields(const SaveDialogRequest& request, SaveDialogBuffers& buffers,
                               DWORD major_version, LPOFNHOOKPROC hook);

}  // namespace ostrelle

#endif  // OSTRELLE_UI_SAVE_DIALOG_FIELDS_H_
