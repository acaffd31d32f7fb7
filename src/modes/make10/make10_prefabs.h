#pragma once
// The object template of the make-ten board, registered by resource path so that a game preset
// can name it: the controller with its grid, the sums above and beside it, three figure slots
// below it and its sounds, stretched over the parent it is made under. The board fits itself
// into that room for whatever bricksCount it has when it starts.
#include <string>

#include "engine/object.h"

class Make10Prefabs {
 public:
  static inline const std::string kPath = "Boards/GameController_Make10";
  static constexpr int kSlotCount = 3;

  static eng::Prefab Board();
  static eng::Prefab NumberCounter();
};

// Registers the board template and, when the game has none, the coin effect "CoinVFX".
void RegisterMake10Prefabs();
