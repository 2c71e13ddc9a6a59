// The names a mistyped one was most likely meant to be, for messages such as
// "unknown option '--coutn'; did you mean '--count'?".
//
// The rule: letters are compared without regard to case, and each letter
// put in, left out, changed, or swapped with its neighbour is one edit
// (optimal string alignment distance). A name a text of three or more
// letters begins counts as one edit away (an abbreviation). The names at the
// fewest edits are suggested when those are at most 1 for a text of up to
// five letters, at most 2 for a longer one: beyond that the suggestion is
// more often wrong than right.

#ifndef OSTRELLE_CLI_OPTIONS_DID_YOU_MEAN_H_
#define OSTRELLE_CLI_OPTIONS_DID_YOU_MEAN_H_

#include <string>
#include <string_view>
#include <vector>

namespace ostrelle {

// The edits between `a` and `b` by the rule above, case aside.
size_t EditsBetween(std::string_view a, std::string_view b);

// The names of `names` that `typed` was most likely meant to be, in their
// order there; none when no name is near enough.
std::vector<std::string_view> NearestNames(std::string_view typed,
                                           const std::vector<std::string_view>& names);

// "; did you mean 'a'?", "; did you mean 'a' or 'b'?"; empty for no names.
std::string DidYouMean(const std::vector<std::string_view>& names);

}  // namespace ostrelle

#endif  // OSTRELLE_CLI_OPTIONS_DID_YOU_MEAN_H_
