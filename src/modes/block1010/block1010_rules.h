#pragma once
// The pure side of the 1010 board: the eleven figure shapes and their numbers, where a figure
// fits, and what a placed figure does to the board. A drop is settled here at once (the line
// clears, then the merges of the placed bricks with their stars and the stones they break) and
// the controller only plays the result back; so a move is decided and saved before anything
// moves, and its end runs once.
//
// A board cell holds kEmpty, kStone (-1) or a brick number: 0..3 for the regular bricks, 5 and
// more for a brick that has just merged.
#include <string>
#include <vector>

#include "board/figures.h"
#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"

struct Level;

namespace Block1010Rules {

constexpr int kShapeCount = 11;
constexpr int kEmpty = -100;
constexpr int kStone = -1;
constexpr int kMaxColorIndex = 4;  // regular numbers 0..3
constexpr int kNumberForStars = 6;
constexpr int kBricksToMerge = 2;
constexpr int kStartingBricks = 9;
// Each star a merge pays is worth this many points when it lands.
constexpr int kPointsPerStar = 100;

using Board = Grid<int>;

inline bool IsBrick(int v) { return v >= 0; }
inline bool IsStone(int v) { return v == kStone; }
inline bool IsEmpty(int v) { return v == kEmpty; }

const FigureShape& Shape(int index);
bool IsShape(int index);

// The numbers of a figure's bricks in build order (bottom row first, left to right): the start
// number, then one more each brick, wrapping below maxColorIndex.
std::vector<int> FigureNumbers(const FigureShape& shape, int start, int maxColorIndex = kMaxColorIndex);

// The saved form of one cell: 0 empty, -1 a stone, number + 1 a brick, so a brick numbered 0
// is kept. Decode answers kEmpty for anything that is none of these (a damaged record).
int EncodeCell(int cell);
int DecodeCell(int saved, bool* valid = nullptr);
std::vector<int> EncodeBoard(const Board& board);
// False when the array does not fit the size; `damaged` counts entries read as empty.
bool DecodeBoard(const std::vector<int>& saved, int width, int height, Board& out, int* damaged = nullptr);

// Up, down, left, right, those on the board: the order groups and paths are searched in.
std::vector<Vector2Int> Adjacent(const Board& board, Vector2Int c);
// Left, right, below, above: the order stones beside a cell are broken in.
std::vector<Vector2Int> StoneNeighbours(const Board& board, Vector2Int c);
// The group of equal numbers at `start`, start first, in search order.
std::vector<Vector2Int> GetArea(const Board& board, Vector2Int start);

// The cells of a figure with its lowest-left brick on `at`, given each brick's offset.
std::vector<Vector2Int> FigureCells(Vector2Int at, const std::vector<Vector2Int>& offsets);
bool CanPlace(const Board& board, const std::vector<Vector2Int>& cells);
bool FitsAnywhere(const Board& board, const std::vector<Vector2Int>& offsets);
// The cell offset of each brick of shape `index` turned by `degrees` (a multiple of 90), from
// the figure's lowest-left corner, in build order.
std::vector<Vector2Int> ShapeOffsets(int index, float degrees);

// The full lines, without repeats: every full column (x up, each bottom to top), then every
// full row (y up, each left to right). A line is full when every cell holds a brick; a stone
// keeps its lines from clearing.
std::vector<Vector2Int> LineClearCells(const Board& board);

int GetMergeNumberUpdate(int baseNumber, int mergedBlocks, int numberForStars = kNumberForStars);
// The stars a merged number pays: number - 4 above 4, else none.
int StarsFor(int number);

struct Rules {
  int numberForStars = kNumberForStars;
  int bricksToMerge = kBricksToMerge;
};

// One merge of a drop: the absorbed bricks walk into the target, which takes the new number;
// a number above 4 pays its stars and the brick goes.
struct MergeStep {
  Vector2Int target;
  int before = 0;
  int after = 0;
  std::vector<Vector2Int> absorbed;                // the group but the target, in search order
  std::vector<std::vector<Vector2Int>> paths;      // per absorbed cell, the cells it walks (the last the target)
  std::vector<Vector2Int> stonesBroken;            // in the order they break
  int stars = 0;
  bool targetCleared = false;
};

struct DropResult {
  std::vector<Vector2Int> placed;
  std::vector<Vector2Int> cleared;  // by full lines
  std::vector<MergeStep> merges;
  int points = 0;  // placement, lines, merges and the stars' points
  int stars = 0;
  int stonesBroken = 0;
  bool starBrickMade = false;  // a merge reached the star number
};

// Places `numbers` on `cells` (one each, in order) and settles the board: lines first, then
// the placed bricks that are still there, lowest number first (equal numbers in placing
// order), each merging the group it belongs to. `board` is left at rest.
DropResult Drop(Board& board, const std::vector<Vector2Int>& cells, const std::vector<int>& numbers,
                const Rules& rules = {});

// After a booster: every brick at the star number or above pays number + 2 - numberForStars
// stars and goes (column by column).
struct StarPay {
  Vector2Int cell;
  int number = 0;
  int stars = 0;
};
std::vector<StarPay> StarCheck(Board& board, int numberForStars = kNumberForStars);

// Nine random bricks on distinct empty cells, listed column by column; the cells they took.
std::vector<Vector2Int> SpawnStartingBricks(Board& board, RandomSource& random, int count = kStartingBricks,
                                            int maxColorIndex = kMaxColorIndex);

// The continue's cross: whole columns, then whole rows, from `first` to `last` (kept on the
// board); bricks there go, stones stay. Listed column by column, then row by row, no repeats.
std::vector<Vector2Int> ContinueCells(const Board& board, int first, int last);

// The daily goal (star merges of two or more stars) by the day of the month.
int DailyGoal(int dayOfMonth);

// ---- journey levels ----
// Goal kinds: 0 stones, 1 stars, 2 score (with fixed blocks), 3 stars (with fixed blocks);
// the block-removing kinds 4 and 5 cannot be counted on this board and play as stone goals.
struct JourneySetup {
  int goalKind = 1;
  int goal_Score = 0;
  int goal_Star = 0;
  int goal_Stone = 0;
  int moves = 0;
  std::vector<int> goal_Block_Sub = std::vector<int>(8, 0);
  Board board;  // the level's bricks and stones
};
// Fallback goals where a level sets none that can be reached.
constexpr int kFallbackStarGoal = 3;
constexpr int kRandomStones = 9;
JourneySetup SetUpJourney(const Level& level, int width, int height, RandomSource& random);
int CountStones(const Board& board);

}  // namespace Block1010Rules
