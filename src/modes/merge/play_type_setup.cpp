/*
 * Works out goals and starting odds from a level or day with plain arithmetic, and edits the
 * caller's grid in place. Both grid functions list the cells they changed, so the caller can
 * update just those.
 */
#include "modes/merge/play_type_setup.h"

#include <algorithm>

std::vector<Vector2Int> PlayTypeSetup::RaiseBricksAfterStageLevelUp(Grid<int>& field, int numberForStars) {
  std::vector<Vector2Int> raised;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      int& n = field[{x, y}];
      // The zero test matters once numberForStars is 2 or less, when an empty cell would otherwise
      // pass and gain a brick.
      if (n != 0 && n >= numberForStars - 2) {
        n += 1;
        raised.push_back({x, y});
      }
    }
  return raised;
}

DailyChallengeDay PlayTypeSetup::DailyChallengeDayKind(int dayOfMonth) {
  // The second modulo keeps negative input in 0..2: -1 gives -1, then 2.
  switch (((dayOfMonth % 3) + 3) % 3) {
    case 0: return {0, 7, 2, "Double", 4, 0};
    case 1: return {1, 6, 3, "Triple", 3, 1};
    default: return {2, 5, 4, "Quadruple", 2, 2};
  }
}

int PlayTypeSetup::JourneyBaseGoal(int level) {
  // Climbs from 10 to 30 at level 105; the next branch falls from 29 to 11 at level 200.
  if (level >= 1 && level <= 105) return 10 + (level - 1) / 5;
  if (level >= 106 && level <= 200) return 29 - (level - 106) / 5;
  return 0;
}

int PlayTypeSetup::JourneyGoalStars(int level, int gameModeSize) { return JourneyBaseGoal(level) + 2 * gameModeSize; }

// Level 7 gives 50 - (1 + 1) = 48. The cap of 40 keeps the result at 10 or more, so with star
// number 7 the fill chance grows from 5/50 to 5/10.
int PlayTypeSetup::JourneyDensity(int level) { return 50 - std::min(level / 5 + (level - 1) % 5, 40); }

std::vector<Vector2Int> PlayTypeSetup::SpawnStartingBricks_Journey(Grid<int>& field, int level, int numberForStars,
                                                                   RandomSource& random) {
  std::vector<Vector2Int> filled;
  const int m = JourneyDensity(level);
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      // One draw per cell, used or not, keeps the random sequence the same length for a given grid
      // size. A miss leaves the cell's old value.
      const int n = random.Range(0, m);
      if (n > 0 && n < numberForStars - 1) {
        field[{x, y}] = n;
        filled.push_back({x, y});
      }
    }
  return filled;
}
