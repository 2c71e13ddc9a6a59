#include "core/output_buffer.h"

namespace ostrelle {

OutputBuffer::OutputBuffer(OutputFile& file) : file_(file) {}

void OutputBuffer::Flush() {
  WriteOut(data_.data(), used_);
  used_ = 0;
}

void OutputBuffer::AppendSlowly(std::string_view bytes) {
  // A block of at least a buffer's size goes to the file as it is, after
  // what is collected: copying it through the buffer would only cost time.
  if (bytes.size() >= kSize) {
    Flush();
    WriteOut(bytes.data(), bytes.size());
    return;
  }
  while (!bytes.empty()) {
    if (used_ == kSize) Flush();
    const size_t taken = std::min(bytes.size(), kSize - used_);
    std::memcpy(data_.data() + used_, bytes.data(), taken);
    used_ += taken;
    bytes.remove_prefix(taken);
  }
}

void OutputBuffer::WriteOut(const char* data, size_t size) {
  while (size > 0) {
    IoResult written = file_.Write(data, size);
    if (!written.ok || written.bytes == 0) {
      if (failure_.empty()) {
        failure_ = written.ok ? "the file took no more bytes" : written.reason;
        reader_gone_ = written.reader_gone;
      }
      return;
    }
    data += written.bytes;
    size -= written.bytes;
  }
}

}  // namespace ostrelle
