#pragma once
// Changes one member of a saved JSON object and keeps everything else it holds, fields the
// caller's record type does not know included (a board mode's own fields, a newer version's).
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class JsonPatch {
 public:
  // `objectText` with member `key` set to the string `value` (added at the end when absent);
  // nothing when the text is not a JSON object.
  static std::optional<std::string> SetString(std::string_view objectText, std::string_view key, std::string_view value);
};

}  // namespace eng
