// Writing a replacement's bytes into the former file itself, on Windows,
// where every existing output is written so (see CreateReplacementFile in
// core/platform.h). Sizes, positions and counts are 64-bit on 32-bit
// Windows too, from the calls NT 4.0 has: GetFileSize with its high word
// and SetFilePointer with its high part (GetFileSizeEx and SetFilePointerEx
// came with Windows 2000).

#ifndef OSTRELLE_CORE_IN_PLACE_COPY_WINDOWS_H_
#define OSTRELLE_CORE_IN_PLACE_COPY_WINDOWS_H_

#include <windows.h>

#include <cstdint>
#include <functional>

namespace ostrelle {

// How a copy went: on failure the failed call's error and what became of
// the file.
struct InPlaceCopy {
  bool ok = true;
  DWORD error = 0;            // GetLastError() of the call that failed
  const char* state = "";     // "it is as it was", "part of it was overwritten", ...
};

// Makes the file open for writing as `to` hold exactly the bytes of the
// file open for reading as `from`. Room for them is taken first, so that a
// full disk leaves the file as it was, and console control events wait
// until the copy is done (core/console_events_windows.h). `first_byte`,
// for tests: the bytes before it count as copied already, so that a copy
// past 4 GiB can be checked on a sparse file without reading all of it;
// `after_each_step`, called after each block with the position reached, so
// that a test can act in the middle of the copy.
InPlaceCopy CopyIntoFile(HANDLE from, HANDLE to, uint64_t first_byte = 0,
                         const std::function<void(uint64_t)>& after_each_step = nullptr);

// The size of an open file; false when the system will not say.
bool SizeOfFile(HANDLE file, uint64_t* size);

// Sets the position of an open file's next read or write.
bool MoveToByte(HANDLE file, uint64_t position);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_IN_PLACE_COPY_WINDOWS_H_
