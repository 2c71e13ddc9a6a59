// ostrelle-cli: the name generator's core as a portable command-line tool.

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app/cli_main.h"
#include "cli/options/exit_codes.h"
#include "cli/shaping/text_sink.h"
#include "core/platform.h"

namespace {

// Messages reach standard error as they are written, so that one said
// before the names (--show-seed) comes before them.
class StandardErrorSink : public ostrelle::TextSink {
 public:
  void Write(std::string_view text) override {
    // Standard error is unbuffered, so a write that fails says so here.
    if (std::fwrite(text.data(), 1, text.size(), stderr) != text.size()) failed_ = true;
  }
  bool AllWritten() const override { return !failed_; }

 private:
  bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  try {
    ostrelle::ReportBrokenPipesAsWriteFailures();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Reports are collected and written through the same file layer as the
    // names, so that a failed write of either is caught and explained.
    ostrelle::StringSink report;
    StandardErrorSink errors;
    const int exit_code = ostrelle::CliMain(arguments, report, errors);
    const std::unique_ptr<ostrelle::OutputFile> out = ostrelle::StandardOutputFile();
    const int final_code = ostrelle::WriteReportTo(report.str(), *out, exit_code, errors);
    // Everything the run held is released by now, its temporary files gone.
    if (final_code == ostrelle::kExitReaderGone) ostrelle::EndAsWriterWithoutReader();
    return final_code;
  } catch (const std::bad_alloc&) {
    // Everything the run held has been released on the way here.
    std::fputs("ostrelle-cli: not enough memory: the run was stopped; output it had begun "
               "may be incomplete\n",
               stderr);
    return ostrelle::kExitOutOfMemory;
  }
}
