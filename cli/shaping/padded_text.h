// PaddedText: a text whose bytes may be read a whole kCopyStep at a time
// from its start, past its end up to the next step, so that a line writer
// copies it in fixed steps instead of by a call that must look at its
// length (as SlotText is copied): on a --unique run that numbers its
// names, that call costs about as much as the rest of writing the record.
// Only Spellings, which keeps the bytes behind each text, makes one.

#ifndef OSTRELLE_CLI_SHAPING_PADDED_TEXT_H_
#define OSTRELLE_CLI_SHAPING_PADDED_TEXT_H_

#include <cstddef>
#include <cstring>
#include <string_view>

namespace ostrelle {

class PaddedText {
 public:
  static constexpr size_t kCopyStep = 16;

  const char* data() const { return data_; }
  size_t size() const { return size_; }
  std::string_view view() const { return std::string_view(data_, size_); }
  operator std::string_view() const { return view(); }  // NOLINT: read-only

 private:
  friend class Spellings;
  // REQUIRES: the bytes from `data` up to the whole step at or after
  // size, and at least one step, are readable.
  PaddedText(const char* data, size_t size) : data_(data), size_(size) {}

  const char* data_;
  size_t size_;
};

// Puts the name at `at` in steps of kCopyStep, and returns where it ends.
// The bytes past its end, up to the step's, are overwritten by what follows
// or lie past the line: a line of two padded texts writes up to
// kPaddedTextLineOverrun bytes behind its line end, one byte at the shortest.
inline char* PutName(char* at, PaddedText name) {
  size_t done = 0;
  do {
    std::memcpy(at + done, name.data() + done, PaddedText::kCopyStep);
    done += PaddedText::kCopyStep;
  } while (done < name.size());
  return at + name.size();
}
inline constexpr size_t kPaddedTextLineOverrun = PaddedText::kCopyStep - 1;

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_SHAPING_PADDED_TEXT_H_
