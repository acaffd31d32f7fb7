/*
 * Works out which cells a board clear visits and leaves the board itself untouched. Each method
 * gets the board size, and the number-based ones also ask two callbacks whether a cell holds a
 * brick and which number it has. LastChance picks one of the other methods and computes where its
 * centred lines or centre cell lie. Cells outside the board are never listed, but the line clears
 * do list empty ones.
 */
#include "board/booster_cells.h"

namespace {
bool Inside(Vector2Int size, Vector2Int c) { return c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y; }

// occupied is asked before number, because an empty cell can report a number that accept would
// take: BoostersHelper::NumberAt gives 0 there, which would pass a ClearNumbers limit of 4.
std::vector<Vector2Int> Matching(Vector2Int size, const BoosterCells::Occupied& occupied,
                                 const std::function<bool(int)>& accept, const BoosterCells::NumberAt& number) {
  std::vector<Vector2Int> cells;
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      if (occupied({x, y}) && accept(number({x, y}))) cells.push_back({x, y});
  return cells;
}
}  // namespace

std::vector<Vector2Int> BoosterCells::ClearBrick(Vector2Int size, Vector2Int cell) {
  if (!Inside(size, cell)) return {};
  return {cell};
}

std::vector<Vector2Int> BoosterCells::ClearNumber(Vector2Int size, int value, const Occupied& occupied,
                                                  const NumberAt& number) {
  return Matching(size, occupied, [value](int n) { return n == value; }, number);
}

std::vector<Vector2Int> BoosterCells::ClearNumbers(Vector2Int size, int maxValue, const Occupied& occupied,
                                                   const NumberAt& number) {
  return Matching(size, occupied, [maxValue](int n) { return n <= maxValue; }, number);
}

std::vector<Vector2Int> BoosterCells::ClearCrossLines(Vector2Int size) {
  std::vector<Vector2Int> cells;
  // Without this check a size of (0, 5) would still list five cells of column 0, which does not
  // exist.
  if (size.x <= 0 || size.y <= 0) return cells;
  for (int x = 0; x < size.x; ++x) cells.push_back({x, size.y / 2});
  for (int y = 0; y < size.y; ++y) cells.push_back({size.x / 2, y});
  return cells;
}

// coordY may be negative: -1 with 3 lines leaves rows 0 and 1. A linesCount of 0 or less gives no
// cells.
std::vector<Vector2Int> BoosterCells::ClearHorizontalLines(Vector2Int size, int coordY, int linesCount) {
  std::vector<Vector2Int> cells;
  for (int x = 0; x < size.x; ++x)
    for (int y = coordY; y < coordY + linesCount; ++y)
      if (y >= 0 && y < size.y) cells.push_back({x, y});
  return cells;
}

std::vector<Vector2Int> BoosterCells::ClearVerticalLines(Vector2Int size, int coordX, int linesCount) {
  std::vector<Vector2Int> cells;
  for (int x = coordX; x < coordX + linesCount; ++x) {
    if (x < 0 || x >= size.x) continue;
    for (int y = 0; y < size.y; ++y) cells.push_back({x, y});
  }
  return cells;
}

std::vector<Vector2Int> BoosterCells::LastChance(Vector2Int size, LastChanceType type, int maxNumber, int linesCount,
                                                 const Occupied& occupied, const NumberAt& number) {
  switch (type) {
    case LastChanceType::Numbers: return ClearNumbers(size, maxNumber, occupied, number);
    case LastChanceType::CrossLines: return ClearCrossLines(size);
    // Integer division centres the band: 9 rows with 3 lines start at row 3, while 8 rows start at
    // (8 - 3) / 2 = 2 and cover rows 2 to 4, leaving the odd spare row on the high side.
    case LastChanceType::LinesHorizontal: return ClearHorizontalLines(size, (size.y - linesCount) / 2, linesCount);
    case LastChanceType::LinesVertical: return ClearVerticalLines(size, (size.x - linesCount) / 2, linesCount);
    case LastChanceType::Explosion: return ClearBrick(size, {size.x / 2, size.y / 2});
  }
  return {};
}
