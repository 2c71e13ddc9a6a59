// Conversions between the program's 8-bit texts, held in the system's ANSI
// code page, and the UTF-16 texts that the wide-character Windows functions
// take and give. Windows builds only: the file layer and the dialogs share it.

#ifndef OSTRELLE_CORE_ANSI_TEXT_WINDOWS_H_
#define OSTRELLE_CORE_ANSI_TEXT_WINDOWS_H_

#include <string>

namespace ostrelle {

// MultiByteToWideChar with CP_ACP and MB_PRECOMPOSED.
std::wstring WideFromAnsi(const std::string& text);

// WideCharToMultiByte with CP_ACP and no flags; characters the code page
// lacks become its default character.
std::string AnsiFromWide(const std::wstring& text);

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_ANSI_TEXT_WINDOWS_H_
