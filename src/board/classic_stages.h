#pragma once
// The Classic stages shared by the boards with play types: which stage a game plays at, the
// star number and the experience a stage asks, and what clearing one leaves.
#include "core/calendar_date.h"

// A Classic stage as CheckExpMax leaves it.
struct StageRules {
  int stageLevel = 1;
  int stageExp = 0;
  int numberForStars = 7;
  int max_Stage_Exp = 4;
};

struct StageClear {
  int stageLevel = 1;
  int stageExp = 0;
};

namespace ClassicStages {

// The stage level the game plays at, from the best stage reached: at least 1, and at most
// stageLevelMax once that maximum is known (1 or more).
int ClassicStageLevel(int bestStageLevel, int stageLevelMax);
int NumberForStarsForStage(int stageLevel);
int MaxStageExpForStage(int stageLevel);
// Experience of 1000 or more wraps, a level below 1 becomes 1, then the stage's numbers.
StageRules CheckExpMax(int stageLevel, int stageExp);
// The next stage, keeping the surplus experience (at most 100).
StageClear LevelCompleteClassic(int stageLevel, int stageExp, int maxStageExp);

}  // namespace ClassicStages
