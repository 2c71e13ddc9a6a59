// A fixed buffer in front of an OutputFile: bytes are collected and written
// out when it is full and when it is flushed, so that writing costs a few
// system calls instead of two a line, and memory stays the same whatever the
// amount written.

#ifndef OSTRELLE_CORE_OUTPUT_BUFFER_H_
#define OSTRELLE_CORE_OUTPUT_BUFFER_H_

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace ostrelle {

class OutputBuffer {
 public:
  static constexpr size_t kSize = 64 * 1024;
  static constexpr size_t kClaimOverrun = 16;

  explicit OutputBuffer(OutputFile& file);
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view bytes) {
    // An empty view may hold no pointer at all, which memcpy must not get.
    if (bytes.empty()) return;
    if (bytes.size() > kSize - used_) {
      AppendSlowly(bytes);
      return;
    }
    std::memcpy(data_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }

  // Room for the next `size` bytes, for the caller to fill at once; null
  // when less room is left (the caller then appends the bytes instead).
  // Counts the bytes as collected. The caller may write up to
  // kClaimOverrun bytes past the room, as copying in fixed steps does; those
  // bytes are not collected.
  char* Claim(size_t size) {
    if (size > kSize - used_) return nullptr;
    char* room = data_.data() + used_;
    used_ += size;
    return room;
  }

  // Writes out what is collected. After a failed write the later ones are
  // still attempted, so that whatever can reach the file does.
  void Flush();

  // Whether every byte handed over so far has reached the file.
  bool ok() const { return failure_.empty(); }
  // The system's reason for the first failed write.
  const std::string& failure() const { return failure_; }
  // Whether that failure was a pipe whose reader has gone.
  bool reader_gone() const { return reader_gone_; }

 private:
  void AppendSlowly(std::string_view bytes);
  void WriteOut(const char* data, size_t size);

  OutputFile& file_;
  // On the stack, where the object lives, rather than on the heap: a run
  // has already touched that much of its stack to read the name lists
  // (their read buffer, in name_list_loader.cc, is as large and checked to
  // stay so), so writing costs no new pages. On the heap its first use cost
  // a page fault per page.
  std::array<char, kSize + kClaimOverrun> data_;
  size_t used_ = 0;
  std::string failure_;
  bool reader_gone_ = false;
};

}  // namespace ostrelle

#endif  // OSTRELLE_CORE_OUTPUT_BUFFER_H_
