#pragma once
// The rings board. The player drags the next ring piece onto a cell it fits; a cell filled with
// one colour takes that colour off the whole board, and a colour held by every cell of a column,
// row or diagonal comes off that line for points. A small ring taken off by a clear is a star.
// The game is over when the piece fits nowhere (the board is full).
//
// A drop is settled by the rules at once: board, score, stars, records, the next piece and the
// game over are saved in one commit before anything moves; the cells then show it as it
// happened. Boosters, the continue and the last chance work on the same rules' board.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/progression_game_controller.h"
#include "board/random_source.h"
#include "engine/task.h"
#include "modes/rings/game_state_rings.h"
#include "modes/rings/next_ring_controller.h"
#include "modes/rings/rings_controller.h"
#include "modes/rings/rings_rules.h"

class GameController_Rings : public BaseGameControllerT<GameStateRings, ProgressionGameController> {
 public:
  static constexpr int kMaxSide = 5;
  static constexpr int kDefaultSide = 3;
  // The moments of a drop, in seconds after it.
  static constexpr float kLineCheckDelay = 0.1f;
  static constexpr float kScoreDelay = 0.2f;
  static constexpr float kLineEffectDelay = 0.35f;
  static constexpr float kStarFlightDelay = 0.6f;
  static constexpr float kStarLandDelay = 1.6f;
  static constexpr float kNextAfterLines = 1.f;
  static constexpr float kNextAfterNoLine = 0.2f;
  static constexpr float kLineVfxLifetime = 1.f;
  // The daily challenge counts a latch for every check of this many stars or more.
  static constexpr int kDailyStarsForLatch = 3;
  static constexpr int kStageExp = 20;
  static constexpr int kTutorialGoalStars = 2;
  static inline const std::string kLineVfx = "LineVFX";

  // ---- editor data ----
  eng::Prefab emptyBrickPrefab;
  eng::Prefab nextRingPrefab;
  eng::Ref<eng::RectTransform> nextRingParent;
  eng::Ref<eng::RectTransform> lineParent;
  float nextRingVerticalOffset = 160.f;
  float nextRingRestScale = 1.f;
  int startColorsCount = 3;
  int colorsCount = RingsController::kRingColors;
  std::vector<int> scoresForUpgrade;
  std::vector<float> colorsProbabilities;

  // ---- state ----
  eng::Ref<NextRingController> nextRing;
  std::vector<int> colorsIndexes;
  std::vector<float> probabilities;
  int currentColor = 0;
  int currentColorsCount = 0;
  // A drop is being shown: no drop and no booster until it is over.
  bool isAnimating = false;
  // Every draw of the board; null means the game's one random source.
  RandomSource* random = nullptr;

  // ---- the board ----
  void StartGame() override;
  // Resumes the saved board; false (a new game starts) for a finished or unreadable record.
  bool LoadGame();
  void SaveGame() override;
  void SpawnNextRing(bool loaded);
  void SetNextRing(NextRingController* ring);
  void SetTutorialNextRing(NextRingController* ring);
  void OnScoreUpdate();
  void GetProbabilities();
  int MaxRingsCount() const { return RingsRules::MaxRingsCount(board_); }
  // The release of the piece: dropped on the cell nearest its centre when it fits there.
  void RingOnPointerUp(NextRingController* ring);
  void HighlightField(NextRingController* ring, bool value);
  // Drops the piece's rings on the cell; false, changing nothing, when the board is busy, the
  // cell is outside or the piece clashes there.
  bool Drop(Vector2Int cell);
  void CheckGameOver();

  // ---- continue, last chance, boosters ----
  bool SupportsContinue() const override { return true; }
  void ContinueGame() override;
  void LastChance(const ::LastChance& lastChance) override;
  void OnLastChanceCompleted() override;
  void HighlightBricks(bool active) override;
  void HighlightFigures(bool active) override;
  void BoosterExecute(eng::Component* target) override;
  void OnClearGame() override;
  void CheckMergingAfterUsingBooster() override;
  // Leaving for home keeps the experience earned here: every star was booked when it was paid.
  void Pause_GoHome_Save_Temp_GetStars_Multiple() override {}
  using BaseGameController::HighlightField;

  // ---- play types ----
  void SpawnStartingBricks_DailyChallenge_Fixed() override;
  void SpawnStartingBricks_Journey() override;
  void SpawnStartingBricks_Tutorial() override;
  // The HUD for the play type; Classic stages need 20 stars each.
  void SetStateGameMode();

  // ---- for the scene and the tests ----
  const RingsRules::Board& Board() const { return board_; }
  RingsRules::Cell NextPiece() const { return next_; }
  RingsController* CellAt(Vector2Int c) const;
  const std::vector<eng::Ref<Brick>>& EmptyBricks() const { return emptyBricks_; }
  static void RegisterLineVfx();

  void Awake() override;
  void Start() override;

 protected:
  StageRules StageRulesFor(int stageLevel, int stageExp) const override;
  // the stage bar stands for the stage; the play screen's ribbon stays hidden
  bool ShowsStageOnRibbon() const override { return false; }
  std::vector<BrickAt> NumberedBricks() const override { return {}; }

 private:
  RandomSource& Rng();
  void LayoutField();
  void PlaceOnGrid(eng::RectTransform* rt, Vector2Int cell) const;
  void SpawnEmptyBrick(Vector2Int coords);
  void SpawnRingBrick(Vector2Int coords);
  void SpawnRingBricks();
  void ClearBoardView();
  void ShowBoard();
  void DestroyNextRing();
  bool RestoreFrom(const GameStateRings& state, bool logRefusal);
  void ClearCells(const std::vector<Vector2Int>& cells);
  // A booster has changed the board: saved and charged in one commit, then its follow-ups.
  void BoosterActed(BoosterType type, const std::function<void()>& change);
  eng::Task _Defer_ShowDrop(RingsRules::DropResult result, bool gameOver, int epoch);
  eng::Task _Defer_ShowStars(std::vector<Vector2Int> starCells, int epoch);
  void CreateLine(const RingsRules::Line& line);
  void EndDrop(bool gameOver);
  void ResetGetStars();

  RingsRules::Board board_;
  RingsRules::Cell next_ = RingsRules::kEmptyCell;
  std::vector<eng::Ref<Brick>> emptyBricks_;
  bool started_ = false;
  int epoch_ = 0;  // a drop's playback belongs to the board it was made on
};
