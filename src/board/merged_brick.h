#pragma once
// The merge mode's brick of the next piece: it knows the highest number a piece brick gets and
// turns with the piece so that its number stays upright.
#include "board/numbered_brick.h"
#include "engine/sprite.h"

class MergedBrick : public NumberedBrick {
 public:
  eng::Sprite xBrick;  // template art; no logic reads it
  int maxNumber = 7;

  bool IsMaxNumber() const { return number == maxNumber; }
  // Local turn to `angle` degrees in 0.15 s.
  void DoRotate(float angle, Completion completion = {});
  void UpdateColors(const ThemePreset& theme) override;
};
