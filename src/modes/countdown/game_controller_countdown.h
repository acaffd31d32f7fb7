#pragma once
// The countdown dice board. A piece of one to three dice stacked in one column falls from the
// top of the centre column; a tap on a column slides it there (when the way along its row is
// free) and drops it. Landed dice merge with touching dice of the same face into the landed
// die, which counts up; loose dice fall into freed cells and chains follow. A face above 7 is a
// star die: it pays stars and clears every die of its face. A die left in the second row from
// the top ends the game.
//
// The falling piece is not in `field` while it falls, so every emptiness test sees only resting
// dice. Every chain runs through completions of the board's own timers, so a die destroyed
// mid-chain (a booster, a leaving scene) never leaves the board waiting.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/brick_pool.h"
#include "board/game_state_2048_bricks.h"
#include "board/level.h"
#include "board/progression_game_controller.h"
#include "board/random_source.h"
#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
#include "modes/countdown/countdown_rules.h"

class GameController_CountDown : public BaseGameControllerT<GameState2048Bricks, ProgressionGameController> {
 public:
  // Timings of the board (seconds).
  static constexpr float kLandTime = 0.25f;
  static constexpr float kSpawnHold = 0.5f;
  static constexpr float kBoosterSettle = 0.25f;
  static constexpr float kStarClearSettle = 1.f;
  static constexpr int kTutorialLane = 3;
  static constexpr int kRisingBufferRows = 60;

  using CellList = std::vector<Vector2Int>;
  using Settled = std::function<void()>;

  // The board of the scene, or null.
  static GameController_CountDown* instance();

  // ---- editor data ----
  float speed = 0.6f;      // rows per second of the slow fall (Classic sets it from the stage)
  float fallSpeed = 18.f;  // rows per second of the drop after a tap
  float moveDuration = 0.08f;  // one cell of a merging walk or a fall
  eng::Ref<eng::RectTransform> fieldBackGround;
  eng::Ref<eng::RectTransform> nextPiecePanel;  // the preview beside the field
  std::array<eng::Ref<eng::RectTransform>, 3> nextBrickPoint;  // the preview's holders, bottom first
  eng::Ref<eng::RectTransform> columnsParent;
  eng::Prefab columnPrefab;
  bool spawnColumns = true;
  std::array<eng::Ref<eng::Image>, 3> LandingSpotImage;
  eng::Ref<eng::Image> LandingLaneImage;
  eng::Ref<eng::Image> LandingLaneImage_Tutorial;
  eng::Ref<eng::Image> ImageGameOverCaution;
  eng::Ref<eng::Image> ImageGameOverArea;
  eng::Ref<eng::RectTransform> Focus_Pointer_Hand;
  eng::Ref<eng::Text> textCountSpawnScrollingborad;
  eng::Ref<eng::Image> imageCountSpawnScrollingborad;

  // ---- the falling piece and the preview ----
  std::array<eng::Ref<NumberedBrick>, 3> nextBrick;     // the preview, bottom first
  std::array<eng::Ref<NumberedBrick>, 3> currentBrick;  // the falling piece, bottom first
  std::array<Vector2Int, 3> currentBrickCoords{};
  int countCurrentBrick = 1;
  int countNextBrick = 1;

  // ---- fall flags ----
  float timeSinceMoveDown = 0.f;
  bool isFalling = false;
  bool isAnimating = false;
  bool isMerging = false;
  bool isLanding = false;
  bool isSpawnNext = false;
  bool isSpawnNextHold = false;
  bool switchOnContinueGame = false;

  // ---- height measures, spots and warnings ----
  std::array<int, 6> topFilledBlocks_y_Lane_x{};
  int topFilledBlocks_y = 0;
  std::array<bool, 3> warning_LandingSpotImage{};
  bool switchWarning_LandingSpotImage = false;
  float timeWarning_LandingSpot = 0.f;
  float timeWarning_GameOverCaution = 0.f;
  float dFadeRatio = 0.f;

  // ---- play types ----
  int level_Journey = 0;
  int stepSpawn = 0, stepSpawnMax = 0, stepRolling = 0;
  int scrollingboard_y = 0;
  Grid<int> scrollingField{5, kRisingBufferRows, -100};
  Grid<int> scrollingFieldFixed{5, kRisingBufferRows, -100};
  int step_Tutorial = 0;
  int position_x_Tutorial = kTutorialLane;

  // Every draw of the board goes through this; null means the game's one random source.
  RandomSource* random = nullptr;

  // ---- the base's hooks ----
  void StartGame() override;
  void SaveGame() override;
  // The record with these cells written empty: dice already paid for but still on screen.
  void SaveGameWithout(const std::vector<Vector2Int>& leftOut);
  // The won day sweeps its lightning over the dice of faces 1 to 6 before the popup.
  bool DailyWinStrikesLightning() const override { return true; }
  void LastChance(const ::LastChance& lastChance) override;
  void OnLastChanceCompleted() override;
  void HighlightBoosterTarget(BoosterType type, bool active) override;
  void HighlightField(bool active) override;
  void HighlightBricks(bool active) override;
  // A booster acts on the board at rest only; a tap meanwhile keeps it waiting.
  void BoosterExecute(eng::Component* target) override;
  void OnBoostersComplete() override;
  void OnStarBricksComplete() override;
  void OnClearGame() override;
  bool SupportsContinue() const override { return true; }
  void ContinueGame() override;
  void CheckStarBrickObjects() override;
  void CheckMergingAfterUsingBooster() override;
  void Click_ScreenBlocker_Tutorial() override;
  void OnLevelCompletePopupHidden() override;
  // Classic resumes the saved game; false when a new game must start.
  virtual bool LoadGame();

  // ---- the fall and the input ----
  void OnTapMove(int value);
  void Move(int value);
  void OnDown();
  void MoveDown(float time);
  void MoveDown_Continue(float time);
  void SpawnStartingBricks();
  void SpawnColumns();

  // ---- draws, dice and the preview ----
  int GetRandomCount_Bricks();
  int GetRandomNumber();
  int GetRandomNumber_1();
  int GetRandomNumber_2();
  static int GetColorIndex(int number) { return number; }
  void SpawnNextBrick();
  void ShowNextBricks();
  NumberedBrick* SpawnBrick(Vector2Int coords, int number);
  NumberedBrick* SpawnBrick_Item_Fixed(Vector2Int coords, int number, bool isItemCoin, bool isItemStar, bool isFixed);

  // ---- merging ----
  void Merge(CellList toMerge, Settled onComplete);
  void Merge_Star(CellList toMerge, Settled onComplete) { Merge(std::move(toMerge), std::move(onComplete)); }
  void Merge_Two(CellList lower, CellList upper, Settled onComplete);
  void Merge_Three(CellList bottom, CellList middle, CellList top, Settled onComplete);
  // Gravity: loose dice fall; the cells they fell into, once they have landed.
  void Normalize(std::function<void(CellList)> onComplete);
  int GetMergeNumberUpdate(int baseNumber, int mergedBlocks);
  int GetMergeScoreUpdate(int blockNumber, int mergedBlocks, eng::RectTransform* rectParent_addScore);
  void UpdateCombo();

  // ---- lanes, spots and the warning ----
  void GetFilledBlocksState();
  void CheckLandingSpots();
  void Reset_LandingSpot();
  void CheckLandingSpot(int indexLane_x);
  void UpdateColors_LandingLane(int indexColor);
  void Update_Warning(float dt);

  // ---- play-type set-ups ----
  void SpawnStartingBricks_DailyChallenge_Fixed() override;
  void SpawnStartingBricks_Journey() override;
  void SpawnStartingBricks_Tutorial() override;
  void LoadLevel(int num);
  void PreCreateItems(const Level& level);
  void PreCreateItems_Scrollingboard(const Level& level);
  void ShowLandingLaneImage_Tutorial(int stepTutorial);
  void Reset_LandingLaneImage_Tutorial();
  void Update_Setp_Journey();

  // ---- for the developer panel and the tests ----
  // The faces of the resting dice (0 empty).
  Grid<int> Faces() const;
  // The board takes a tap now.
  bool TakesTaps() const;
  // The board is at rest with a piece falling (no chain, spawn or flow running).
  bool AtRest() const;
  // A chain of this board's follow-ups is running.
  bool FollowUpRunning() const { return followUps_ > 0; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  StageRules StageRulesFor(int stageLevel, int stageExp) const override {
    return CountdownRules::StageFor(stageLevel, stageExp);
  }
  int TutorialNumberForStars() const override { return CountdownRules::kHighestPlainFace + 1; }
  std::vector<BrickAt> NumberedBricks() const override;

 private:
  struct Pass;
  enum class Arrival { EachGroup, LastGroupOnly };

  RandomSource& Rng();
  // The field, the preview and the danger area sized to the room the board was given.
  void LayoutBoard();
  std::string GameId() const { return gameObject()->name; }
  int Stars() const;
  bool AnyStopFlag() const;
  eng::Vector2 CellPosition(Vector2Int c, float rowOffset = 0.f) const;
  // The centre column's cells of a new piece of n dice, bottom first.
  void PlacePieceCells(int n);
  bool OnPiece(Vector2Int c) const;
  void DrawPiece(float rowOffset);
  // The piece's dice become resting dice.
  void Land();
  void OnLandingComplete();
  void SettleCheck();
  void GameOverNow();
  eng::Task _Defer_UpdateNextBrickObjects();
  // Spawns the falling piece from the preview, or ends the game when its cells are taken.
  bool SpawnPieceFromPreview();
  void DrawNewPreview();
  eng::Task _Defer_UpdateBrickScaleUP(eng::Ref<NumberedBrick> brick);
  // A die that merged into another waits in the pool for the next piece.
  void Recycle(NumberedBrick* die);

  // One pass of a merge operation over `toMerge`; false when it found no group.
  bool RunPass(const CellList& toMerge, Arrival arrival, std::function<void(CellList)> next);
  void Arrive(const std::shared_ptr<Pass>& pass, eng::Ref<NumberedBrick> target, int areaSize, Arrival arrival,
              std::function<void(CellList)> next);
  void AnimateMerge(std::vector<BrickPath> paths, Settled onComplete);
  // Gravity, then the merges of the cells dice fell into, then `afterwards`.
  void SettleFollowUp(Settled afterwards);
  // A fixed die was pulled into a merge: its points and latch now, its flight and goals later.
  void ConsumeFixedDie(int face, eng::Vector3 at);
  // Next piece from the preview after a continue or a last chance: the board plays on.
  void ReleaseWithNewPiece();

  eng::Task _Defer_CheckStarBrickObjects();
  eng::Task _Defer_CheckMergingAfterUsingBooster();
  eng::Task _Defer_UpdateGetLatches(int getLatches, int numberBlock, eng::Vector3 at);
  eng::Task _Defer_ContinueGame();
  eng::Task _Defer_LandingLaneImage_Tutorial(int stepTutorial);
  eng::Task _Defer_Update_Rollingboard();
  void RecomputeSpeed();
  void ShowSpot(int k, Vector2Int cell, eng::Color color);
  // Every piece dice object that is not a resting die is destroyed.
  void DestroyPieceDice();
  void ClearBoardView();
  void PlaceLayout(const Grid<int>& loose, const Grid<int>& fixed);

  EventToken moveToken_ = 0;
  bool subscribed_ = false;
  int followUps_ = 0;
  int comboCount_ = 0;
  bool continueFollowUpDone_ = true;
  BrickPool spare_;
};
