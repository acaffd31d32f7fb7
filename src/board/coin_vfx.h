#pragma once
// The coin burst a merge that pays a coin shows where it paid it, a little wider than a cell.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

class CoinVfx {
 public:
  static constexpr float kLifetime = 1.5f;
  static inline const std::string kPath = "CoinVFX";

  // Registers the game's coin burst under kPath, unless a template of that path is registered.
  static void Register();
  // The burst at a world point under parent, sized to cellSize; null when it could not spawn.
  static eng::GameObject* SpawnAt(eng::Transform* parent, eng::Vector3 worldPosition, eng::Vector2 cellSize);
};
