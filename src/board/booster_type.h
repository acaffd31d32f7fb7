/*
 * Names the booster kinds that presets carry and stock lookups take.
 */
#pragma once

enum class BoosterType {
  Undo = 0,
  ClearBrick = 1,
  ClearNumber = 2,
  Explosion = 3,
  RemoveFigure = 4,
  ClearHorizontalLine = 5,
  ClearVerticalLine = 6,
};
