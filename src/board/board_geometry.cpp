/*
 * Converts between grid cells and positions, and lists a cell's neighbours. Positions become cells
 * by removing the board's corner and the pivot, dividing by the cell size and rounding. A dragged
 * group is placed as a whole: its lower-left corner picks one cell and the bricks follow at their
 * offsets from it.
 */
#include "board/board_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// With the default rounding mode a tie goes to the even number: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }
}  // namespace

std::vector<Vector2Int> BoardGeometry::GetAdjacentCoords(Vector2Int c) const {
  std::vector<Vector2Int> result;
  result.reserve(6);
  auto add = [&](Vector2Int n) {
    if (Contains(n)) result.push_back(n);
  };
  add({c.x, c.y + 1});
  add({c.x, c.y - 1});
  add({c.x - 1, c.y});
  add({c.x + 1, c.y});
  if (hexagonal) {
    // The two directions mirror each other: (1,2) lists (0,3) and (2,3), and (2,3) lists (1,2) and
    // (3,2). Testing against 0 rather than 1 also counts negative odd columns, whose remainder is
    // -1.
    const int dy = (c.x % 2 != 0) ? 1 : -1;
    add({c.x - 1, c.y + dy});
    add({c.x + 1, c.y + dy});
  }
  return result;
}

std::vector<Vector2Int> BoardGeometry::GetAdjacentAreaCoords(Vector2Int c) const {
  std::vector<Vector2Int> result = GetAdjacentCoords(c);
  const Vector2Int diagonals[] = {{c.x - 1, c.y + 1}, {c.x + 1, c.y + 1}, {c.x - 1, c.y - 1}, {c.x + 1, c.y - 1}};
  for (Vector2Int d : diagonals)
    if (Contains(d)) result.push_back(d);
  return result;
}

eng::Vector2 BoardGeometry::GetBrickSize(eng::Vector2 boardSize) const {
  if (bricksCount.x <= 0 || bricksCount.y <= 0) return {0, 0};
  return {boardSize.x / bricksCount.x, boardSize.y / bricksCount.y};
}

eng::Vector2 BoardGeometry::GetBrickPosition(eng::Vector2 cell, eng::Vector2 boardSize, eng::Vector2 pivot) const {
  const eng::Vector2 size = GetBrickSize(boardSize);
  if (hexagonal) {
    // half a row of headroom for the raised odd columns
    const float h = bricksCount.y > 0 ? boardSize.y / (bricksCount.y + 0.5f) : 0.f;
    // The cell may be fractional, so the column is rounded before its parity is taken.
    const bool odd = RoundHalfEven(cell.x) % 2 != 0;
    // With 4 rows and a height of 450, h is 100; row 3 of an odd column starts at 350 and ends
    // exactly at the top edge.
    return {cell.x * size.x + size.x * pivot.x, h * (odd ? cell.y + 0.5f : cell.y) + h * pivot.y};
  }
  return {cell.x * size.x + size.x * pivot.x, cell.y * size.y + size.y * pivot.y};
}

eng::Vector2 BoardGeometry::GetWorldBrickSize(eng::Vector2 lowerLeft, eng::Vector2 upperRight) const {
  if (bricksCount.x <= 0 || bricksCount.y <= 0) return {0, 0};
  return {(upperRight.x - lowerLeft.x) / bricksCount.x, (upperRight.y - lowerLeft.y) / bricksCount.y};
}

Vector2Int BoardGeometry::BrickPositionToCoords(eng::Vector2 position, eng::Vector2 pivot, eng::Vector2 lowerLeft,
                                                eng::Vector2 worldBrickSize) {
  const float ww = worldBrickSize.x, wh = worldBrickSize.y;
  if (ww == 0.f || wh == 0.f) return {0, 0};
  // With the corner at 0, pivot 0.5 and cell width 2, a position of 5 gives (5 - 1) / 2, column 2.
  return {RoundHalfEven((position.x - lowerLeft.x - pivot.x * ww) / ww),
          RoundHalfEven((position.y - lowerLeft.y - pivot.y * wh) / wh)};
}

bool BoardGeometry::TryGetCoords(const std::vector<eng::Vector2>& worldPositions, eng::Vector2 firstPivot,
                                 eng::Vector2 lowerLeft, eng::Vector2 worldBrickSize,
                                 const std::function<bool(Vector2Int)>& isOccupied,
                                 std::vector<Vector2Int>& coords) const {
  // Sized before the checks, so there is one entry per position even when the result is false.
  coords.assign(worldPositions.size(), Vector2Int{});
  if (worldPositions.empty()) return true;
  if (worldBrickSize.x == 0.f || worldBrickSize.y == 0.f) return false;
  float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
  for (const eng::Vector2& p : worldPositions) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
  }
  // The smallest x and y may come from different bricks, as in an L shape, so this corner cell
  // need not hold a brick.
  const Vector2Int origin = BrickPositionToCoords({minX, minY}, firstPivot, lowerLeft, worldBrickSize);
  for (std::size_t i = 0; i < worldPositions.size(); ++i) {
    const eng::Vector2& p = worldPositions[i];
    const Vector2Int cell = origin + Vector2Int{RoundHalfEven((p.x - minX) / worldBrickSize.x),
                                                RoundHalfEven((p.y - minY) / worldBrickSize.y)};
    coords[i] = cell;
    // The cell is stored first, so the failing one stays in the list too. Contains runs before
    // isOccupied, which therefore never sees a cell outside the grid; without that callback every
    // cell counts as free.
    if (!Contains(cell) || (isOccupied && isOccupied(cell))) return false;
  }
  return true;
}
