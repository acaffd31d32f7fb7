#pragma once
// What each play type sets up on the merge board: star numbers, goals and starting bricks,
// and the Classic stage rules. Values the controller then shows and plays with.
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"
#include "modes/merge/calendar_date.h"

// GameManager::game_mode.
enum class PlayType { Classic = 0, DailyChallenge = 1, Journey = 2, Tutorial = 3 };

// The Classic stage as CheckExpMax leaves it.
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

// The daily challenge's rules, by day of the month.
struct DailyChallengeDay {
  int kind = 0;  // day mod 3: 0 double, 1 triple, 2 quadruple
  int numberForStars = 7;
  int goalStars_Daily = 2;  // stars one merge must pay to count
  const char* title = "Double";
  int goal_Latch = 4;       // merges that must count
  int iconIndex = 0;        // which Goal_Latch_Image shows
};

class PlayTypeSetup {
 public:
  static constexpr int kJourneyNumberForStars = 7;
  static constexpr int kTutorialNumberForStars = 5;
  static constexpr int kTutorialGoalStars = 2;
  static constexpr int kJourneyGoalKind = 1;  // goal_Journery: a star goal

  // Classic: the stage level the game plays at, from the best stage reached: at least 1, and
  // at most stageLevelMax once that maximum is known (1 or more).
  static int ClassicStageLevel(int bestStageLevel, int stageLevelMax);
  static int NumberForStarsForStage(int stageLevel);
  static int MaxStageExpForStage(int stageLevel);
  // Experience of 1000 or more wraps, a level below 1 becomes 1, then the stage's numbers.
  static StageRules CheckExpMax(int stageLevel, int stageExp);
  // LevelComplete_Classic: the next stage, keeping the surplus experience (at most 100).
  static StageClear LevelCompleteClassic(int stageLevel, int stageExp, int maxStageExp);
  // Reset_AfterStageLevelUp: every brick at or above numberForStars - 2 (the new stage's)
  // rises by one. Returns the raised cells, column by column.
  static std::vector<Vector2Int> RaiseBricksAfterStageLevelUp(Grid<int>& field, int numberForStars);

  static DailyChallengeDay DailyChallengeDayKind(int dayOfMonth);

  // Journey: star goal before the board-size bonus, and with it.
  static int JourneyBaseGoal(int level);
  static int JourneyGoalStars(int level, int gameModeSize);
  // A cell gets a starting brick when a draw from 0 .. m - 1 lands in 1 .. numberForStars - 2.
  static int JourneyDensity(int level);
  // Draws the starting board over every cell (x outer, y inner); returns the filled cells.
  static std::vector<Vector2Int> SpawnStartingBricks_Journey(Grid<int>& field, int level, int numberForStars,
                                                             RandomSource& random);

  // Preference keys built from values.
  static std::string DailyChallengeKey(const CalendarDate& date) { return "DailyChallenge_" + date.Format_yyyyMMdd(); }
  static std::string ClearStageLevelKey(int stageLevel) { return "ClearStageLevel_" + CalendarDate::Pad(stageLevel, 1); }
  static std::string GetStarsMultipleKey(int stars) { return "getstars_multiple_" + CalendarDate::Pad(stars, 1); }
};
