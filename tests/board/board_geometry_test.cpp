/*
 * Compares the geometry's answers with hand-computed cells and positions. A geometry given a size
 * alone is square, and a second argument of true makes it hexagonal. Neighbour lists are compared
 * as whole vectors, so their order is checked along with their content. The later tests go from
 * positions back to cells, first one point at a time, then for a whole piece against a callback
 * that tells which cells are taken.
 */
#include "board/board_geometry.h"

#include <gtest/gtest.h>

#include "support/board_text.h"

namespace {

using Cells = std::vector<Vector2Int>;

TEST(BoardGeometry, SquareNeighboursAreUpDownLeftRightInsideTheGrid) {
  const BoardGeometry g({5, 4});
  struct Case {
    Vector2Int cell;
    Cells adjacent;
  } cases[] = {
      {{0, 0}, {{0, 1}, {1, 0}}},
      {{4, 3}, {{4, 2}, {3, 3}}},
      {{2, 0}, {{2, 1}, {1, 0}, {3, 0}}},
      {{2, 2}, {{2, 3}, {2, 1}, {1, 2}, {3, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(g.GetAdjacentCoords(c.cell), c.adjacent) << c.cell;
}

TEST(BoardGeometry, AreaCoordsAddTheDiagonalsAfterTheNeighbours) {
  const BoardGeometry g({5, 5});
  EXPECT_EQ(g.GetAdjacentAreaCoords({0, 0}), (Cells{{0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(g.GetAdjacentAreaCoords({2, 2}),
            (Cells{{2, 3}, {2, 1}, {1, 2}, {3, 2}, {1, 3}, {3, 3}, {1, 1}, {3, 1}}));
}

// Column 3 sits half a row up, so from (3,3) its side neighbours are rows 3 and 4; from the even
// column 2 they are rows 3 and 2. At (1,4) the upper side cells would be row 5, off the grid, and
// are left out.
TEST(BoardGeometry, HexagonalNeighboursRaiseOddColumns) {
  const BoardGeometry g({5, 5}, true);
  EXPECT_EQ(g.GetAdjacentCoords({2, 3}), (Cells{{2, 4}, {2, 2}, {1, 3}, {3, 3}, {1, 2}, {3, 2}}));
  EXPECT_EQ(g.GetAdjacentCoords({3, 3}), (Cells{{3, 4}, {3, 2}, {2, 3}, {4, 3}, {2, 4}, {4, 4}}));
  EXPECT_EQ(g.GetAdjacentCoords({0, 0}), (Cells{{0, 1}, {1, 0}}));
  EXPECT_EQ(g.GetAdjacentCoords({1, 4}), (Cells{{1, 3}, {0, 4}, {2, 4}}));
}

TEST(BoardGeometry, BrickPositionIsTheCellCornerPlusThePivot) {
  const BoardGeometry square({5, 4});
  EXPECT_EQ(square.GetBrickSize({500, 400}), eng::Vector2(100, 100));
  // The corner of cell (2,3) is (200, 300); half a brick of 100 adds 50 each way.
  EXPECT_EQ(square.GetBrickPosition({2, 3}, {500, 400}, {0.5f, 0.5f}), eng::Vector2(250, 350));
  const BoardGeometry hex({4, 4}, true);
  // rows take board height / 4.5; odd columns sit half a row higher
  EXPECT_EQ(hex.GetBrickPosition({0, 1}, {400, 450}, {0, 0}), eng::Vector2(0, 100));
  EXPECT_EQ(hex.GetBrickPosition({1, 1}, {400, 450}, {0, 0}), eng::Vector2(100, 150));
}

TEST(BoardGeometry, PositionToCoordsRoundsHalvesToTheEvenCell) {
  // The centre of cell 0 is -250 + 50 = -200, so a coordinate is (pos + 200) / 100 before
  // rounding: -139 gives 0.61 and cell 1, -161 gives 0.39 and cell 0.
  const eng::Vector2 size{100, 100}, pivot{0.5f, 0.5f}, lowerLeft{-250, -250};
  struct Case {
    eng::Vector2 pos;
    Vector2Int cell;
  } cases[] = {
      {{-200, -200}, {0, 0}},  // a cell centre
      {{-150, -200}, {0, 0}},  // halfway between 0 and 1
      {{-50, -200}, {2, 0}},   // halfway between 1 and 2
      {{150, 50}, {4, 2}},     // 3.5 -> 4, 2.5 -> 2
      {{-139, -161}, {1, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoardGeometry::BrickPositionToCoords(c.pos, pivot, lowerLeft, size), c.cell) << c.pos.x << "," << c.pos.y;
}

TEST(BoardGeometry, TryGetCoordsFailsWhenAnyBrickLandsOffOrOnABrick) {
  const BoardGeometry g({5, 5});
  const Grid<int> field = BoardFromRows({
      ". . . . .",
      ". . . . .",
      ". . 3 . .",
      ". . . . .",
      ". . . . .",
  });
  auto occupied = [&](Vector2Int c) { return field[c] != 0; };
  const eng::Vector2 size{1, 1}, pivot{0.5f, 0.5f}, lowerLeft{0, 0};
  std::vector<Vector2Int> cells;
  // a pair side by side over (1,2) and (2,2): the second is taken
  EXPECT_FALSE(g.TryGetCoords({{1.5f, 2.5f}, {2.5f, 2.5f}}, pivot, lowerLeft, size, occupied, cells));
  // A failed call still leaves the cells it found before the failing brick.
  EXPECT_EQ(cells[0], Vector2Int(1, 2));
  // slightly off centre still lands on (0,3) and (1,3)
  EXPECT_TRUE(g.TryGetCoords({{0.6f, 3.4f}, {1.7f, 3.45f}}, pivot, lowerLeft, size, occupied, cells));
  // Whole-list equality shows that (1,2) from the failed call is gone.
  EXPECT_EQ(cells, (Cells{{0, 3}, {1, 3}}));
  // the second brick hangs over the right edge
  EXPECT_FALSE(g.TryGetCoords({{4.5f, 0.5f}, {5.5f, 0.5f}}, pivot, lowerLeft, size, occupied, cells));
}

}  // namespace
