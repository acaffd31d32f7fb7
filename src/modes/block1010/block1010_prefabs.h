#pragma once
// The object template of the 1010 board, registered by resource path so that its game presets
// can name it: the controller with its grid, three figure slots below it, the goal pills of the
// play types (with the journey's stone goal) and its sounds, stretched over the board area it
// is made under. The board fits itself into that room for whatever bricksCount it has when it
// starts.
#include <string>

#include "engine/object.h"

class Block1010Prefabs {
 public:
  static inline const std::string kPath = "Boards/GameController1010";
  static constexpr int kSlotCount = 3;

  static eng::Prefab Board();
  static eng::Prefab Brick();
};

void RegisterBlock1010Prefabs();
