/*
 * Exercises the classic mode's stage rules as plain calls on numbers, with no board involved. One
 * rule turns a stage level into the star number and the experience needed, another bounds the
 * level a game starts at, and the last works out the level and experience carried on after a stage
 * is cleared.
 */
#include "board/classic_stages.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassicStages, StageLevelsSetTheStarNumberAndTheStarsNeeded) {
  struct Case {
    int level, numberForStars, maxExp;
  } cases[] = {
      {1, 6, 4},  {2, 7, 4},  {3, 7, 5},   {4, 7, 5},   {5, 7, 6},   {10, 7, 8},  {11, 8, 9},
      {12, 8, 9}, {19, 8, 13}, {20, 9, 13}, {29, 9, 18}, {30, 10, 18}, {33, 10, 20}, {40, 10, 20},
      {99, 10, 20},
  };
  for (const Case& c : cases) {
    // Experience 3 is below each maximum in the table, so it must come back unchanged.
    const StageRules r = ClassicStages::CheckExpMax(c.level, 3);
    EXPECT_EQ(r.numberForStars, c.numberForStars) << "stage " << c.level;
    EXPECT_EQ(r.max_Stage_Exp, c.maxExp) << "stage " << c.level;
    EXPECT_EQ(r.stageExp, 3);
  }
}

TEST(ClassicStages, CheckExpMaxMendsLevelAndExperience) {
  // Level 0 is raised to 1, and 1007 comes back as 7 while 999 stays as it is.
  const StageRules r = ClassicStages::CheckExpMax(0, 1007);
  EXPECT_EQ(r.stageLevel, 1);
  EXPECT_EQ(r.stageExp, 7);
  EXPECT_EQ(r.numberForStars, 6);
  EXPECT_EQ(ClassicStages::CheckExpMax(-5, 999).stageExp, 999);
}

TEST(ClassicStages, ClassicPlaysAtTheBestStageWithinBounds) {
  EXPECT_EQ(ClassicStages::ClassicStageLevel(12, 50), 12);
  EXPECT_EQ(ClassicStages::ClassicStageLevel(0, 50), 1);
  EXPECT_EQ(ClassicStages::ClassicStageLevel(-3, 50), 1);
  EXPECT_EQ(ClassicStages::ClassicStageLevel(70, 50), 50);
  // before the level grid has set a maximum, the best stage stands
  EXPECT_EQ(ClassicStages::ClassicStageLevel(12, 0), 12);
  EXPECT_EQ(ClassicStages::ClassicStageLevel(0, 0), 1);
}

TEST(ClassicStages, AStageClearKeepsTheSurplusUpToAHundred) {
  struct Case {
    // A surplus of 150 - 9 = 141 is cut to 100, and 4 of 9 leaves 0 rather than a negative amount.
    int exp, max, level, left;
  } cases[] = {{9, 9, 13, 0}, {12, 9, 13, 3}, {150, 9, 13, 100}, {4, 9, 13, 0}};
  for (const Case& c : cases) {
    const StageClear r = ClassicStages::LevelCompleteClassic(12, c.exp, c.max);
    EXPECT_EQ(r.stageLevel, c.level);
    EXPECT_EQ(r.stageExp, c.left) << c.exp;
  }
}

}  // namespace
