/*
 * Pins down two breadth-first searches over an int grid: GetArea gathers the connected cells that
 * pass a predicate, and GetPath finds a shortest route through such cells. Both take their
 * neighbours from a callable, so one search serves square and hexagonal boards, and the callable's
 * order decides the order of an area and which of several equal paths wins. Board text is written
 * top row first while y counts upwards, so the last row is y 0.
 */
#include "board/wave_algorithm.h"

#include <gtest/gtest.h>

#include "board/board_geometry.h"
#include "support/board_text.h"

namespace {

using Cells = std::vector<Vector2Int>;

struct Square {
  BoardGeometry g;
  explicit Square(const Grid<int>& grid) : g(grid.Size()) {}
  Cells operator()(Vector2Int c) const { return g.GetAdjacentCoords(c); }
};

auto Equals(int n) {
  return [n](int v) { return v == n; };
}

TEST(WaveAlgorithm, AreaOfAFailingStartIsTheStartAlone) {
  const Grid<int> grid = BoardFromRows({
      ". 1 .",
      "1 2 1",
      ". 1 .",
  });
  // The centre holds 2, so it fails the predicate itself and is still returned.
  EXPECT_EQ(WaveAlgorithm::GetArea(grid, {1, 1}, Square(grid), Equals(3)), (Cells{{1, 1}}));
}

TEST(WaveAlgorithm, AreaIsOnlyTheStartsGroupInBreadthFirstOrder) {
  const Grid<int> grid = BoardFromRows({
      "2 2 . 2",
      "2 . . 2",
      "2 2 . .",
  });
  // from (0,1): up (0,2), down (0,0); then from (0,2) right (1,2); from (0,0) right (1,0)
  EXPECT_EQ(WaveAlgorithm::GetArea(grid, {0, 1}, Square(grid), Equals(2)),
            (Cells{{0, 1}, {0, 2}, {0, 0}, {1, 2}, {1, 0}}));
}

TEST(WaveAlgorithm, PathFromACellToItselfIsThatCell) {
  const Grid<int> grid(3, 3, 0);
  // No cell holds 5, so the start is returned without having to pass the predicate.
  EXPECT_EQ(WaveAlgorithm::GetPath(grid, {1, 1}, {1, 1}, Square(grid), Equals(5)), (Cells{{1, 1}}));
}

TEST(WaveAlgorithm, PathToAFailingCellIsEmptyEvenWhenAdjacent) {
  const Grid<int> grid = BoardFromRows({
      ". . .",
      "0 4 .",
  });
  EXPECT_TRUE(WaveAlgorithm::GetPath(grid, {0, 0}, {1, 0}, Square(grid), Equals(0)).empty());
}

TEST(WaveAlgorithm, PathTiesFollowTheNeighbourOrderUpFirst) {
  const Grid<int> grid(3, 3, 0);
  EXPECT_EQ(WaveAlgorithm::GetPath(grid, {0, 0}, {2, 2}, Square(grid), Equals(0)),
            (Cells{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
}

TEST(WaveAlgorithm, PathGoesAroundBlockedCellsAndFailsWhenWalledOff) {
  const Grid<int> grid = BoardFromRows({
      ". . .",
      "9 9 .",
      ". . .",
  });
  // The only gap in the wall is (2,1), which forces a walk of seven cells between ends two rows
  // apart.
  EXPECT_EQ(WaveAlgorithm::GetPath(grid, {0, 0}, {0, 2}, Square(grid), Equals(0)),
            (Cells{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}}));
  const Grid<int> walled = BoardFromRows({
      ". . .",
      "9 9 9",
      ". . .",
  });
  EXPECT_TRUE(WaveAlgorithm::GetPath(walled, {0, 0}, {0, 2}, Square(walled), Equals(0)).empty());
}

TEST(WaveAlgorithm, HexagonalNeighboursShortenTheWalk) {
  const Grid<int> grid(3, 3, 0);
  const BoardGeometry hex({3, 3}, true);
  auto nb = [&](Vector2Int c) { return hex.GetAdjacentCoords(c); };
  // odd column 1 touches (0,1) and (2,1) above it: (1,0) -> (2,1) in one step
  EXPECT_EQ(WaveAlgorithm::GetPath(grid, {1, 0}, {2, 1}, nb, Equals(0)), (Cells{{1, 0}, {2, 1}}));
}

}  // namespace
