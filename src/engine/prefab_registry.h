#pragma once
// Object templates loaded "by resource path" ("CommonUI", "DestroyVFX", "StarVFX_3"): the game
// registers a builder per path at start-up and instantiates it by name later.
#include <string>
#include <string_view>

#include "engine/object.h"

namespace eng {

class PrefabRegistry {
 public:
  static void Register(const std::string& path, Prefab prefab);
  // Null (with a log line) when nothing is registered under that path.
  static const Prefab* Find(std::string_view path);
  static bool Has(std::string_view path);
  // Builds a copy under `parent`; null with a log line when the path is unknown.
  static GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
  static void Clear();
};

}  // namespace eng
