// SlotText: the text of a NameTable slot, as the table hands it out. Its
// bytes may be copied a whole kCopyLength at a time whatever its length,
// which is what lets a line writer copy names in one fixed step; since only
// the table makes one, an ordinary text cannot be passed where that copy is
// made. Wherever an ordinary text will do, it reads as a std::string_view.

#ifndef OSTRELLE_CORE_SLOT_TEXT_H_
#define OSTRELLE_CORE_SLOT_TEXT_H_

#include <cstddef>
#include <iosfwd>
#include <string_view>

namespace ostrelle {

class NameTable;

class SlotText {
 public:
  // Bytes that may be read at data(), whatever size() is.
  static constexpr size_t kCopyLength = 16;

  // The empty text, as an unfilled slot holds; readable for a whole copy
  // like every other.
  constexpr SlotText() : data_(kEmptyBytes), size_(0) {}

  constexpr const char* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr std::string_view view() const { return std::string_view(data_, size_); }
  constexpr operator std::string_view() const { return view(); }  // NOLINT: read-only

  // Compared as texts, with slot texts or ordinary ones alike.
  friend constexpr bool operator==(SlotText a, std::string_view b) { return a.view() == b; }
  friend constexpr bool operator==(std::string_view a, SlotText b) { return a == b.view(); }
  friend constexpr bool operator==(SlotText a, SlotText b) { return a.view() == b.view(); }
  friend constexpr bool operator!=(SlotText a, std::string_view b) { return !(a == b); }
  friend constexpr bool operator!=(std::string_view a, SlotText b) { return !(a == b); }
  friend constexpr bool operator!=(SlotText a, SlotText b) { return !(a == b); }
  template <typename Chars, typename Traits>
  friend std::basic_ostream<Chars, Traits>& operator<<(std::basic_ostream<Chars, Traits>& out,
                                                       SlotText text) {
    return out << text.view();
  }

 private:
  friend class NameTable;
  // REQUIRES: kCopyLength readable bytes at `data`.
  constexpr SlotText(const char* data, size_t size) : data_(data), size_(size) {}

  static constexpr char kEmptyBytes[kCopyLength] = {};

  const char* data_;
  size_t size_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_SLOT_TEXT_H_
