#pragma once
// The object template of the countdown board, registered by resource path so that a game preset
// can name it: the controller with its field of tap columns, the landing lane, spots and danger
// warning, the tutorial hint, the preview beside the field, the goal panels and its sounds,
// stretched over the parent it is made under. The board fits itself into that room for
// whatever bricksCount it has when it starts.
#include <string>

#include "engine/object.h"

class CountdownPrefabs {
 public:
  static inline const std::string kPath = "Boards/GameController_CountDown";
  static eng::Prefab Board();
};

void RegisterCountdownPrefabs();
