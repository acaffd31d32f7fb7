#pragma once
// The rules of the falling powers-of-two board that need no scene: the numbers that fall, the
// opening row, where a tap sends the falling brick, the group a landed brick gathers and what
// it multiplies by, the bricks that fall after a merge, and the end of the game. The controller
// reads its bricks into a grid of numbers (0 = empty) and animates what these return.
#include <functional>
#include <optional>
#include <vector>

#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"

class Bricks2048Rules {
 public:
  using Neighbours = std::function<std::vector<Vector2Int>(Vector2Int)>;

  // One brick of a group sliding into the target: where it stands and the cells it passes,
  // the target last.
  struct Walk {
    Vector2Int from;
    std::vector<Vector2Int> path;
  };
  struct Group {
    Vector2Int target;
    int number = 0;
    std::vector<Vector2Int> area;  // the target first, then the rest in the order found
    std::vector<Walk> walks;       // every cell of the area but the target, in area order
  };
  struct Fall {
    Vector2Int from;
    Vector2Int to;
  };

  // 2, 4, 8 or 16, each with chance one quarter.
  static int GetRandomNumber(RandomSource& random);
  // log2(number) - 1, halves to even; never below 0, so a number that is no power of two
  // still gets a colour.
  static int GetColorIndex(int number);
  // The power of two closest to k (at least 1); midway between two (3, 6, 12, ...) the higher,
  // so a bigger group never pays less than a smaller one.
  static int ClosestPowerOfTwo(int k);

  // The bottom row of a new game, by column: each of 2, 4, ..., 2^width once, in random order.
  static std::vector<int> OpeningRow(int width, RandomSource& random);

  // The falling brick's cell at the top of the middle column.
  static Vector2Int SpawnCell(Vector2Int size) { return {size.x / 2, size.y - 1}; }
  // A taken spawn cell after a landing has settled ends the game.
  static bool IsGameOver(const Grid<int>& numbers);

  // Where a tap on `column` sends the brick at `brick`: that column when every cell of the row
  // on the way is free, else the brick's own column.
  static int TapTarget(const Grid<int>& numbers, Vector2Int brick, int column);
  // Whether the falling brick may step into `cell`.
  static bool CanEnter(const Grid<int>& numbers, Vector2Int cell) {
    return numbers.Contains(cell) && numbers[cell] == 0;
  }

  // The bricks of the target's number joined to it, when there are at least two; the walks go
  // through bricks of that number only.
  static std::optional<Group> FindGroup(const Grid<int>& numbers, Vector2Int target, const Neighbours& neighbours);
  // What the target of a group of `areaSize` bricks of `number` becomes.
  static int MergedNumber(int number, int areaSize) { return number * ClosestPowerOfTwo(areaSize); }

  // Every brick with a free cell under it drops to the lowest free cell it reaches without
  // passing a brick; column by column, bottom first.
  static std::vector<Fall> Gravity(const Grid<int>& numbers);
};
