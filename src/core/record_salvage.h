#pragma once
// Reading a damaged record text (cut short, a stray byte) member by member: every top-level
// member that still reads on its own is kept, the rest take the record's defaults.
#include <string>
#include <string_view>
#include <vector>

#include "engine/json_record.h"

namespace record_salvage {

// The raw "key":value texts of the top-level members, as far as they can be told apart.
std::vector<std::string> SplitMembers(std::string_view text);

}  // namespace record_salvage

// Returns how many members were kept; `out` holds them over the defaults.
template <class T>
int SalvageRecord(std::string_view text, T& out) {
  std::string kept;
  int count = 0;
  for (const std::string& member : record_salvage::SplitMembers(text)) {
    T probe{};
    if (!eng::Json::FromString("{" + member + "}", probe)) continue;
    if (count++) kept += ',';
    kept += member;
  }
  out = T{};
  if (count) eng::Json::FromString("{" + kept + "}", out);
  return count;
}
