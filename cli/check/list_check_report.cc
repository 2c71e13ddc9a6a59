/*
 * Lays a finished ListCheck out as text without changing it. WriteListCheckReport chooses the rows
 * and their order, the Describe helpers and JoinLines turn counts and kept line numbers into
 * values, and Row sets label and value in two columns. A list that could not be opened gets just
 * its heading and one row.
 */
#include "cli/check/list_check_report.h"

#include <algorithm>
#include <cstdio>

namespace ostrelle {
namespace {

// Line numbers, comma separated, with what is left over as a count.
std::string JoinLines(const ProblemLines& lines) {
  std::string text;
  for (int64_t line : lines.shown()) {
    if (!text.empty()) text += ", ";
    text += std::to_string(line);
  }
  // The count runs on past the lines kept, so the difference is what goes unshown: 7 counted and 5
  // kept leaves 2 more.
  const int64_t more = lines.count() - static_cast<int64_t>(lines.shown().size());
  if (more > 0) text += " and " + std::to_string(more) + " more";
  return text;
}

std::string DescribeSlotsNotFitting(const ListCheck& check) {
  // Slots and lines are counted apart, since one line can lose many slots: "40, from 1 line: 812".
  if (check.slots_not_fitting == 0) return "none";
  return std::to_string(check.slots_not_fitting) + ", from " +
         DescribeProblemLines(check.lines_not_fitting);
}

std::string DescribeRepeatedNames(const ListCheck& check) {
  // This has to come before the test for zero: a failed search also leaves the count at 0, and
  // "none" would then claim something nobody found out.
  if (!check.repeats_failure.empty()) return "not counted: " + check.repeats_failure;
  if (check.repeated_name_count == 0) return "none";
  std::string text = std::to_string(check.repeated_name_count) + ": ";
  for (size_t i = 0; i < check.repeated_names.size(); ++i) {
    if (i > 0) text += "; ";
    text += check.repeated_names[i].name + " on lines " + JoinLines(check.repeated_names[i].lines);
  }
  // Only the first few names are kept while all are counted, so 8 repeated names with 5 kept end
  // in "; and 3 more names".
  const int64_t more =
      check.repeated_name_count - static_cast<int64_t>(check.repeated_names.size());
  if (more > 0) text += "; and " + std::to_string(more) + " more names";
  return text;
}

// Fixed decimals while they stay short; past a billion percent, which only a
// list written by mistake reaches, powers of ten.
std::string Percent(long double value) {
  // The limit keeps the text within its buffer: the longest fixed form, -1000000000.000 % after
  // rounding, takes 17 characters, while a huge sum in fixed decimals would be cut off at 63. A
  // NaN fails both comparisons and takes the exponent form.
  const bool short_enough = value < 1e9L && value > -1e9L;
  char text[64];
  std::snprintf(text, sizeof text, short_enough ? "%.3f %%" : "%.3e %%",
                static_cast<double>(value));
  return text;
}

std::string DescribeCoverage(long double frequency_sum) {
  std::string text = Percent(frequency_sum) + " (the sum of the frequencies";
  // Scaled lists, such as the default ones, use the frequencies as weights;
  // only their ratios decide how often each name comes up.
  if (frequency_sum > 100) {
    text += "; above 100 %, so they are weights rather than shares of people: each name "
            "still comes up in proportion to its slots";
  }
  return text + ")";
}

// The label in a column of 32 characters, then the value.
void Row(TextSink& out, const std::string& label, const std::string& value) {
  // The minimum keeps the unsigned subtraction from wrapping for a label over 32 characters, which
  // then runs straight into its value. The longest label below has 30, which leaves two spaces.
  constexpr size_t kLabelColumn = 32;
  out << "  " << label << std::string(kLabelColumn - std::min(label.size(), kLabelColumn), ' ')
      << value << '\n';
}

}  // namespace

std::string DescribeProblemLines(const ProblemLines& lines) {
  if (lines.count() == 0) return "none";
  return std::to_string(lines.count()) + (lines.count() == 1 ? " line: " : " lines: ") +
         JoinLines(lines);
}

void WriteListCheckReport(const std::string& heading, const ListCheck& check, TextSink& out) {
  out << heading << '\n';
  const NameListLoad& load = check.load;
  if (!load.opened) {
    Row(out, "usable", "no: it cannot be read: " + load.open_failure);
    return;
  }
  // After a read that failed midway the rows below still appear, with the figures gathered up to
  // that point.
  if (!load.read_failure.empty()) Row(out, "a read failed", load.read_failure);
  Row(out, "lines read", std::to_string(check.lines_read));
  Row(out, "names stored", std::to_string(load.names_stored));
  Row(out, "slots filled", std::to_string(load.table.filled_total()) + " of " +
                               std::to_string(load.table.capacity()));
  Row(out, "people covered", DescribeCoverage(check.frequency_sum));
  Row(out, "slots that did not fit", DescribeSlotsNotFitting(check));
  Row(out, "frequencies with no number", DescribeProblemLines(check.frequencies_without_number));
  Row(out, "negative frequencies (no slot)", DescribeProblemLines(check.negative_frequencies));
  Row(out, "names cut at 14 characters", DescribeProblemLines(check.cut_names));
  Row(out, "names on more than one line", DescribeRepeatedNames(check));
  Row(out, "blank names", DescribeProblemLines(check.blank_names));
  // The read failure is tested before the last branch, so a list that broke off before its first
  // name is not reported as empty.
  if (check.usable()) {
    Row(out, "usable", "yes");
  } else if (!load.read_failure.empty()) {
    Row(out, "usable", "no: it could not be read to its end");
  } else {
    Row(out, "usable", "no: it holds no names");
  }
}

}  // namespace ostrelle
