#pragma once
// The merge board's rules as plain state and functions: a drop goes in, the new board, score
// and the events it caused come out, each stamped with the time (seconds after the drop) at
// which the board shows it. The controller saves at once and plays the events back; the rules
// never wait on an animation.
//
// A drop settles completely before the next piece comes: every merge step of every dropped
// brick, its chain and its star explosion run one after another on a settled board, and only
// then are the next piece drawn, the board written and game over checked.
#include <optional>
#include <variant>
#include <vector>

#include "board/board_geometry.h"
#include "board/booster_cells.h"
#include "board/booster_type.h"
#include "core/game_state.h"
#include "board/grid.h"
#include "board/random_source.h"
#include "board/vector2_int.h"
#include "engine/math.h"

// The live board: numbers per cell (0 = empty) and the piece on hand, in holder order.
struct MergeBoard {
  Grid<int> field;
  std::vector<int> nextBricks;
};

struct MergeRulesConfig {
  Vector2Int bricksCount{5, 5};
  int bricksToMerge = 3;      // smallest group that merges
  int nextBrickMaxCount = 2;  // largest piece
  int numberForStars = 7;     // a merge result at or above it is a star brick
  float moveDuration = 0.1f;  // one cell of a merging walk (the brick template's move time)
};

// ---- events -------------------------------------------------------------------------------

// One travelling brick of a merge: from its cell along `path` (next cell first, the merge cell last).
struct BrickWalk {
  Vector2Int from;
  std::vector<Vector2Int> path;
};

struct PlacedEvent {
  float time = 0;
  std::vector<Vector2Int> cells;  // piece order
  std::vector<int> numbers;
};

// A group walks into one cell in lock-step (longest walks first, so all arrive together),
// then the target shows `newNumber` and plays its merge animation.
struct MergeStepEvent {
  float time = 0;        // the walk begins; the members' cells are empty from now on
  float arriveTime = 0;  // all have arrived and are gone; the target shows newNumber
  int chain = 0;         // which dropped brick (in resolve order) this chain belongs to
  int stepIndex = 0;     // 0 for the dropped brick's own merge, then 1, 2, ... along the chain
  Vector2Int into;
  int number = 0;
  int newNumber = 0;
  int groupSize = 0;
  std::vector<Vector2Int> group;  // the whole group in flood-fill order, `into` first
  std::vector<BrickWalk> walks;   // every member but `into`, in group order
  int lockSteps = 0;              // length of the longest walk

  // The cell walk w moves to at lock-step s (0-based), or nothing while it waits or is done.
  std::optional<Vector2Int> WalkTarget(std::size_t w, int s) const;
};

struct ScoreAddedEvent {
  float time = 0;
  int amount = 0;
  Vector2Int cell;
  bool starBonus = false;  // 1000 per star, added when the stars land
};

// A merge reached the star number: the brick stays for the explosion.
struct StarFormedEvent {
  float time = 0;
  Vector2Int cell;
  int number = 0;
};

// The 3 by 3 explosion around a star brick: the effect shows from `time`, the bricks go at
// `destroyTime` (the centre first), the effect ends at `effectEndTime`.
struct StarExplosionEvent {
  float time = 0;
  float destroyTime = 0;
  float effectEndTime = 0;
  Vector2Int center;
  std::vector<Vector2Int> cells;      // centre, then its in-grid neighbours and diagonals
  std::vector<Vector2Int> destroyed;  // those that held a brick
};

// The star check chose this brick to pay (at `time`); the stars land at `landTime`.
struct StarPaidEvent {
  float time = 0;
  float landTime = 0;
  Vector2Int cell;
  int number = 0;
  int stars = 0;
  int bonus = 0;
};

// Star bricks left over on the board (e.g. raised by a stage level-up) cleared unpaid, with
// every brick of their number.
struct StarLeftoversClearedEvent {
  float time = 0;
  int number = 0;
  std::vector<Vector2Int> cells;
};

struct NextPieceEvent {
  float time = 0;
  std::vector<int> numbers;
  bool cut = false;  // a pair fitted nowhere and became one brick
};

struct GameOverEvent {
  float time = 0;
};

using MergeEvent = std::variant<PlacedEvent, MergeStepEvent, ScoreAddedEvent, StarFormedEvent, StarExplosionEvent,
                                StarPaidEvent, StarLeftoversClearedEvent, NextPieceEvent, GameOverEvent>;

float EventTime(const MergeEvent& e);

// ---- results ------------------------------------------------------------------------------

struct NextPieceResult {
  std::vector<int> numbers;
  bool cut = false;
};

struct DropResult {
  bool placed = false;            // false: the piece did not fit; nothing changed, no snapshot
  std::vector<MergeEvent> events; // by time
  int scoreGained = 0;            // merges plus star bonuses, already in the state's score
  int starsPaid = 0;              // sum of the StarPaid events
  bool starBrickMade = false;     // a merge reached the star number
  bool gameOver = false;          // the new piece fits nowhere; the state is marked over
  float nextPieceTime = 0;        // the board has settled and the next piece shows
};

// The star check: the star bricks it found and the one it pays for.
struct StarCheckResult {
  bool found = false;
  std::optional<Vector2Int> paidCell;  // the last star brick in column-by-column order
  int paidNumber = 0;
  int stars = 0;
};

struct StarLeftovers {
  int number = 0;
  std::vector<Vector2Int> cells;
};

struct ContinueResult {
  int x = 0;  // the random column
  int y = 0;  // the random row
  // Row height - 2, row y, column x, in that order; each clear's completion is the board's
  // OnLastChanceCompleted.
  std::vector<BoardClear> clears;
};

struct BoosterResult {
  bool proceeded = true;        // what the booster controller is told (the undo's own result for Undo)
  bool snapshotTaken = false;   // every booster but Undo and RemoveFigure pushes one first
  bool acted = false;           // the target was of the right kind and the action ran
  std::vector<BoardClear> clears;
  // When the action's completion (OnBoostersComplete) runs, after the call.
  float completionTime = 0;
  std::optional<NextPieceResult> nextPiece;  // RemoveFigure: the fresh piece
};

struct LoadGameResult {
  bool resumed = false;  // false: start a new game (over any bricks already restored)
  std::optional<NextPieceResult> nextPiece;
};

// ---- the rules ----------------------------------------------------------------------------

class MergeRules {
 public:
  // Durations the animator plays (seconds).
  static constexpr float kMergeAnimationTime = 0.25f;     // merge animation; the chain looks again after it
  static constexpr float kDestroyAnimationTime = 0.25f;   // a brick's destroy animation
  static constexpr float kExplosionDelay = 0.25f;         // star/booster explosion: bricks go after this
  static constexpr float kExplosionEffectTime = 1.0f;     // the explosion effect's life
  static constexpr float kNextPieceDelay = 0.1f;          // after the board settles
  static constexpr float kStarPayDelay = 0.25f;           // star check: pays after this
  static constexpr float kStarFoundWait = 0.25f;          // star check: extra wait when it found a star
  static constexpr float kStarLeftoverWait = 0.25f;       // star check: then the leftover scan
  static constexpr float kStarCheckEndWait = 0.01f;       // star check: then the payment starts
  static constexpr float kStarLandDelay = 1.0f;           // payment: the stars fly this long
  static constexpr int kStarBonus = 1000;                 // score per star
  static constexpr int kMaxNumber = 1000;                 // the largest star brick; a saved board holds no more
  static constexpr int MaxNumber = 7;
  static constexpr float OffsetBetweenNextBricks = 10.f;

  explicit MergeRules(MergeRulesConfig config = {});

  const MergeRulesConfig& Config() const { return config_; }
  void SetNumberForStars(int n) { config_.numberForStars = n; }
  const BoardGeometry& Geometry() const { return geometry_; }

  MergeBoard NewBoard() const;

  static int GetColorIndex(int number) { return number - 1; }
  // n + 1 below the highest regular number; from there n + k - 1 (k bricks).
  int GetMergeNumberUpdate(int baseNumber, int mergedBlocks) const;
  // Uniform in 1 .. numberForStars - 2.
  int GetRandomNumber(RandomSource& random) const;

  bool IsCanPlaceBricks(const Grid<int>& field, int count) const;
  bool IsCanPlaceBricks(const Grid<int>& field, int x, int y, int count) const;

  // Draws the next piece (or restores `saved`) into board.nextBricks.
  NextPieceResult SpawnNextBricks(MergeBoard& board, RandomSource& random,
                                  const std::vector<int>* saved = nullptr) const;
  // Anchored position of brick i of a piece of `count` bricks in its holder.
  static eng::Vector2 NextBrickPosition(int i, int count, float brickWidth, float pivotX);

  // True when the piece on hand fits nowhere.
  bool CheckGameOver(const MergeBoard& board) const;

  // The piece lands on `cells` (one per brick of board.nextBricks, in holder order).
  // Takes the undo snapshot, merges, pays stars, adds score, draws the next piece, writes the
  // board into the state and marks it over when the new piece fits nowhere.
  DropResult Drop(MergeBoard& board, GameState& state, const std::vector<Vector2Int>& cells,
                  RandomSource& random) const;

  // A star check on a board at rest (after a booster): pays the last star brick in column
  // order and clears the leftovers, with the check's waits. `placed` stays false, no piece is
  // drawn and nextPieceTime is when the board has settled.
  DropResult StarCheck(MergeBoard& board, GameState& state) const;

  // After game over, paid for: clears row height - 2, a random row and a random column,
  // counts the continue and empties the undo list. The piece on hand stays.
  ContinueResult ContinueGame(MergeBoard& board, GameState& state, RandomSource& random) const;

  // A booster used on a target cell (RemoveFigure and Undo ignore it). Leaves the board
  // written into the state, as the booster's completion saves it.
  BoosterResult ExecuteBooster(MergeBoard& board, GameState& state, BoosterType type, Vector2Int target,
                               RandomSource& random) const;

  // Rebuilds the board from the saved record (a resumed Classic game, or after an undo).
  LoadGameResult LoadGame(const GameState& state, MergeBoard& board, RandomSource& random) const;
  // The record's side of a new game: score 0, top score not negative, not over, no undo list.
  static void NewGame(GameState& state);
  // SaveGame's board part: the field and the piece into the record.
  static void WriteBoard(const MergeBoard& board, GameState& state);

  // Star bricks: number at or above the star number and at most 1000.
  bool IsStarBrick(int number) const;
  int StarsFor(int number) const { return number + 2 - config_.numberForStars; }
  StarCheckResult CheckStarBricks(const Grid<int>& field) const;
  // Clears every star brick still on the board with all bricks of its number (unpaid).
  std::vector<StarLeftovers> ClearStarLeftovers(Grid<int>& field) const;

 private:
  MergeRulesConfig config_;
  BoardGeometry geometry_;
};
