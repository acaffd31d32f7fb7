#pragma once
// The countdown board's rules that need no scene: merged faces and their points, the draws of
// piece sizes and faces, the Classic opening row, the daily layout of the date, the fall speed
// of a Classic stage, where a tapped piece may go, where the landing spots stand, and whether a
// saved game can be resumed on a board.
#include <string>
#include <vector>

#include "board/classic_stages.h"
#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"

class GameState2048Bricks;

namespace CountdownRules {

// The highest plain face; a merge above it makes a star die.
constexpr int kHighestPlainFace = 7;
constexpr int kMaxFace = 1000;
// The combo count never passes this.
constexpr int kMaxCombo = 10;
// A fixed die consumed by a merge is worth this much (and one latch in the Daily challenge).
constexpr int kLatchPoints = 100;
// A paid star is worth this much.
constexpr int kStarPoints = 100;

// The face a target of `face` takes when a group of `groupSize` dice merges into it.
int MergedFace(int face, int groupSize);
// A die of this face pays stars (and is cleared) unless it is fixed.
inline bool IsStarFace(int face) { return face > kHighestPlainFace && face <= kMaxFace; }
// Stars a star die pays.
inline int StarsFor(int face) { return face - 6; }
// The points of one merge before the combo: by the target's new face and the group's size.
int MergePoints(int newFace, int groupSize);
// The combo count after one more merged group.
inline int NextCombo(int combo) { return combo <= kMaxCombo - 1 ? combo + 1 : combo; }

// The Classic opening: the faces of the bottom row, column by column. With five columns the
// faces are drawn from 1, 1..2, 1..3, 1..4 and 1..5 and dealt to the columns in a random order.
std::vector<int> ClassicOpeningRow(int width, RandomSource& random);

// What the size of the next piece depends on. Rows name the centre column's cells.
struct PieceSizeInput {
  int gameMode = 0;
  int stageLevel = 1;
  int countCurrentBrick = 1;  // dice of the piece about to fall
  int topFilledBlocks_y = 0;
  bool row2 = false, row3 = false, row4 = false;  // the centre column holds a die there
  int journeyGoalKind = 0;
};
// 1 to 3. `doubleDiceChance` is the app's percentage for the Daily challenge and Journey; a
// value past its range is brought back into it (and kept so).
int PieceSize(const PieceSizeInput& in, int& doubleDiceChance, RandomSource& random);

// Faces of a piece's bottom, second and top die by play type; `stars` are the stars of the game.
int BottomFace(int gameMode, int stars, RandomSource& random);
int SecondFace(int gameMode, int stars, RandomSource& random);
int TopFace(int gameMode, int stars, RandomSource& random);

// A Classic stage of the countdown board: the experience that clears it and the experience
// left after the stage's own wrap.
StageRules StageFor(int stageLevel, int stageExp);
// Cells per second of the slow fall at a Classic stage with that much of its goal filled.
float ClassicSpeed(int stageLevel, int stageExp, int maxStageExp);

// The fixed dice of the daily challenge of that date on a board of `width` x `height`
// (5 columns, at least 5 rows); 0 is an empty cell, 1..7 a fixed die.
Grid<int> DailyLayout(int day, int month, int year, int width, int height);

// The column a tapped piece goes to: the tapped one when the way along the bottom die's row is
// free, else its own. `occupied` answers for cells of the board.
template <class Occupied>
int TapTarget(int x, int y, int tapped, Occupied&& occupied) {
  if (tapped == x) return x;
  const int step = tapped < x ? -1 : 1;
  for (int c = x + step;; c += step) {
    if (occupied(Vector2Int{c, y})) return x;
    if (c == tapped) return tapped;
  }
}

// One landing spot: shown or not, in which row it marks, red (and blinking while high) or white.
struct Spot {
  bool shown = false;
  int row = 0;
  bool red = false;
  float alpha = 0.f;  // of a white spot
};
// The spots of a piece of `dice` dice over a column whose highest resting die is in row
// `top` (`bottomEmpty`: the column holds no die at all).
std::vector<Spot> LandingSpots(int top, bool bottomEmpty, int dice);
// The danger warning shows from this height of the resting dice on.
constexpr int kWarningRow = 4;
// A spot is red when it marks this row or a higher one, and is hidden from kHiddenRow on.
constexpr int kRedRow = 5;
constexpr int kHiddenRow = 8;

// Whether a saved game can be resumed on a board of this size; `why` names the first fault.
bool CanResume(const GameState2048Bricks& state, Vector2Int size, std::string& why);

}  // namespace CountdownRules
