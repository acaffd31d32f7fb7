/*
 * Pins the number rules of the merge mode as plain tables and small boards, with no game running.
 * The raise and the spawn change the grid handed to them and return the touched cells, so the
 * tests compare both, while the daily and journey rules are pure lookups by day or level.
 */
#include "modes/merge/play_type_setup.h"

#include <gtest/gtest.h>

#include "support/board_text.h"
#include "support/scripted_random.h"

namespace {

TEST(PlayTypeSetup, StageLevelUpRaisesTheTopTwoNumbers) {
  // stage 4 -> 5, star number 7 both: 6s become star bricks, 5s the top regular number
  Grid<int> same = BoardFromRows({"6 5 4", "7 . 1"});
  // The cut-off sits two below the star number: 7 raises 5, 6 and the existing 7, while 8 leaves
  // the 5 alone.
  PlayTypeSetup::RaiseBricksAfterStageLevelUp(same, 7);
  EXPECT_EQ(BoardToRows(same), "7 6 4\n8 . 1\n");
  // stage 10 -> 11, star number 8: a 6 becomes a 7, still one below, and a 5 stays
  Grid<int> grows = BoardFromRows({"6 5 4"});
  const auto raised = PlayTypeSetup::RaiseBricksAfterStageLevelUp(grows, 8);
  EXPECT_EQ(BoardToRows(grows), "7 5 4\n");
  EXPECT_EQ(raised, (std::vector<Vector2Int>{{0, 0}}));
}

// The remainder of day / 3 picks the kind: 15 gives 0, 16 gives 1, 17 gives 2.
TEST(PlayTypeSetup, DailyChallengeRulesFollowTheDayOfTheMonth) {
  struct Case {
    int day, numberForStars, goalStars, goal;
    std::string title;
    int icon;
  } cases[] = {
      {15, 7, 2, 4, "Double", 0},
      {16, 6, 3, 3, "Triple", 1},
      {17, 5, 4, 2, "Quadruple", 2},
      {1, 6, 3, 3, "Triple", 1},
      {30, 7, 2, 4, "Double", 0},
      {31, 6, 3, 3, "Triple", 1},
  };
  for (const Case& c : cases) {
    const DailyChallengeDay d = PlayTypeSetup::DailyChallengeDayKind(c.day);
    EXPECT_EQ(d.numberForStars, c.numberForStars) << c.day;
    EXPECT_EQ(d.goalStars_Daily, c.goalStars) << c.day;
    EXPECT_EQ(d.goal_Latch, c.goal) << c.day;
    EXPECT_EQ(d.title, c.title) << c.day;
    EXPECT_EQ(d.iconIndex, c.icon) << c.day;
  }
}

TEST(PlayTypeSetup, JourneyGoalsRiseToLevel105AndFallBackBy200) {
  struct Case {
    int level, goal;
  } cases[] = {{1, 10}, {5, 10}, {6, 11}, {10, 11}, {101, 30}, {105, 30}, {106, 29},
               {111, 28}, {196, 11}, {200, 11}, {0, 0}, {201, 0}};
  for (const Case& c : cases) EXPECT_EQ(PlayTypeSetup::JourneyBaseGoal(c.level), c.goal) << c.level;
  // The second argument adds two per step: 10 + 2 * 1 = 12. Level 250 has no base goal, leaving 2
  // * 2 = 4.
  EXPECT_EQ(PlayTypeSetup::JourneyGoalStars(3, 1), 12);
  EXPECT_EQ(PlayTypeSetup::JourneyGoalStars(250, 2), 4);
}

// Each block of five starts one lower than the last and drops by five at its end, never below 10:
// level 200 would give 50 - 39 - 5 = 6.
TEST(PlayTypeSetup, JourneyDensityIsASawTooth) {
  struct Case {
    int level, m;
  } cases[] = {{1, 50}, {2, 49}, {3, 48}, {5, 45}, {6, 49}, {10, 44}, {11, 48}, {150, 16}, {180, 10}, {200, 10}};
  for (const Case& c : cases) EXPECT_EQ(PlayTypeSetup::JourneyDensity(c.level), c.m) << c.level;
}

TEST(PlayTypeSetup, JourneyStartingBricksComeFromOneDrawPerCellColumnByColumn) {
  Grid<int> field(2, 2, 0);
  // draws for (0,0), (0,1), (1,0), (1,1) at level 3 (m = 48): 0 and 6 and above leave a cell empty
  ScriptedRandom random({0, 5, 6, 1});
  const auto filled = PlayTypeSetup::SpawnStartingBricks_Journey(field, 3, PlayTypeSetup::kJourneyNumberForStars, random);
  EXPECT_EQ(filled, (std::vector<Vector2Int>{{0, 1}, {1, 1}}));
  // Row y = 1 prints first, so both filled cells show in the top line.
  EXPECT_EQ(BoardToRows(field), "5 1\n. .\n");
  EXPECT_EQ(random.Ranges().front(), (std::pair<int, int>{0, 48}));
  EXPECT_TRUE(random.Errors().empty());
}

}  // namespace
