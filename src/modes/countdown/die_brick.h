#pragma once
// A die of the countdown board: a tile in the theme's colour for its face with the face's pips
// (seven for the highest plain face), or, above it, the star emblem and the number.
#include <array>

#include "board/numbered_brick.h"
#include "engine/image.h"

class DieBrick : public NumberedBrick {
 public:
  // The 3 x 3 pip places, row by row from the top left.
  std::array<eng::Ref<eng::Image>, 9> pips;

  void UpdateColors(const ThemePreset& theme) override;

  // Which of the nine places a face shows (none above the highest plain face).
  static std::array<bool, 9> PipsOf(int face);

  // The die's object template: tile, pips, number, star emblem, fixed mark and the clips.
  static eng::Prefab Template();
};
