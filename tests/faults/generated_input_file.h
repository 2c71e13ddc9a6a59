// An InputFile whose bytes are made as they are read: a head, a filler byte
// repeated any number of times, and a tail. It lets a test feed the loader a
// list of a gigabyte, or of a million lines, without holding it anywhere.

#ifndef OSTRELLE_TESTS_FAULTS_GENERATED_INPUT_FILE_H_
#define OSTRELLE_TESTS_FAULTS_GENERATED_INPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/platform.h"

namespace ostrelle {

class GeneratedInputFile : public InputFile {
 public:
  // `head`, then `pattern` repeated `repeats` times, then `tail`.
  GeneratedInputFile(std::string head, std::string pattern, uint64_t repeats, std::string tail);
  IoResult Read(char* buffer, size_t size) override;

  uint64_t size() const { return size_; }
  uint64_t bytes_read() const { return position_; }

 private:
  char ByteAt(uint64_t position) const;

  std::string head_;
  std::string pattern_;
  std::string tail_;
  uint64_t size_;
  uint64_t position_ = 0;
};

}  // namespace ostrelle

#endif  // OSTRELLE_TESTS_FAULTS_GENERATED_INPUT_FILE_H_
