#pragma once
// The pure side of the tap-to-merge board: groups of equal neighbours, what a merge makes and
// scores, the walks of a merging group, gravity, the refill order and its draws, the game-over
// test, the daily challenge's day kinds, the Classic stages and the star payments.
#include <string>
#include <vector>

#include "board/classic_stages.h"
#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"

namespace Get11Rules {

// Every cell always holds a brick of at least 1; 0 is a cell waiting for the refill.
constexpr int kEmpty = 0;
// Bricks from the star number up to this pay stars.
constexpr int kMaxStarNumber = 1000;
constexpr int kStageExp = 20;
constexpr int kPointsPerStar = 1000;

// In-grid neighbours of a cell: up, down, left, right.
std::vector<Vector2Int> Adjacent(Vector2Int size, Vector2Int c);

// The tapped cell first, then its equal neighbours breadth first; just the cell when it is
// empty or outside the grid.
std::vector<Vector2Int> Group(const Grid<int>& numbers, Vector2Int tapped);
// Whether any two equal bricks touch.
bool HasMove(const Grid<int>& numbers);

// The number a group of `mergedBlocks` bricks of `baseNumber` makes: one more below the last
// regular number, otherwise one more per brick beyond the first.
int GetMergeNumberUpdate(int baseNumber, int mergedBlocks, int numberForStars);
inline int MergeScore(int newNumber, int mergedBlocks) { return newNumber * mergedBlocks; }

// The walk of each group cell but the tapped one into the tapped cell, through the group's
// cells only, the cell itself left out (in group order, the tapped cell skipped).
std::vector<std::vector<Vector2Int>> MergePaths(const Grid<int>& numbers, const std::vector<Vector2Int>& group);

struct Fall {
  Vector2Int from, to;
};
// Drops every brick onto the one below it, column by column from the bottom up; the moves made.
std::vector<Fall> Normalize(Grid<int>& numbers);

// The empty cells in refill order: row by row from the bottom, left to right.
std::vector<Vector2Int> RefillCells(const Grid<int>& numbers);
// The largest number on the board (0 when it is empty).
int MaxNumber(const Grid<int>& numbers);
// A new brick's number: 1..3, 1..4 once the board holds a 5, 1..5 once it holds more.
int GetRandomNumber(const Grid<int>& numbers, RandomSource& random);
struct Spawn {
  Vector2Int cell;
  int number = 0;
  Vector2Int from;  // where it starts above the grid
};
// Fills every empty cell in refill order, each draw seeing the bricks placed before it. The new
// bricks keep their layout and fall in from above: the lowest start one row over the top.
std::vector<Spawn> Refill(Grid<int>& numbers, RandomSource& random);

// ---- progression ----
inline bool IsStarBrick(int number, int numberForStars) {
  return number >= numberForStars && number <= kMaxStarNumber;
}
inline int StarsFor(int number, int numberForStars) { return number + 2 - numberForStars; }
// The Classic stage: a star number of stage + 5 and 20 experience a stage. Experience of 1000
// or more wraps; a level below 1 becomes 1.
StageRules Stage(int stageLevel, int stageExp);

// What the daily challenge of a day of the month asks.
struct DailyDay {
  int numberForStars = 6;
  int goal_Latch = 5;
  int goalStars_Daily = 7;
  std::string title;
  int iconIndex = 5;  // of Goal_Latch_Image
};
DailyDay DailyChallengeDay(int dayOfMonth);

// The journey level's star goal.
int JourneyGoalStars(int level);

// The saved field as a grid; false when it does not fit the board.
bool ReadField(const std::vector<int>& saved, Vector2Int size, Grid<int>& out);

}  // namespace Get11Rules
