// The columns of a name list line, in one place: the name in columns 1 to 14,
// filled up with spaces, and its frequency in percent in columns 15 to 20.
// Everything after column 20 is ignored.

#ifndef OSTRELLE_CORE_NAME_LIST_FORMAT_H_
#define OSTRELLE_CORE_NAME_LIST_FORMAT_H_

#include <cstddef>

namespace ostrelle {

inline constexpr size_t kNameFieldLength = 14;
inline constexpr size_t kFrequencyFieldLength = 6;
// The bytes of a line that matter: the two fields.
inline constexpr size_t kLineFieldsLength = kNameFieldLength + kFrequencyFieldLength;

// Lines end at CR, LF or CR LF; this byte ends the text, wherever it stands.
inline constexpr char kEndOfText = 0x1A;

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_NAME_LIST_FORMAT_H_
