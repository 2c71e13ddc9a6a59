// The text --check prints for one name list: one figure or problem a line,
// each problem with the first few of its line numbers.

#ifndef OSTRELLE_CLI_CHECK_LIST_CHECK_REPORT_H_
#define OSTRELLE_CLI_CHECK_LIST_CHECK_REPORT_H_

#include <string>

#include "cli/check/list_check.h"
#include "cli/shaping/text_sink.h"

namespace ostrelle {

// Writes the report under `heading` (the list's file and folder).
void WriteListCheckReport(const std::string& heading, const ListCheck& check, TextSink& out);

// "none", "1 line: 4" or "7 lines: 4, 9, 12, 15, 20 and 2 more".
std::string DescribeProblemLines(const ProblemLines& lines);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_CHECK_LIST_CHECK_REPORT_H_
