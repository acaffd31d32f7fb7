#pragma once
// What each play type sets up on the merge board: star numbers, goals and starting bricks,
// and the stage raise. Values the controller then shows and plays with.
#include <string>
#include <vector>

#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"
#include "board/classic_stages.h"
#include "core/calendar_date.h"
#include "core/play_type.h"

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

};
