#pragma once
// The pure side of the make-ten board: the five figure shapes, the numbers a figure is dealt
// (no row or column of a figure reaches the target), the line sums and which line merges.
#include <optional>
#include <vector>

#include "board/figures.h"
#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"

namespace Make10Rules {

constexpr int kShapeCount = 5;

// Shape 0..4: a single brick, a bar of two, a bar of three, an L of three, a square of four.
const FigureShape& Shape(int index);
bool IsShape(int index);

// The numbers of a figure's bricks in build order (bottom row first, left to right). Saved
// numbers are taken first; the rest are drawn from minValue up to a bound that leaves one for
// every later place of the brick's row and column, so no row or column of a figure sums to
// more than maxNumber - 1.
std::vector<int> DealNumbers(const FigureShape& shape, const std::vector<int>& saved, int minValue, int maxValue,
                             int maxNumber, RandomSource& random);

// Sums of the numbers present in each column (index x) and each row (index y); 0 is empty.
std::vector<int> ColumnSums(const Grid<int>& numbers);
std::vector<int> RowSums(const Grid<int>& numbers);
inline bool IsOverLimit(int sum, int maxNumber) { return sum > maxNumber; }

// 0, 1 or 2: how many of the lines through `cell` sum to maxNumber; their cells are appended.
int GetBrickLines(const Grid<int>& numbers, Vector2Int cell, int maxNumber, std::vector<Vector2Int>& cells);

struct MergeChoice {
  Vector2Int target;
  std::vector<Vector2Int> cells;  // the others that walk into the target, each once
};
// Of the candidates in order, the one through which most lines make the target (the first on
// ties); nothing when no line does.
std::optional<MergeChoice> ChooseMerge(const Grid<int>& numbers, const std::vector<Vector2Int>& candidates,
                                       int maxNumber);
// The same over every occupied cell, x outer, y inner.
std::optional<MergeChoice> ChooseBoardMerge(const Grid<int>& numbers, int maxNumber);

// Whether the offsets fit anywhere on the free cells (0) of the board.
bool FitsAnywhere(const Grid<int>& numbers, const std::vector<Vector2Int>& offsets);

}  // namespace Make10Rules
