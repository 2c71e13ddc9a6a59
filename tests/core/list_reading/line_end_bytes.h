// The tests' own statement of which bytes end a line, written the plainest
// way, for the fast searches and masks to be checked against.

#ifndef OSTRELLE_TESTS_CORE_LIST_READING_LINE_END_BYTES_H_
#define OSTRELLE_TESTS_CORE_LIST_READING_LINE_END_BYTES_H_

#include "core/name_list_format.h"

namespace ostrelle {

// CR, LF, or the byte that ends the text.
inline bool IsLineEndByte(char c) { return c == '\r' || c == '\n' || c == kEndOfText; }

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_CORE_LIST_READING_LINE_END_BYTES_H_
