/*
 * Prepares the save dialog's input: the buffers are built from the request first, then the
 * structure is filled with pointers into both, so both must stay alive and in place until the
 * dialog returns.
 */
#include "ui/save_dialog_fields.h"

#include <algorithm>

namespace ostrelle {

SaveDialogBuffers::SaveDialogBuffers(const SaveDialogRequest& request)
    : filter(request.filter), path(kSaveDialogPathBufferSize, '\0'), position(request.position) {
  // The list of file types ends with an empty description.
  filter.push_back('\0');
  // A 300-byte name keeps its first 259 bytes; the zeros already filling the path end the text.
  const size_t name_length =
      std::min(request.initial_file_name.size(), kSaveDialogInitialNameLimit);
  std::copy_n(request.initial_file_name.begin(), name_length, path.begin());
}

DWORD OpenFileNameSize(DWORD major_version) {
  return major_version < 5 ? OPENFILENAME_SIZE_VERSION_400A : sizeof(OPENFILENAMEA);
}

OPENFILENAMEA SaveDialogFields(const SaveDialogRequest& request, SaveDialogBuffers& buffers,
                               DWORD major_version, LPOFNHOOKPROC hook) {
  OPENFILENAMEA fields = {};
  fields.lStructSize = OpenFileNameSize(major_version);
  fields.hwndOwner = nullptr;
  fields.hInstance = nullptr;
  fields.lpstrFilter = buffers.filter.c_str();
  fields.lpstrCustomFilter = nullptr;
  fields.nMaxCustFilter = 0;
  // With no custom filter, 0 makes the dialog start on the filter's first pair.
  fields.nFilterIndex = 0;
  fields.lpstrFile = buffers.path.data();
  fields.nMaxFile = static_cast<DWORD>(buffers.path.size());
  fields.lpstrFileTitle = nullptr;
  fields.nMaxFileTitle = 0;
  fields.lpstrInitialDir = request.initial_folder.c_str();
  fields.lpstrTitle = request.caption.c_str();
  fields.Flags = kSaveDialogFlags;
  fields.nFileOffset = 0;
  fields.nFileExtension = 0;
  fields.lpstrDefExt = request.default_extension.c_str();
  // Passes an address, not a copy: the hook reads x and y through it on WM_INITDIALOG.
  fields.lCustData = reinterpret_cast<LPARAM>(&buffers.position);
  fields.lpfnHook = hook;
  fields.lpTemplateName = nullptr;
  return fields;
}

}  // namespace ostrelle
