#pragma once
// The path-merge rules that need no scene: numbers of new bricks, colour indexes, the walk of a
// moved brick and the group that merges into a cell. The controller reads its bricks into a grid
// of numbers (0 = empty) and animates what these return.
#include <functional>
#include <optional>
#include <vector>

#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"

class PathMergeRules {
 public:
  using Neighbours = std::function<std::vector<Vector2Int>(Vector2Int)>;

  // One absorbed brick of a merge: where it stands and the cells it walks, the target last.
  struct Walk {
    Vector2Int from;
    std::vector<Vector2Int> path;
  };
  struct MergeGroup {
    Vector2Int target;
    int number = 0;
    std::vector<Vector2Int> area;  // the target first, then the rest in the order found
    std::vector<Walk> walks;       // every cell of the area but the target, in area order
  };

  // 1, 2, 4 or 8, each with chance one quarter.
  static int GetRandomNumber(RandomSource& random);
  // The base-two logarithm of the number, halves to even; numbers below 1 give 0.
  static int GetColorIndex(int number);

  // The cells a brick walks from `from` to the empty cell `to` through empty cells, both
  // included; fewer than two cells when there is no way.
  static std::vector<Vector2Int> GetMovePath(const Grid<int>& numbers, Vector2Int from, Vector2Int to,
                                             const Neighbours& neighbours);
  // The group of the target's number connected to it, when it holds at least `bricksToMerge`
  // cells; the walks go through bricks of that number only.
  static std::optional<MergeGroup> FindMergeGroup(const Grid<int>& numbers, Vector2Int target,
                                                  const Neighbours& neighbours, int bricksToMerge);

  // Empty cells, x outer, y inner.
  static std::vector<Vector2Int> EmptyCells(const Grid<int>& numbers);
  static bool IsFull(const Grid<int>& numbers) { return EmptyCells(numbers).empty(); }
};
