// _fstat64 for the msvcrt.dll of Windows before XP, in the 32-bit programs.
//
// libstdc++'s file buffer, which std::cout and std::cerr stand on, asks
// msvcrt.dll for _fstat64 (the file's size, with 64-bit times). msvcrt.dll
// exports _fstat64 only from Windows XP on, and a loader refuses a program
// that imports a function its DLL lacks: ostrelle-cli.exe would not start on
// NT 4.0 or 2000. The runtime reaches _fstat64 through its import pointer,
// __imp___fstat64; this file defines that pointer, so the linker takes it
// instead of the import, and answers from _fstati64 (64-bit size, 32-bit
// times), which msvcrt.dll has had since Windows 98 and NT 4.0.
//
// Only 32-bit x86 builds compile this file: every 64-bit Windows has
// _fstat64.

// The msvcrt.dll names and structure of the 32-bit-time functions.
#define _USE_32BIT_TIME_T 1
#include <sys/stat.h>

namespace {

int __cdecl Fstat64FromFstati64(int descriptor, struct _stat64* result) {
  struct _stat32i64 status;
  if (_fstat32i64(descriptor, &status) != 0) return -1;
  result->st_dev = status.st_dev;
  result->st_ino = status.st_ino;
  result->st_mode = status.st_mode;
  result->st_nlink = status.st_nlink;
  result->st_uid = status.st_uid;
  result->st_gid = status.st_gid;
  result->st_rdev = status.st_rdev;
  result->st_size = status.st_size;
  result->st_atime = status.st_atime;
  result->st_mtime = status.st_mtime;
  result->st_ctime = status.st_ctime;
  return 0;
}

}  // namespace

extern "C" {
// The C name of the symbol __imp___fstat64 (32-bit x86 adds one underscore).
int(__cdecl* _imp___fstat64)(int, struct _stat64*) = Fstat64FromFstati64;
}
