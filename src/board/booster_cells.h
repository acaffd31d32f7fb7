#pragma once
// Which cells the board clears visit, in their order. The animated clears destroy the
// bricks of these cells together; the completion belongs to the last visited cell only.
#include <functional>
#include <vector>

#include "board/grid.h"
#include "board/vector2_int.h"

// The preset's last-chance kinds.
enum class LastChanceType { Numbers = 0, CrossLines = 1, LinesHorizontal = 2, LinesVertical = 3, Explosion = 4 };

// What a clear did to the grid.
struct BoardClear {
  std::vector<Vector2Int> visited;    // every cell visited, in order
  std::vector<Vector2Int> destroyed;  // the visited cells that held a brick, in the same order
  // True when the last visited cell held a brick: the completion then waits for that brick's
  // destroy animation; otherwise (also when nothing was visited) it runs at once.
  bool completionWaitsForDestroy = false;
};

class BoosterCells {
 public:
  using Occupied = std::function<bool(Vector2Int)>;
  using NumberAt = std::function<int(Vector2Int)>;

  static std::vector<Vector2Int> ClearBrick(Vector2Int size, Vector2Int cell);
  // Cells whose brick's number equals value (or is at most maxValue): x outer, y inner.
  static std::vector<Vector2Int> ClearNumber(Vector2Int size, int value, const Occupied& occupied,
                                             const NumberAt& number);
  static std::vector<Vector2Int> ClearNumbers(Vector2Int size, int maxValue, const Occupied& occupied,
                                              const NumberAt& number);
  // Row H/2 left to right, then column W/2 bottom to top (its middle comes twice).
  static std::vector<Vector2Int> ClearCrossLines(Vector2Int size);
  // For x from 0: rows coordY .. coordY + linesCount - 1. Rows outside the grid are left out.
  static std::vector<Vector2Int> ClearHorizontalLines(Vector2Int size, int coordY, int linesCount);
  // For each column coordX .. coordX + linesCount - 1: y from 0. Columns outside are left out.
  static std::vector<Vector2Int> ClearVerticalLines(Vector2Int size, int coordX, int linesCount);
  // The cells a last chance of that kind clears; Explosion gives only the centre, whose
  // surrounding cells the board's explosion adds itself.
  static std::vector<Vector2Int> LastChance(Vector2Int size, LastChanceType type, int maxNumber, int linesCount,
                                            const Occupied& occupied, const NumberAt& number);

  // Empties the visited cells that hold a brick (to `empty`), in order; cells outside the
  // grid are passed over.
  template <class T, class IsBrick>
  static BoardClear Execute(Grid<T>& grid, const std::vector<Vector2Int>& cells, IsBrick&& isBrick,
                            const T& empty = T{}) {
    BoardClear clear;
    clear.visited = cells;
    for (const Vector2Int& c : cells) {
      if (!grid.Contains(c) || !isBrick(grid[c])) {
        clear.completionWaitsForDestroy = false;
        continue;
      }
      grid[c] = empty;
      clear.destroyed.push_back(c);
      clear.completionWaitsForDestroy = true;
    }
    return clear;
  }
};
