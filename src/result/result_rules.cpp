#include "result/result_rules.h"

namespace ResultRules {

int BonusMultiplier(int gameMode) { return gameMode >= 0 && gameMode <= 2 ? 3 : 2; }

bool VideoClaimOffered(int ratio, int bonus) {
  // In 64 bits: a corrupt star count must not wrap into an offer.
  return bonus > 0 && static_cast<long long>(ratio) * bonus >= kVideoClaimMinimum;
}

// The score counter stores a beaten best as the game goes, so a game that set the best reaches
// this screen with its score equal to it: a matched best counts.
bool ScoreRecord(int score, int bestScore) { return score > 0 && score >= bestScore; }
// The stage is stored as best when it is cleared, so the result screen rarely sees one; stage 1
// is where everyone starts.
bool StageRecord(int stageLevel, int bestStageLevel) { return stageLevel > 1 && stageLevel > bestStageLevel; }
bool StarsRecord(int stars, int bestStars) { return stars > 0 && stars > bestStars; }

bool IsRecord(int score, int bestScore, int stageLevel, int bestStageLevel, int stars, int bestStars) {
  return ScoreRecord(score, bestScore) || StageRecord(stageLevel, bestStageLevel) || StarsRecord(stars, bestStars);
}

int LevelType(int gameMode) { return gameMode == 1 || gameMode == 2 ? gameMode : 0; }

std::string ClaimCompletionPlacement(int gameMode) {
  switch (gameMode) {
    case 1: return "RV_result_dailychallenge_claim";
    case 2: return "RV_result_journey_claim";
    default: return kClaimPlacement;
  }
}

}  // namespace ResultRules
