/*
 * Finds the names in a list that lie nearest to a mistyped text and words the suggestion.
 * NearestNames measures the text against each name with EditsBetween, which builds a table of edit
 * counts row by row, and keeps the names tied at the lowest count within a limit set by the text's
 * length. DidYouMean turns such a list into the end of a message.
 */
#include "cli/options/did_you_mean.h"

#include <algorithm>

namespace ostrelle {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameLetter(char a, char b) { return Lower(a) == Lower(b); }

bool Begins(std::string_view name, std::string_view text) {
  return text.size() <= name.size() &&
         std::equal(text.begin(), text.end(), name.begin(), SameLetter);
}

// Abbreviations shorter than this begin too many names to say which.
constexpr size_t kShortestAbbreviation = 3;

size_t MostEditsSuggested(std::string_view typed) { return typed.size() <= 5 ? 1 : 2; }

}  // namespace

size_t EditsBetween(std::string_view a, std::string_view b) {
  // Row i holds the edits between a's first i letters and b's first j, for
  // each j; a swap looks two rows back.
  std::vector<size_t> before_last(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t changed = SameLetter(a[i - 1], b[j - 1]) ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
      if (i > 1 && j > 1 && SameLetter(a[i - 1], b[j - 2]) && SameLetter(a[i - 2], b[j - 1])) {
        // For "coutn" and "count" the final swap costs before_last[3] + 1 = 1, where two changed
        // letters would cost 2.
        row[j] = std::min(row[j], before_last[j - 2] + 1);
      }
    }
    // row is left with the oldest buffer, whose stale counts the next pass overwrites.
    before_last.swap(last);
    last.swap(row);
  }
  return last[b.size()];
}

std::vector<std::string_view> NearestNames(std::string_view typed,
                                           const std::vector<std::string_view>& names) {
  std::vector<std::string_view> nearest;
  if (typed.empty()) return nearest;
  // Starting at the limit drops farther names, which are neither below nor equal to it.
  size_t fewest = MostEditsSuggested(typed);
  for (const std::string_view name : names) {
    size_t edits = EditsBetween(typed, name);
    if (typed.size() >= kShortestAbbreviation && Begins(name, typed)) {
      // "cou" is 2 edits from "count", over its limit of 1, so it is lowered to 1; an exact match
      // stays at 0.
      edits = std::min<size_t>(edits, 1);
    }
    if (edits < fewest) {
      fewest = edits;
      nearest.clear();
    }
    if (edits == fewest) nearest.push_back(name);
  }
  return nearest;
}

std::string DidYouMean(const std::vector<std::string_view>& names) {
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    text += i == 0 ? "; did you mean '" : i + 1 == names.size() ? " or '" : ", '";
    text += std::string(names[i]) + "'";
  }
  return names.empty() ? text : text + "?";
}

}  // namespace ostrelle
