// ostrelle-cli: the name generator's core as a portable command-line tool.

#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "core/platform.h"

int main(int argc, char** argv) {
  try {
    ostrelle::ReportBrokenPipesAsWriteFailures();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // Reports are collected and written through the same file layer as the
    // names, so that a failed write of either is caught and explained.
    std::ostringstream report;
    const int exit_code = ostrelle::CliMain(arguments, report, std::cerr);
    const std::unique_ptr<ostrelle::OutputFile> out = ostrelle::StandardOutputFile();
    return ostrelle::WriteReportTo(report.str(), *out, exit_code, std::cerr);
  } catch (const std::bad_alloc&) {
    // Everything the run held has been released on the way here.
    std::cerr << "ostrelle-cli: not enough memory: the run was stopped; output it had begun "
                 "may be incomplete\n";
    return 1;
  }
}
