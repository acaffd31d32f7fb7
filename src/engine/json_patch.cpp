/*
 * Parses the object, assigns one member and prints it compactly, so member order survives but
 * spacing does not.
 */
#include "engine/json_patch.h"

#include <nlohmann/json.hpp>

namespace eng {

std::optional<std::string> JsonPatch::SetString(std::string_view objectText, std::string_view key, std::string_view value) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(objectText.begin(), objectText.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  j[std::string(key)] = std::string(value);
  // Invalid UTF-8 becomes U+FFFD; dump's default handler would throw.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace eng
