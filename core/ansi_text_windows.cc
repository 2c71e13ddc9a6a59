/*
 * Converts text between the ANSI code page and UTF-16 in two passes: one call measures the result,
 * a second fills a string of that size.
 */
#include "core/ansi_text_windows.h"

#include <windows.h>

namespace ostrelle {

std::wstring WideFromAnsi(const std::string& text) {
  if (text.empty()) return std::wstring();
  const int source_length = static_cast<int>(text.size());
  // The explicit source length keeps embedded nulls and leaves a terminator out of the count.
  const int length = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(),
                                         source_length, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text.data(), source_length,
                      &wide[0], length);
  return wide;
}

std::string AnsiFromWide(const std::wstring& text) {
  if (text.empty()) return std::string();
  const int source_length = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_ACP, 0, text.data(), source_length,
                                         nullptr, 0, nullptr, nullptr);
  // A failed measurement looks to the caller just like empty text.
  if (length <= 0) return std::string();
  // Counted in bytes: a double-byte code page can need two for one UTF-16 unit.
  std::string ansi(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), source_length, &ansi[0], length,
                      nullptr, nullptr);
  return ansi;
}

}  // namespace ostrelle
