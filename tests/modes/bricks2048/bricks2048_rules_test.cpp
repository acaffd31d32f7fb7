// The falling board's rules on grids of numbers.
#include "modes/bricks2048/bricks2048_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/board_geometry.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace {

// Checks the rules as plain functions on number grids written as text, top row first, so y = 0 is
// the last string. Each test runs a table of cases or a scripted series of draws, and most failure
// messages name the case. Square supplies the four-sided neighbours that FindGroup needs; it
// captures the size by value, so the returned function stays valid after the call.
Bricks2048Rules::Neighbours Square(Vector2Int size) {
  return [size](Vector2Int c) { return BoardGeometry(size).GetAdjacentCoords(c); };
}

// A size halfway between two powers goes to the higher one: 3 gives 4, 6 gives 8 and 12 gives 16,
// while 5 and 11 drop to 4 and 8. Three joined 4s therefore make 4 * 4 = 16.
TEST(Bricks2048Rules, AGroupMultipliesByThePowerOfTwoClosestToItsSize) {
  struct Case {
    int size, power;
  } cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 4}, {5, 4}, {6, 8}, {7, 8}, {8, 8}, {11, 8}, {12, 16}, {13, 16}, {35, 32}};
  for (const Case& c : cases) {
    EXPECT_EQ(Bricks2048Rules::ClosestPowerOfTwo(c.size), c.power) << c.size;
    EXPECT_EQ(Bricks2048Rules::MergedNumber(4, c.size), 4 * c.power) << c.size;
  }
}

// 2048 is 2 to the 11th, so its index is 10. Numbers below 2 are held at 0, and 3, which is no
// power of two, shares index 1 with 4.
TEST(Bricks2048Rules, ColourIndexIsOneBelowTheLogarithm) {
  struct Case {
    int number, index;
  } cases[] = {{2, 0}, {4, 1}, {8, 2}, {16, 3}, {2048, 10}, {1, 0}, {0, 0}, {-4, 0}, {3, 1}};
  for (const Case& c : cases) EXPECT_EQ(Bricks2048Rules::GetColorIndex(c.number), c.index) << c.number;
}

TEST(Bricks2048Rules, FallingNumbersAreTwoToFourSixteen) {
  ScriptedRandom rng({1, 2, 3, 4});
  std::vector<int> drawn;
  for (int i = 0; i < 4; ++i) drawn.push_back(Bricks2048Rules::GetRandomNumber(rng));
  EXPECT_EQ(drawn, (std::vector<int>{2, 4, 8, 16}));
  // The draw is the exponent and the upper bound is excluded: 1 to 4 gives 2 to 16.
  for (const auto& range : rng.Ranges()) EXPECT_EQ(range, (std::pair<int, int>{1, 5}));
  EXPECT_TRUE(rng.Errors().empty());
}

// Each column draws one of the powers still left; the row holds every power once.
TEST(Bricks2048Rules, TheOpeningRowIsTheColumnsPowersInDrawnOrder) {
  struct Case {
    int width;
    // Each draw is an index into the powers not yet used. For 2, 0, 2, 1, 0: 8 is taken from 2 4 8
    // 16 32, then 2 from 2 4 16 32, 32 from 4 16 32, 16 from 4 16, and 4 is left.
    std::vector<int> draws;
    std::vector<int> row;
  } cases[] = {
      {5, {0, 0, 0, 0, 0}, {2, 4, 8, 16, 32}},
      {5, {4, 3, 2, 1, 0}, {32, 16, 8, 4, 2}},
      {5, {2, 0, 2, 1, 0}, {8, 2, 32, 16, 4}},
      {3, {1, 1, 0}, {4, 8, 2}},
  };
  for (const Case& c : cases) {
    ScriptedRandom rng(c.draws);
    EXPECT_EQ(Bricks2048Rules::OpeningRow(c.width, rng), c.row);
    EXPECT_TRUE(rng.Errors().empty());
    // the draws narrow: 5 candidates, then 4, ...
    for (std::size_t i = 0; i < rng.Ranges().size(); ++i)
      EXPECT_EQ(rng.Ranges()[i], (std::pair<int, int>{0, c.width - static_cast<int>(i)}));
  }
}

TEST(Bricks2048Rules, ATapSendsTheBrickOnlyAlongAFreeRow) {
  // the brick falls in row 3 (the second row from the top)
  const Grid<int> g = BoardFromRows({
      ". . . . .",
      "4 . . . .",
      "2 . . 8 .",
      "2 . . 8 .",
  });
  struct Case {
    // The falling brick is not in the grid. When its way is blocked or the column is off the
    // board, the target is its own column, 2.
    Vector2Int brick;
    int column, target;
  } cases[] = {
      {{2, 3}, 0, 0},  // the whole row is free
      {{2, 3}, 4, 4},
      {{2, 3}, 2, 2},
      {{2, 2}, 0, 2},  // a 4 stands in column 0 of row 2
      {{2, 2}, 1, 1},
      {{2, 1}, 4, 2},  // the 8 in column 3 blocks the way to column 4
      {{2, 1}, 3, 2},  // and is itself taken
      {{2, 1}, 1, 1},
      {{2, 3}, 7, 2},  // off the board
      {{2, 3}, -1, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bricks2048Rules::TapTarget(g, c.brick, c.column), c.target) << c.brick.x << "," << c.brick.y << " to " << c.column;
}

TEST(Bricks2048Rules, AGroupIsTheEqualBricksJoinedToTheTarget) {
  struct Case {
    std::vector<std::string> rows;
    Vector2Int target;
    std::size_t area;  // 0: no group
    // A walk counts the cells entered, the target included but not the start. In the third case
    // the brick at (0, 2) goes through (0, 1) and (0, 0) to (1, 0), which is 3.
    std::size_t longestWalk;
  } cases[] = {
      {{". . .", "4 4 ."}, {0, 0}, 2, 1},
      {{". . .", "4 8 4"}, {0, 0}, 0, 0},  // alone
      {{"2 . .", "2 . .", "2 2 ."}, {1, 0}, 4, 3},
      {{"2 2 2", "2 4 2", "2 2 2"}, {1, 2}, 8, 4},  // a ring round a 4
      {{"8 . .", "4 8 ."}, {1, 0}, 0, 0},  // diagonals do not join
  };
  for (const Case& c : cases) {
    const Grid<int> g = BoardFromRows(c.rows);
    const auto group = Bricks2048Rules::FindGroup(g, c.target, Square(g.Size()));
    if (c.area == 0) {
      EXPECT_FALSE(group) << BoardToRows(g);
      // Without a group there is nothing to dereference below.
      continue;
    }
    ASSERT_TRUE(group) << BoardToRows(g);
    EXPECT_EQ(group->area.size(), c.area);
    // The target comes first in the area.
    EXPECT_EQ(group->area.front(), c.target);
    std::size_t longest = 0;
    for (const auto& w : group->walks) {
      longest = std::max(longest, w.path.size());
      EXPECT_EQ(w.path.back(), c.target);
    }
    EXPECT_EQ(longest, c.longestWalk) << BoardToRows(g);
  }
}

TEST(Bricks2048Rules, GravityDropsEveryBrickToTheLowestFreeCellUnderIt) {
  struct Case {
    std::vector<std::string> rows, settled;
    // Counts bricks that move, not cells crossed: the 16 that drops two rows is one fall.
    std::size_t falls;
  } cases[] = {
      {{"2 .", ". .", "4 8"}, {". .", "2 .", "4 8"}, 1},
      {{"2 .", "4 .", ". 8"}, {". .", "2 .", "4 8"}, 2},
      {{". 16", ". .", ". ."}, {". .", ". .", ". 16"}, 1},
      {{"2 4", "8 16", "2 4"}, {"2 4", "8 16", "2 4"}, 0},
  };
  for (const Case& c : cases) {
    const Grid<int> g = BoardFromRows(c.rows);
    const auto falls = Bricks2048Rules::Gravity(g);
    EXPECT_EQ(falls.size(), c.falls);
    Grid<int> after = g;
    // Gravity leaves the grid alone and returns the moves, which are replayed in order. Lower
    // bricks must come first: in the second case the 4 has to leave y = 1 before the 2 enters it,
    // or it would be overwritten.
    for (const auto& f : falls) {
      after[f.to] = after[f.from];
      after[f.from] = 0;
    }
    EXPECT_EQ(BoardToRows(after), BoardToRows(BoardFromRows(c.settled)));
  }
}

// The spawn cell is in the top row at width / 2, which is 2 for four columns as well as five.
// Bricks at the top of other columns don't end the game.
TEST(Bricks2048Rules, OnlyATakenSpawnCellEndsTheGame) {
  struct Case {
    std::vector<std::string> rows;
    bool over;
  } cases[] = {
      {{". . 2 . .", ". . 4 . ."}, true},
      {{"2 . . . 8", "4 . 4 . 2"}, false},
      {{". . . .", ". . 2 ."}, false},  // four columns: the spawn column is 2
      {{". . 2 .", ". . 4 ."}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(Bricks2048Rules::IsGameOver(BoardFromRows(c.rows)), c.over) << c.rows[0];
  EXPECT_EQ(Bricks2048Rules::SpawnCell({5, 7}), (Vector2Int{2, 6}));
}

}  // namespace
