// Name lists predate UTF-8: a list written on Windows holds its accented
// names in the ANSI code page, Windows-1252 for the languages such lists come
// in. JSON must be UTF-8, as must text for most of today's tools, so names
// are carried over byte sequence by byte sequence.

#ifndef OSTRELLE_CLI_SHAPING_WINDOWS_1252_H_
#define OSTRELLE_CLI_SHAPING_WINDOWS_1252_H_

#include <string>
#include <string_view>

namespace ostrelle {

// `bytes` as UTF-8: every well-formed UTF-8 sequence is kept as it is, and
// every other byte is read as a Windows-1252 character. The five bytes that
// code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1
// control characters of the same number, U+0081 and so on, as Windows itself
// converts them; no byte is lost or turned into a replacement character.
std::string Utf8FromListBytes(std::string_view bytes);

// Appends the UTF-8 of the Windows-1252 character `byte` (as
// Utf8FromListBytes converts a byte that is not part of a UTF-8 sequence).
void AppendUtf8Of1252Byte(unsigned char byte, std::string& out);

// Whether `bytes` is well-formed UTF-8 throughout, so that
// Utf8FromListBytes gives it back unchanged. ASCII text is.
bool IsUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0
// when it does not begin with one. REQUIRES: !bytes.empty().
size_t Utf8SequenceLength(std::string_view bytes);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_WINDOWS_1252_H_
