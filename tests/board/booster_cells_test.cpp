/*
 * Checks the cell lists that the boosters build and what clearing them does to an integer board.
 * The list builders take the grid size, and some also take callbacks that read a cell, and they
 * return coordinates in the order they are visited. Execute then walks such a list over a field
 * and reports the cells visited, those destroyed and whether the completion waits. That order
 * matters, because the last cell visited settles the completion.
 */
#include "board/booster_cells.h"

#include <gtest/gtest.h>

#include "support/board_text.h"

namespace {

using Cells = std::vector<Vector2Int>;

BoardClear ClearAll(Grid<int>& field, const Cells& cells) {
  // A non-zero cell counts as occupied, and 0 is what a cleared cell is left holding.
  return BoosterCells::Execute(field, cells, [](int n) { return n != 0; }, 0);
}

TEST(BoosterCells, TwoHorizontalLinesVisitTenCellsAndEndOnTheUpperRight) {
  Grid<int> field(5, 4, 1);
  field[{4, 2}] = 0;
  const Cells cells = BoosterCells::ClearHorizontalLines(field.Size(), 1, 2);
  ASSERT_EQ(cells.size(), 10u);
  EXPECT_EQ(cells.front(), Vector2Int(0, 1));
  EXPECT_EQ(cells.back(), Vector2Int(4, 2));
  const BoardClear clear = ClearAll(field, cells);
  EXPECT_EQ(clear.destroyed.size(), 9u);
  // (4,2) was empty: the completion runs at once
  EXPECT_FALSE(clear.completionWaitsForDestroy);
  EXPECT_EQ((field[{3, 2}]), 0);
  EXPECT_EQ((field[{0, 3}]), 1);
}

TEST(BoosterCells, VerticalLineCompletesOnceAfterItsTopBrick) {
  Grid<int> field(3, 7, 2);
  const BoardClear clear = ClearAll(field, BoosterCells::ClearVerticalLines(field.Size(), 1, 1));
  EXPECT_EQ(clear.destroyed.size(), 7u);
  EXPECT_EQ(clear.visited.back(), Vector2Int(1, 6));
  EXPECT_TRUE(clear.completionWaitsForDestroy);
}

TEST(BoosterCells, ClearNumbersFindingNothingCompletesAtOnce) {
  Grid<int> field = BoardFromRows({"5 6", "6 5"});
  auto occupied = [&](Vector2Int c) { return field[c] != 0; };
  auto number = [&](Vector2Int c) { return field[c]; };
  // No cell holds a 3, so the list is empty and there is no destruction for the completion to wait
  // for.
  const BoardClear clear = ClearAll(field, BoosterCells::ClearNumbers(field.Size(), 3, occupied, number));
  EXPECT_TRUE(clear.visited.empty());
  EXPECT_FALSE(clear.completionWaitsForDestroy);
}

TEST(BoosterCells, ClearNumberVisitsColumnByColumn) {
  Grid<int> field = BoardFromRows({
      "4 . 4",
      "4 2 .",
  });
  auto occupied = [&](Vector2Int c) { return field[c] != 0; };
  auto number = [&](Vector2Int c) { return field[c]; };
  // The last text row is y = 0, and x advances only after a whole column has been read upwards.
  EXPECT_EQ(BoosterCells::ClearNumber(field.Size(), 4, occupied, number), (Cells{{0, 0}, {0, 1}, {2, 1}}));
}

TEST(BoosterCells, CrossLinesMeetOnceAndEndAtTheTopOfTheColumn) {
  Grid<int> field(5, 5, 3);
  const Cells cells = BoosterCells::ClearCrossLines(field.Size());
  // Five cells in each line, with the centre (2,2) listed twice; its second visit finds 0, so nine
  // are destroyed.
  EXPECT_EQ(cells.size(), 10u);
  const BoardClear clear = ClearAll(field, cells);
  EXPECT_EQ(clear.destroyed.size(), 9u);
  EXPECT_EQ(clear.visited.back(), Vector2Int(2, 4));
  EXPECT_TRUE(clear.completionWaitsForDestroy);
}

TEST(BoosterCells, LastChanceCentresItsLines) {
  auto none = [](Vector2Int) { return false; };
  auto zero = [](Vector2Int) { return 0; };
  auto rows = [&](int linesCount) {
    std::vector<int> ys;
    // Counting only x = 0 yields each row once.
    for (const Vector2Int& c : BoosterCells::LastChance({6, 8}, LastChanceType::LinesHorizontal, 4, linesCount, none, zero))
      if (c.x == 0) ys.push_back(c.y);
    return ys;
  };
  EXPECT_EQ(rows(2), (std::vector<int>{3, 4}));
  EXPECT_EQ(rows(3), (std::vector<int>{2, 3, 4}));
  const Cells columns = BoosterCells::LastChance({5, 3}, LastChanceType::LinesVertical, 4, 1, none, zero);
  EXPECT_EQ(columns, (Cells{{2, 0}, {2, 1}, {2, 2}}));
  EXPECT_EQ(BoosterCells::LastChance({6, 8}, LastChanceType::Explosion, 4, 1, none, zero), (Cells{{3, 4}}));
}

TEST(BoosterCells, LinesOutsideTheGridAreLeftOut) {
  EXPECT_EQ(BoosterCells::ClearHorizontalLines({3, 1}, -1, 1), Cells{});
  // Columns 1 to 3 are asked for, but only x = 1 exists in a grid two wide.
  EXPECT_EQ(BoosterCells::ClearVerticalLines({2, 2}, 1, 3), (Cells{{1, 0}, {1, 1}}));
}

}  // namespace
