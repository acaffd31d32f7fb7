/*
 * Stage arithmetic without stored state: each result depends on the arguments alone. CheckExpMax
 * repairs the level first, then derives both stage numbers from the repaired one.
 */
#include "board/classic_stages.h"

#include <algorithm>

namespace ClassicStages {

int ClassicStageLevel(int bestStageLevel, int stageLevelMax) {
  int level = bestStageLevel;
  if (level <= 0) level = 1;
  // no maximum yet (the level grid sets it) must not turn the stage into 0
  if (stageLevelMax >= 1 && level >= stageLevelMax) level = stageLevelMax;
  return level;
}

int NumberForStarsForStage(int stageLevel) {
  if (stageLevel <= 1) return 6;
  if (stageLevel <= 10) return 7;
  // Integer division makes steps: stages 11 to 19 give 8, 20 to 29 give 9, and 30 onwards stays at
  // 10.
  return std::min(stageLevel / 10 + 7, 10);
}

int MaxStageExpForStage(int stageLevel) {
  if (stageLevel <= 1) return 4;
  // Grows by one every second stage: stage 3 asks 5, stage 5 asks 6, and from stage 33 it stays at
  // 20.
  return std::clamp(4 + (stageLevel - 1) / 2, 4, 20);
}

StageRules CheckExpMax(int stageLevel, int stageExp) {
  StageRules rules;
  rules.stageExp = stageExp >= 1000 ? stageExp % 1000 : stageExp;
  rules.stageLevel = stageLevel <= 0 ? 1 : stageLevel;
  rules.numberForStars = NumberForStarsForStage(rules.stageLevel);
  rules.max_Stage_Exp = MaxStageExpForStage(rules.stageLevel);
  return rules;
}

StageClear LevelCompleteClassic(int stageLevel, int stageExp, int maxStageExp) {
  // With 7 experience against a maximum of 4, 3 carry over; a shortfall carries 0, and the level
  // still rises.
  return {stageLevel + 1, std::clamp(stageExp - maxStageExp, 0, 100)};
}

}  // namespace ClassicStages
