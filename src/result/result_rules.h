#pragma once
// The numbers of the result screen: the video multiplier, when the video claim is offered,
// what counts as a record and the placement names. Plain functions, tested without a scene.
#include <string>

namespace ResultRules {
// A video claim pays at least this many coins or is not offered.
constexpr int kVideoClaimMinimum = 200;

// x3 in Classic, Daily challenge and Journey; the tutorial keeps x2.
int BonusMultiplier(int gameMode);
bool VideoClaimOffered(int ratio, int bonus);
// A record beats the best of one of the three; matching a best, or a game of nothing, is none.
bool IsRecord(int score, int bestScore, int stageLevel, int bestStageLevel, int stars, int bestStars);
bool ScoreRecord(int score, int bestScore);
bool StageRecord(int stageLevel, int bestStageLevel);
bool StarsRecord(int stars, int bestStars);
// The level type reported with the finished game: 0 Classic, 1 Daily challenge, 2 Journey, else 0.
int LevelType(int gameMode);
// The placement whose shown and earned events the claim video reports.
std::string ClaimCompletionPlacement(int gameMode);
constexpr const char* kClaimPlacement = "RV_result_classic_claim";
}  // namespace ResultRules
