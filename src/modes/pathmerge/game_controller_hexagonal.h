#pragma once
// The path-merge board on hexagonal cells: six neighbours per cell, odd columns standing half a
// cell higher than even ones, and the hexagonal explosion for the booster.
#include "modes/pathmerge/game_controller.h"

class GameControllerHexagonal : public GameController {
 public:
  // Flat-topped hexagons stacked in columns: a cell is this much taller than wide.
  static constexpr float kCellAspect = 1.1547005f;  // 2 / sqrt(3)
  // A hexagon is drawn 4/3 of a column wide, so neighbouring columns interlock.
  static constexpr float kHexWidthPerColumn = 4.f / 3.f;

  // Up, down, left, right, then (x-1, y+1), (x+1, y+1) for an odd x or (x-1, y-1), (x+1, y-1)
  // for an even x; only cells inside the grid.
  std::vector<Vector2Int> GetAdjacentCoords(Vector2Int c) const override;
  // Odd columns raised half a cell; rows share the board's height plus that half cell.
  eng::Vector2 GetBrickPosition(eng::Vector2 cell) const override;
  eng::Vector2 GetCellSize() const override;

  void Awake() override;

 protected:
  eng::Vector2 FitField(eng::Vector2 room) const override;
  float FieldOverhang() const override { return (kHexWidthPerColumn - 1.f) * 0.5f; }
};
