#pragma once
// The object template of the tap-to-merge board, registered by resource path so that its game
// presets can name it: the controller with its grid (clipped, so new bricks fall in from the
// board's top edge), the goal pills below it and its sounds, stretched over the board area.
#include <string>

#include "engine/object.h"

class Get11Prefabs {
 public:
  static inline const std::string kPath = "Boards/GameController_Get11";

  static eng::Prefab Board();
};

void RegisterGet11Prefabs();
