#pragma once
// The board operations behind the boosters, the last chance and the continue. Each clear
// empties its cells at once (the caller may check or save the board as soon as it returns)
// and starts the destroy animations of their bricks together. A clear hands its completion to
// the last cell it visits only, so the completion runs exactly once: when that brick is gone,
// or at once when that cell was empty or nothing was visited. Lines outside the grid are left
// out, so a clear asking for more lines than the board has clears the lines that exist.
// Each clear returns how many bricks it destroyed.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "board/booster_cells.h"
#include "board/grid.h"
#include "board/numbered_brick.h"
#include "board/vector2_int.h"

class FigureController;
class GameState;
class NextBrickController;

using BrickGrid = Grid<eng::Ref<NumberedBrick>>;
using Completion = std::function<void()>;

class BoostersHelper {
 public:
  // An empty cell only calls the completion; otherwise the cell is emptied and the brick plays
  // its destroy animation, whose end calls the completion.
  static void DestroyBrick(BrickGrid& grid, Vector2Int cell, Completion completion = {});
  // DestroyBrick on every cell in order, the completion with the last one only.
  static int DestroyCells(BrickGrid& grid, const std::vector<Vector2Int>& cells, Completion completion);
  static bool IsBrick(const BrickGrid& grid, Vector2Int cell);
  static BoosterCells::Occupied Occupied(const BrickGrid& grid);
  static BoosterCells::NumberAt NumberAt(const BrickGrid& grid);
  // The completion, callable any number of times, running only the first time.
  static Completion Once(Completion completion);
};

class ClearBrick {
 public:
  static int Execute(BrickGrid& grid, Vector2Int cell, Completion completion = {});
};

// Every brick showing `value`, column by column.
class ClearNumber {
 public:
  static int Execute(BrickGrid& grid, int value, Completion completion = {});
};

// Every brick whose number is at most `maxValue`, column by column, bottom to top.
class ClearNumbers {
 public:
  static int Execute(BrickGrid& grid, int maxValue, Completion completion = {});
};

// Row H/2, then column W/2 (the completion goes with its top cell).
class ClearCrossLines {
 public:
  static int Execute(BrickGrid& grid, Completion completion = {});
};

class ClearHorizontalLines {
 public:
  static int Execute(BrickGrid& grid, int coordY, int linesCount, Completion completion = {});
};

class ClearVerticalLines {
 public:
  static int Execute(BrickGrid& grid, int coordX, int linesCount, Completion completion = {});
};

class Explosion {
 public:
  static int Execute(BrickGrid& grid, const std::vector<Vector2Int>& cells, Completion completion = {});
};

// Destroys the piece's bricks, empties its list and puts it back home.
class RemoveFigure {
 public:
  static void Execute(FigureController* figure);
};

class RemoveFigureMerged {
 public:
  static void Execute(NextBrickController* holder);
};

class UndoBooster {
 public:
  // Destroys the object of every occupied cell, column by column; the cells are empty from now on.
  template <class T>
  static void ClearGame(Grid<eng::Ref<T>>& grid) {
    for (int x = 0; x < grid.width; ++x)
      for (int y = 0; y < grid.height; ++y) {
        eng::Ref<T>& cell = grid[{x, y}];
        if (T* brick = cell.get()) eng::Object::Destroy(brick->gameObject());
        cell.reset();
      }
  }
  // Pops the last snapshot (false when there is none), calls the completion in any case, then
  // stores the current game's state and the progress record.
  static bool Execute(GameState& gameState, Completion completion);
};

// The rings board's variants, on a grid of ring cells (anything with Clear(), which empties the
// cell at once and fades its rings by itself). Each returns whether a cell held rings (a cell
// that cannot tell whether it is empty counts as holding some), and calls its completion once,
// right after the cells were cleared.
namespace rings_detail {
template <class P>
auto* Ptr(P& p) {
  if constexpr (std::is_pointer_v<P>)
    return p;
  else
    return p.get();
}

template <class TGrid>
bool ClearCells(TGrid& rings, const std::vector<Vector2Int>& cells, Completion& completion) {
  bool cleared = false;
  for (const Vector2Int& c : cells) {
    if (!rings.Contains(c)) continue;
    auto* cell = Ptr(rings[c]);
    if (!cell) continue;
    if constexpr (requires { cell->IsEmpty(); })
      if (cell->IsEmpty()) continue;
    cell->Clear();
    cleared = true;
  }
  if (completion) completion();
  return cleared;
}

inline std::vector<Vector2Int> Row(Vector2Int size, int y) { return BoosterCells::ClearHorizontalLines(size, y, 1); }
inline std::vector<Vector2Int> Column(Vector2Int size, int x) { return BoosterCells::ClearVerticalLines(size, x, 1); }
}  // namespace rings_detail

class ClearRing {
 public:
  template <class TGrid>
  static bool Execute(TGrid& rings, Vector2Int cell, Completion completion = {}) {
    return rings_detail::ClearCells(rings, {cell}, completion);
  }
};

class ClearHorizontalLinesRings {
 public:
  template <class TGrid>
  static bool Execute(TGrid& rings, int coordY, Completion completion = {}) {
    return rings_detail::ClearCells(rings, rings_detail::Row(rings.Size(), coordY), completion);
  }
};

class ClearVerticalLinesRings {
 public:
  template <class TGrid>
  static bool Execute(TGrid& rings, int coordX, Completion completion = {}) {
    return rings_detail::ClearCells(rings, rings_detail::Column(rings.Size(), coordX), completion);
  }
};

// Row 1, then column 1.
class ClearCrossLinesRings {
 public:
  template <class TGrid>
  static bool Execute(TGrid& rings, Completion completion = {}) {
    std::vector<Vector2Int> cells = rings_detail::Row(rings.Size(), 1);
    const std::vector<Vector2Int> column = rings_detail::Column(rings.Size(), 1);
    cells.insert(cells.end(), column.begin(), column.end());
    return rings_detail::ClearCells(rings, cells, completion);
  }
};

// The cell (1, 1), wherever the tap was.
class ExplosionRings {
 public:
  template <class TGrid>
  static bool Execute(TGrid& rings, Completion completion = {}) {
    return rings_detail::ClearCells(rings, {Vector2Int{1, 1}}, completion);
  }
};

// The next ring piece is cleared (it destroys itself).
class RemoveFigureRings {
 public:
  template <class TPiece>
  static bool Execute(TPiece* nextRing, Completion completion = {}) {
    const bool removed = nextRing != nullptr;
    if (nextRing) nextRing->Clear();
    if (completion) completion();
    return removed;
  }
};
