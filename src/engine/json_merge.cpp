/*
 * Parses both texts into order-keeping trees and copies over whole members; an object present in
 * both is not merged inside.
 */
#include "engine/json_merge.h"

#include <nlohmann/json.hpp>

namespace eng {

std::string KeepUnknownKeys(std::string_view written, std::string_view original) {
  using J = nlohmann::ordered_json;
  J out = J::parse(written, nullptr, false);
  const J in = J::parse(original, nullptr, false);
  if (!out.is_object() || !in.is_object()) return std::string(written);
  bool added = false;
  for (auto it = in.begin(); it != in.end(); ++it)
    if (!out.contains(it.key())) {
      out[it.key()] = it.value();
      added = true;
    }
  // With nothing added, the caller's own spacing survives.
  return added ? out.dump() : std::string(written);
}

}  // namespace eng
