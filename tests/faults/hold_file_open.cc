// hold_file_open PATH: a stand-in for another program that has a file open.
// Opens PATH with no sharing, creates PATH.held once it holds it, and keeps
// it open until PATH.held is deleted, or for a minute at most so that a
// failed test never leaves it behind.

#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string path = argv[1];
  HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, /*dwShareMode=*/0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  const std::string held = path + ".held";
  HANDLE marker = ::CreateFileA(held.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
  if (marker == INVALID_HANDLE_VALUE) return 1;
  ::CloseHandle(marker);
  constexpr int kPollMilliseconds = 20;
  for (int waited = 0; waited < 60000; waited += kPollMilliseconds) {
    if (::GetFileAttributesA(held.c_str()) == INVALID_FILE_ATTRIBUTES) break;
    ::Sleep(kPollMilliseconds);
  }
  ::CloseHandle(file);
  return 0;
}
