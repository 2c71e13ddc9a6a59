#include "cli/shaping/spelled_table.h"

#include <algorithm>
#include <string>

namespace ostrelle {

SpelledTable::SpelledTable(const NameTable& table, const NameSpelling& spelling)
    : ids_(static_cast<size_t>(table.capacity())) {
  // The slots of one name share its text, so each run of them is spelled
  // once.
  const char* last_spelled = nullptr;
  for (int32_t slot = 1; slot <= table.capacity(); ++slot) {
    const ostrelle::SlotText text = table.SlotText(slot);
    if (text.data() != last_spelled) {
      last_spelled = text.data();
      const std::string spelled = SpelledName(text, spelling);
      longest_ = std::max(longest_, spelled.size());
      spellings_.Add(spelled);
    }
    ids_[static_cast<size_t>(slot - 1)] = static_cast<uint32_t>(spellings_.size() - 1);
  }
}

}  // namespace ostrelle
