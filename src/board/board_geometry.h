#pragma once
// Where cells are: neighbours, cell to anchored position and back. Pure arithmetic
// on the board's size, so the square and hexagonal boards and the tests share it.
#include <functional>
#include <vector>

#include "board/vector2_int.h"
#include "engine/math.h"

class BoardGeometry {
 public:
  BoardGeometry() = default;
  explicit BoardGeometry(Vector2Int count, bool hex = false) : bricksCount(count), hexagonal(hex) {}

  // Columns (x) and rows (y).
  Vector2Int bricksCount{0, 0};
  // Odd columns stand half a cell higher and every cell has six neighbours.
  bool hexagonal = false;

  bool Contains(Vector2Int c) const {
    return c.x >= 0 && c.y >= 0 && c.x < bricksCount.x && c.y < bricksCount.y;
  }

  // In-grid neighbours: up, down, left, right; on the hexagonal board then the two
  // diagonal ones of the neighbouring columns (upper for odd x, lower for even x).
  std::vector<Vector2Int> GetAdjacentCoords(Vector2Int c) const;
  // GetAdjacentCoords followed by the in-grid diagonals (x-1,y+1), (x+1,y+1),
  // (x-1,y-1), (x+1,y-1). On the hexagonal board two of them repeat a neighbour;
  // the clears that use the list simply find those cells empty the second time.
  std::vector<Vector2Int> GetAdjacentAreaCoords(Vector2Int c) const;

  // Local units per cell of a board rectangle of the given size (rows counted whole,
  // also on the hexagonal board, whose positions make their own half-row room).
  eng::Vector2 GetBrickSize(eng::Vector2 boardSize) const;
  // Anchored position of a brick whose anchors sit at the board's lower-left corner.
  eng::Vector2 GetBrickPosition(eng::Vector2 cell, eng::Vector2 boardSize, eng::Vector2 pivot) const;

  // World size of one cell from the board's world corners.
  eng::Vector2 GetWorldBrickSize(eng::Vector2 lowerLeft, eng::Vector2 upperRight) const;
  // The cell under a world position; halves round to the even cell.
  static Vector2Int BrickPositionToCoords(eng::Vector2 position, eng::Vector2 pivot, eng::Vector2 lowerLeft,
                                          eng::Vector2 worldBrickSize);
  // Landing cells of a dragged group, in list order. False as soon as one brick lands
  // outside the grid or on an occupied cell (the cells found before it stay filled in).
  bool TryGetCoords(const std::vector<eng::Vector2>& worldPositions, eng::Vector2 firstPivot,
                    eng::Vector2 lowerLeft, eng::Vector2 worldBrickSize,
                    const std::function<bool(Vector2Int)>& isOccupied, std::vector<Vector2Int>& coords) const;
};
