// The tap-to-merge board's rules on their own: what a merge makes and scores, which bricks walk
// where, gravity, the refill and its draws, the game-over test, the daily day kinds and the
// Classic stages.
#include <gtest/gtest.h>

#include "modes/get11/get11_rules.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace {

using namespace Get11Rules;

TEST(Get11Rules, AMergeMakesOneMoreBelowTheLastRegularNumberAndOneMorePerBrickFromThere) {
  struct Case {
    int n, k, stars, made, score;
  } cases[] = {
      {1, 2, 6, 2, 4},    // two touching 1s: one 2
      {3, 2, 6, 4, 8},    // two 3s: one 4
      {4, 2, 6, 5, 10},   // 4 < 5 gives +1
      {4, 5, 6, 5, 25},   // a big group of 4s still gives +1
      {5, 3, 6, 7, 21},   // 5 is the last regular number: 5 + 3 - 1
      {5, 4, 6, 8, 32},   // four 5s: 8
      {6, 2, 7, 7, 14},   // the daily's star number 7
      {7, 3, 8, 9, 27},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.n) + " x" + std::to_string(c.k) + " at " + std::to_string(c.stars));
    const int made = GetMergeNumberUpdate(c.n, c.k, c.stars);
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(MergeScore(made, c.k), c.score);
  }
}

TEST(Get11Rules, TheGroupIsTheTappedBrickAndItsEqualNeighboursBreadthFirst) {
  const Grid<int> board = BoardFromRows({
      "1 2 2 3",
      "1 2 3 3",
      "2 2 1 3",
      "4 1 1 3",
  });
  struct Case {
    Vector2Int tap;
    std::vector<Vector2Int> group;
  } cases[] = {
      {{1, 1}, {{1, 1}, {1, 2}, {0, 1}, {1, 3}, {2, 3}}},  // up first, then down, left, right
      {{0, 0}, {{0, 0}}},                                  // a lone 4
      {{3, 0}, {{3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 2}}},
      {{1, 0}, {{1, 0}, {2, 0}, {2, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tap);
    EXPECT_EQ(Group(board, c.tap), c.group);
  }
  EXPECT_EQ(Group(Grid<int>(3, 3, 0), Vector2Int{1, 1}), (std::vector<Vector2Int>{{1, 1}})) << "an empty cell merges nothing";
}

TEST(Get11Rules, BricksOfAnLShapedGroupWalkAlongItsCellsToTheTappedOne) {
  const Grid<int> board = BoardFromRows({
      "5 . .",
      "5 . .",
      "5 5 5",
  });
  const std::vector<Vector2Int> group = Group(board, {2, 0});
  ASSERT_EQ(group.size(), 5u);
  const auto paths = MergePaths(board, group);
  // every walk ends at the tapped cell, one neighbour at a time, never across the empty corner
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(testing::Message() << group[i + 1]);
    ASSERT_FALSE(paths[i].empty());
    EXPECT_EQ(paths[i].back(), (Vector2Int{2, 0}));
    Vector2Int at = group[i + 1];
    for (Vector2Int step : paths[i]) {
      EXPECT_EQ(std::abs(step.x - at.x) + std::abs(step.y - at.y), 1);
      EXPECT_NE(board[step], 0);
      at = step;
    }
  }
  // the top of the L is the farthest: four steps
  EXPECT_EQ(paths.back().size(), 4u);
  EXPECT_EQ(paths.back(), (std::vector<Vector2Int>{{0, 1}, {0, 0}, {1, 0}, {2, 0}}));
}

TEST(Get11Rules, BricksFallAsFarAsTheEmptyCellsBelowThemReach) {
  struct Case {
    std::vector<std::string> before, after;
    std::size_t falls;
  } cases[] = {
      {{"1 2", ". 3", "4 ."}, {". .", "1 2", "4 3"}, 3},
      {{"1", "2", ".", "."}, {".", ".", "1", "2"}, 2},  // two freed cells: two rows down
      {{"1", ".", "2", "."}, {".", ".", "1", "2"}, 2},
      {{"1 1", "2 2"}, {"1 1", "2 2"}, 0},
  };
  for (const Case& c : cases) {
    Grid<int> g = BoardFromRows(c.before);
    const auto falls = Normalize(g);
    EXPECT_EQ(BoardToRows(g), BoardToRows(BoardFromRows(c.after)));
    EXPECT_EQ(falls.size(), c.falls);
  }
}

TEST(Get11Rules, TheRefillFillsRowByRowAndTheNewBricksFallInFromAboveTheGrid) {
  Grid<int> g = BoardFromRows({
      ". . .",
      "1 . 2",
      "3 3 1",
  });
  ScriptedRandom random({1, 2, 3});
  const std::vector<Spawn> spawns = Refill(g, random);
  ASSERT_EQ(spawns.size(), 4u);
  // the lowest empty row is 1: its brick starts at row 1 + 3 - 1, one above the top row
  EXPECT_EQ(spawns[0].cell, (Vector2Int{1, 1}));
  EXPECT_EQ(spawns[0].from, (Vector2Int{1, 3}));
  EXPECT_EQ(spawns[1].cell, (Vector2Int{0, 2}));
  EXPECT_EQ(spawns[1].from, (Vector2Int{0, 4}));
  EXPECT_EQ(spawns[3].cell, (Vector2Int{2, 2}));
  EXPECT_EQ(BoardToRows(g), BoardToRows(BoardFromRows({"2 3 1", "1 1 2", "3 3 1"})));
}

TEST(Get11Rules, HigherDrawsOpenUpOnlyOnceTheBoardHoldsAFiveOrMore) {
  struct Case {
    std::vector<std::string> rows;
    int upper;  // exclusive
  } cases[] = {
      {{". .", ". ."}, 4},  {{"1 2", "3 4"}, 4}, {{"5 .", ". ."}, 5},
      {{"6 1", "1 1"}, 6},  {{"9 .", ". ."}, 6},  // a star brick waiting for its check counts too
  };
  for (const Case& c : cases) {
    ScriptedRandom random({1});
    GetRandomNumber(BoardFromRows(c.rows), random);
    ASSERT_EQ(random.Ranges().size(), 1u);
    EXPECT_EQ(random.Ranges()[0], (std::pair<int, int>{1, c.upper})) << c.rows[0];
  }
  // every brick of a refill draws from what the board holds
  Grid<int> withFive = BoardFromRows({". 5", ". ."});
  ScriptedRandom random({4, 4, 4});
  Refill(withFive, random);
  EXPECT_EQ(random.Ranges(), (std::vector<std::pair<int, int>>{{1, 5}, {1, 5}, {1, 5}}));
}

TEST(Get11Rules, TheGameGoesOnExactlyWhileTwoEqualBricksTouch) {
  struct Case {
    std::vector<std::string> rows;
    bool move;
  } cases[] = {
      {{"1 2", "2 1"}, false}, {{"1 2", "1 3"}, true}, {{"1 1", "2 3"}, true},
      {{"1 2 1", "2 1 2"}, false}, {{". .", ". ."}, false}, {{"7 7", "1 2"}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(HasMove(BoardFromRows(c.rows)), c.move) << c.rows[0] << " / " << c.rows[1];
}

TEST(Get11Rules, TheDailyChallengeOfADayTakesItsStarNumberAndGoalFromTheDayOfTheMonth) {
  struct Case {
    int day, stars, latches, multiple;
    const char* title;
    int icon;
  } cases[] = {
      {3, 6, 5, 7, "Septuple", 5}, {6, 6, 5, 7, "Septuple", 5}, {30, 6, 5, 7, "Septuple", 5},
      {1, 7, 4, 5, "Quintuple", 3}, {4, 7, 4, 5, "Quintuple", 3}, {31, 7, 4, 5, "Quintuple", 3},
      {2, 8, 3, 3, "Triple", 1},    {5, 8, 3, 3, "Triple", 1},    {29, 8, 3, 3, "Triple", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    const DailyDay d = DailyChallengeDay(c.day);
    EXPECT_EQ(d.numberForStars, c.stars);
    EXPECT_EQ(d.goal_Latch, c.latches);
    EXPECT_EQ(d.goalStars_Daily, c.multiple);
    EXPECT_EQ(d.title, c.title);
    EXPECT_EQ(d.iconIndex, c.icon);
  }
}

TEST(Get11Rules, AClassicStageAsksTwentyAndItsStarNumberRisesWithTheStage) {
  struct Case {
    int level, exp;
    int outLevel, outExp, stars;
  } cases[] = {
      {1, 0, 1, 0, 6},   {2, 5, 2, 5, 7},     {3, 19, 3, 19, 8}, {10, 0, 10, 0, 15},
      {0, 4, 1, 4, 6},   {-3, 0, 1, 0, 6},    {4, 1003, 4, 3, 9},
      {5, 27, 5, 27, 10},  // a full stage's experience is kept for the stage clear
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.exp));
    const StageRules r = Stage(c.level, c.exp);
    EXPECT_EQ(r.stageLevel, c.outLevel);
    EXPECT_EQ(r.stageExp, c.outExp);
    EXPECT_EQ(r.numberForStars, c.stars);
    EXPECT_EQ(r.max_Stage_Exp, 20);
  }
}

TEST(Get11Rules, AStarBrickPaysTwoMoreThanItRisesAboveTheStarNumber) {
  struct Case {
    int number, stars, paid;
    bool star;
  } cases[] = {{9, 8, 3, true}, {8, 8, 2, true}, {10, 8, 4, true}, {7, 8, 0, false}, {6, 6, 2, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsStarBrick(c.number, c.stars), c.star) << c.number;
    if (c.star) EXPECT_EQ(StarsFor(c.number, c.stars), c.paid) << c.number;
  }
  EXPECT_FALSE(IsStarBrick(1001, 6));
}

TEST(Get11Rules, ASavedFieldIsReadOnlyWhenItFitsTheBoard) {
  Grid<int> g;
  EXPECT_TRUE(ReadField({1, 0, 2, 3}, {2, 2}, g));
  EXPECT_EQ(g[Vector2Int(0, 1)], 0);
  EXPECT_EQ(g[Vector2Int(1, 1)], 3);
  EXPECT_FALSE(ReadField({1, 2, 3}, {2, 2}, g));
  EXPECT_FALSE(ReadField({}, {2, 2}, g));
  EXPECT_TRUE(ReadField({-4, 1, 1, 1}, {2, 2}, g));
  EXPECT_EQ(g[Vector2Int(0, 0)], 0) << "a negative number is an empty cell";
}

}  // namespace
