#include "modes/merge/play_type_setup.h"

#include <algorithm>

int PlayTypeSetup::ClassicStageLevel(int bestStageLevel, int stageLevelMax) {
  int level = bestStageLevel;
  if (level <= 0) level = 1;
  // no maximum yet (the level grid sets it) must not turn the stage into 0
  if (stageLevelMax >= 1 && level >= stageLevelMax) level = stageLevelMax;
  return level;
}

int PlayTypeSetup::NumberForStarsForStage(int stageLevel) {
  if (stageLevel <= 1) return 6;
  if (stageLevel <= 10) return 7;
  return std::min(stageLevel / 10 + 7, 10);
}

int PlayTypeSetup::MaxStageExpForStage(int stageLevel) {
  if (stageLevel <= 1) return 4;
  return std::clamp(4 + (stageLevel - 1) / 2, 4, 20);
}

StageRules PlayTypeSetup::CheckExpMax(int stageLevel, int stageExp) {
  StageRules rules;
  rules.stageExp = stageExp >= 1000 ? stageExp % 1000 : stageExp;
  rules.stageLevel = stageLevel <= 0 ? 1 : stageLevel;
  rules.numberForStars = NumberForStarsForStage(rules.stageLevel);
  rules.max_Stage_Exp = MaxStageExpForStage(rules.stageLevel);
  return rules;
}

StageClear PlayTypeSetup::LevelCompleteClassic(int stageLevel, int stageExp, int maxStageExp) {
  return {stageLevel + 1, std::clamp(stageExp - maxStageExp, 0, 100)};
}

std::vector<Vector2Int> PlayTypeSetup::RaiseBricksAfterStageLevelUp(Grid<int>& field, int numberForStars) {
  std::vector<Vector2Int> raised;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      int& n = field[{x, y}];
      if (n != 0 && n >= numberForStars - 2) {
        n += 1;
        raised.push_back({x, y});
      }
    }
  return raised;
}

DailyChallengeDay PlayTypeSetup::DailyChallengeDayKind(int dayOfMonth) {
  switch (((dayOfMonth % 3) + 3) % 3) {
    case 0: return {0, 7, 2, "Double", 4, 0};
    case 1: return {1, 6, 3, "Triple", 3, 1};
    default: return {2, 5, 4, "Quadruple", 2, 2};
  }
}

int PlayTypeSetup::JourneyBaseGoal(int level) {
  if (level >= 1 && level <= 105) return 10 + (level - 1) / 5;
  if (level >= 106 && level <= 200) return 29 - (level - 106) / 5;
  return 0;
}

int PlayTypeSetup::JourneyGoalStars(int level, int gameModeSize) { return JourneyBaseGoal(level) + 2 * gameModeSize; }

int PlayTypeSetup::JourneyDensity(int level) { return 50 - std::min(level / 5 + (level - 1) % 5, 40); }

std::vector<Vector2Int> PlayTypeSetup::SpawnStartingBricks_Journey(Grid<int>& field, int level, int numberForStars,
                                                                   RandomSource& random) {
  std::vector<Vector2Int> filled;
  const int m = JourneyDensity(level);
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      const int n = random.Range(0, m);
      if (n > 0 && n < numberForStars - 1) {
        field[{x, y}] = n;
        filled.push_back({x, y});
      }
    }
  return filled;
}
