#pragma once
// The object template of the falling powers-of-two board, registered by resource path so that a
// game preset can name it: the controller with its board background, the column strips that
// take the touches, the preview above the spawn column, the arrow keys and the board's sounds,
// stretched over the parent it is made under. The board fits itself into that room for
// whatever bricksCount it has when it starts.
#include <string>

#include "engine/object.h"

class Bricks2048Prefabs {
 public:
  static inline const std::string kPath = "Boards/GameController_2048Bricks";

  static eng::Prefab Board();
  // A numbered brick, one cell in size, and one column strip.
  static eng::Prefab NumberedBrick();
  static eng::Prefab Column();
};

// Registers the board template and, when the game has none, the coin effect "CoinVFX".
void RegisterBricks2048Prefabs();
