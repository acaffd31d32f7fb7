/*
 * Adapts the path-merge board to hexagons by replacing neighbours, positions and sizes, while the
 * base keeps the whole course of play. Half a row is added to the height throughout, to make room
 * for the raised odd columns.
 */
#include "modes/pathmerge/game_controller_hexagonal.h"

#include <algorithm>

#include "board/board_geometry.h"
#include "board/destroy_vfx.h"

void GameControllerHexagonal::Awake() {
  GameController::Awake();
  destroyVfx = DestroyVfx::kHexPath;
}

std::vector<Vector2Int> GameControllerHexagonal::GetAdjacentCoords(Vector2Int c) const {
  return BoardGeometry(field.Size(), true).GetAdjacentCoords(c);
}

eng::Vector2 GameControllerHexagonal::GetBrickPosition(eng::Vector2 cell) const {
  const eng::RectTransform* rt = fieldTransform.get();
  return rt ? BoardGeometry(bricksCount, true).GetBrickPosition(cell, rt->size(), brickTemplatePivot) : eng::Vector2{};
}

eng::Vector2 GameControllerHexagonal::GetCellSize() const {
  const eng::RectTransform* rt = fieldTransform.get();
  if (!rt || bricksCount.x <= 0 || bricksCount.y <= 0) return {};
  const eng::Vector2 size = rt->size();
  return {size.x / bricksCount.x, size.y / (bricksCount.y + 0.5f)};
}

eng::Vector2 GameControllerHexagonal::FitField(eng::Vector2 room) const {
  // The outer columns' hexagons reach a sixth of a column beyond the board on each side.
  const float columns = bricksCount.x + (kHexWidthPerColumn - 1.f);
  // For 6 x 7 cells in a room of 950 x 1264 the width allows 150 per column and the height about
  // 146, so the board becomes about 876 x 1264.
  const float rows = (bricksCount.y + 0.5f) * kCellAspect;
  const float cell = std::min(room.x / columns, room.y / rows);
  return {cell * bricksCount.x, cell * rows};
}
