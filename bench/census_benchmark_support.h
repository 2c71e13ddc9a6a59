// What the in-process benchmarks on the census lists share: where the lists
// are, and an output that costs nothing.

#ifndef OSTRELLE_BENCH_CENSUS_BENCHMARK_SUPPORT_H_
#define OSTRELLE_BENCH_CENSUS_BENCHMARK_SUPPORT_H_

#include <cstddef>
#include <string>

#include "core/platform.h"

namespace ostrelle {

inline std::string CensusPath(const char* name) {
  return std::string(OSTRELLE_CENSUS_DIR) + "/" + name;
}

// Takes the bytes and drops them: the file system is not what is measured.
class DiscardingFile : public OutputFile {
 public:
  IoResult Write(const char*, size_t size) override {
    IoResult result;
    result.bytes = size;
    return result;
  }
  IoResult Close() override { return IoResult(); }
};

}  // namespace ostrelle

#endif  // OSTRELLE_BENCH_CENSUS_BENCHMARK_SUPPORT_H_
