// An output file in memory, for bytes a caller takes whole.

#ifndef OSTRELLE_LIBRARY_MEMORY_OUTPUT_H_
#define OSTRELLE_LIBRARY_MEMORY_OUTPUT_H_

#include <string>

#include "core/platform.h"

namespace ostrelle {

class StringOutputFile : public OutputFile {
 public:
  explicit StringOutputFile(std::string& bytes) : bytes_(bytes) {}
  IoResult Write(const char* data, size_t size) override {
    bytes_.append(data, size);
    IoResult result;
    result.bytes = size;
    return result;
  }
  IoResult Close() override { return IoResult{}; }

 private:
  std::string& bytes_;
};

}  // namespace ostrelle

#endif  // OSTRELLE_LIBRARY_MEMORY_OUTPUT_H_
