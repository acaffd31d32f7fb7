#pragma once
// The numbers behind the continue offer, the level-complete reward, the Classic block bar and
// the daily challenge's month trophies. Plain functions, so the popups stay thin and the rules
// are tested without a scene.
#include <string>

#include "engine/date_time.h"

namespace ContinueRules {
// Play types (GameManager::game_mode).
constexpr int kClassic = 0, kDailyChallenge = 1, kJourney = 2, kTutorial = 3;

// n continues already used in this game: 50, 100, 150, then 200 for every later one. A
// negative count (a corrupt save) prices as the first continue.
int Price(int continuesUsed);
// A continue by video is offered for the first four continues only.
bool VideoOffered(int continuesUsed);
// The continues used in the current game of a play type; 0 for any other play type.
int ContinuesUsed(int gameMode);
// "RV_game_classic_continue" ...; empty for a play type without a video continue.
std::string Placement(int gameMode);
// "ClassicLevel0007", "DailyChallengeLevel0012", "JourneyLevel0004"; empty for other play types.
std::string ItemId(int gameMode);
}  // namespace ContinueRules

namespace LevelCompleteRules {
// The base coin reward; `current` is kept for a play type without one (the tutorial).
int AmountCoins(int gameMode, int stageLevel, int current);
// Requested placement of the reward video, and the one its shown/earned events report.
std::string VideoPlacement(int gameMode);
std::string EventPlacement(int gameMode);
// "ClassicLevel" + stage, "DailyChallengeLevel" + day, "JourneyLevel" + level, four digits.
std::string ItemId(int gameMode, int stageLevel, int dayOfMonth, int journeyLevel);
// The journey progress keys.
std::string CompleteJourneyLevelKey(int level);
constexpr const char* kProgressChestJourney = "progress_Chest_Journey";
constexpr const char* kLevelForYou = "LevelMap_levelForYou";
}  // namespace LevelCompleteRules

namespace ClassicBlockBar {
constexpr int kBlockSize = 5;
// Steps done in the block of five for a best stage level: 2..6 give 1..5, 7 starts at 1.
int Steps(int bestStageLevel);
float Fill(int steps);
// Which of the five step marks (0..4) the marker sits on.
int MarkIndex(int steps);
}  // namespace ClassicBlockBar

namespace MonthTrophies {
enum class Trophy { None = 0, Bronze = 1, Silver = 2, Gold = 3 };

// "DailyChallenge_20250305".
std::string DayKey(int year, int month, int day);
// "numberOfTrophies_Gold_Month_202503" ...
std::string TrophyKey(Trophy kind, int year, int month);

struct MonthCount {
  int days = 0;     // days in the month
  int won = 0;      // days whose key holds 2
  int enabled = 0;  // unwon days that are playable
};
// Counts the month of `played`; days after the played day of today's month are not playable.
MonthCount Count(const eng::DateTime& played, const eng::DateTime& today);
Trophy TrophyFor(int won, int days);
// The win that reaches the trophy's threshold flies it; later wins only keep the keys.
bool ReachesThreshold(int won, int days);
// Writes the month's three trophy keys (1 for `kind`, 0 for the others) and saves.
void WriteTrophyKeys(Trophy kind, int year, int month);

// The last unwon playable day of the month of `played`; writes today's key as 0 when today is
// picked and has none. False when every playable day is won (`next` untouched).
bool PickNextDate(const eng::DateTime& played, const eng::DateTime& today, eng::DateTime& next);

struct BarState {
  float fill = 0;
  // The marker's x between the four marks x0..x3.
  float markerX = 0;
  bool changed = false;  // false above `days`: the bar keeps what it shows
};
BarState MonthBar(int won, int days, const float marks[4]);
}  // namespace MonthTrophies
