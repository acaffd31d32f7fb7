#pragma once
// The 1010 board. Three slots below the grid each hold a figure of one to four numbered bricks;
// the player drags one onto free cells. Full rows and columns clear, then each placed brick
// that is still there merges the group of equal numbers it belongs to; the merged brick pays
// stars and goes, and the stones beside the merged cells break. Used slots are dealt anew once
// all three are used; no waiting figure fitting anywhere ends the game. It plays in the four
// play types on the shared progression layer.
//
// A drop is settled by the rules at once: the board, the score, the stars and the record are
// decided and saved before anything moves, then the move is played back. The board takes no
// drop and no booster while that playback runs, so every move ends once, on a settled board.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/brick_pool.h"
#include "board/figure_controller.h"
#include "board/figure_slots_board.h"
#include "board/progression_game_controller.h"
#include "modes/block1010/block1010_rules.h"
#include "modes/block1010/game_state_1010.h"

class GameController1010 : public FigureSlotsBoardT<GameState1010, ProgressionGameController> {
 public:
  static constexpr int MaxNumber = 4;
  // The continue clears these whole columns and rows (the journey's board takes a wider cross).
  static constexpr int kContinueFirst = 3, kContinueLast = 5;
  static constexpr int kContinueFirst_Journey = 4, kContinueLast_Journey = 7;
  static constexpr float kStep = 0.25f;  // a brick's merge and destroy clips

  // The 1010 board of the loaded scene, or null.
  static GameController1010* instance();

  // ---- editor data ----
  int bricksToMerge = Block1010Rules::kBricksToMerge;
  int maxColorIndex = Block1010Rules::kMaxColorIndex;
  float moveDuration = 0.07f;  // one cell of a merging walk
  // The journey's stone goal.
  eng::Ref<eng::GameObject> Goal_Stone;
  eng::Ref<eng::Text> txtGoal_Stone;

  // ---- state ----
  int goal_Stone = 0, count_Stone = 0;
  int stepSpawnMax = 0;
  int step_Tutorial = 0;
  int level_Journey = 0;

  // ---- the base's hooks ----
  void StartGame() override;
  void SaveGame() override;
  void OnLastChanceCompleted() override;
  void OnBoostersComplete() override;
  void OnFigureRemoved(FigureController* figure) override;
  void OnClearGame() override;
  bool SupportsContinue() const override { return true; }
  void ContinueGame() override;
  void CheckStarBrickObjects() override;
  void OnLevelCompletePopupHidden() override;

  // ---- the board ----
  virtual bool LoadGame();
  static int GetColorIndex(int number) { return number - 1; }
  // The numbers of the board as they stand (after a drop: as it will settle).
  Block1010Rules::Board Numbers() const;
  NumberedBrick* SpawnBrick(Vector2Int coords, int number);
  void SpawnStartingBricks();
  void SpawnNewFigures();
  void SpawnNewFigures_Index(int slot);
  // `start` is the first brick's number of a restored figure; a new figure draws it.
  void SpawnFigure(FigureController* slot, int figureIndex, float rotation, const int* start = nullptr);
  // The release of a dragged figure: it lands when every brick is over a free cell.
  void FigureOnPointerUp(FigureController* slot) override;
  // Lands the slot's figure on these cells (one per brick, in the slot's order); false, and
  // nothing changes, when the board is busy or a cell is outside or taken.
  bool PlaceFigure(FigureController* slot, const std::vector<Vector2Int>& coords);
  bool IsCanPlaceFigure(int x, int y, FigureController* slot) const;
  // The cells a slot's figure takes with its lowest-left brick on (x, y); empty for an empty slot.
  std::vector<Vector2Int> FigureCells(int x, int y, FigureController* slot) const;
  void CheckGameOver();
  // Whether a drop would be taken now.
  bool TakesDrops() const;
  // Shows a number on a brick: its colour, its label, or the stone and star looks.
  static void Paint(NumberedBrick* brick, int number);

  // ---- play-type set-ups ----
  void SpawnStartingBricks_DailyChallenge_Fixed() override;
  void LoadLevel();
  void SpawnStartingBricks_Tutorial() override;

  // ---- progression steps of this board ----
  void Update_Goal_Journey() override;
  void CheckWin_Journey_Win() override;

  void Start() override;
  void OnDestroy() override;

 protected:
  StageRules StageRulesFor(int stageLevel, int stageExp) const override;
  int TutorialNumberForStars() const override { return Block1010Rules::kNumberForStars; }
  // the goal panel beside the star number already names the stage
  bool ShowsStageOnRibbon() const override { return false; }
  bool ShowsBestInClassic() const override { return true; }
  bool PlaysClassicAtBestStage() const override { return false; }
  bool IsJourneyLightningTarget(int number) const override { return number >= 0 && number <= 6; }
  void SettleBoard() override { FinishPlayback(); }

 private:
  const char* LogTag() const override { return "GameController1010"; }
  void LayoutField();
  void ClearBoard();
  void SaveBoard(const Block1010Rules::Board& board);
  // The moves of a settled drop, played at their times; EndOfMove after the last.
  void BeginPlayback(const Block1010Rules::DropResult& result, Grid<eng::Ref<NumberedBrick>> at);
  // When each merge's bricks meet, in seconds from the drop.
  static std::vector<float> MergeArrivals(const Block1010Rules::DropResult& result, float moveDuration);
  void After(float delay, std::function<void()> step);
  void FinishPlayback();
  void EndOfMove();
  void BreakStone(NumberedBrick* stone);
  // A brick that merged, cleared or broke away waits for the next deal instead of going.
  void Recycle(NumberedBrick* brick);
  // What a brick's last clip ends with: Recycle, or its destruction once the board is gone.
  std::function<void()> Recycler(NumberedBrick* brick);
  void ShowStars(int stars, eng::Vector3 at);
  // A won level holds the board until its popup takes over.
  void HoldForLevelComplete();
  void ApplySetUp(const Block1010Rules::Board& board);

  // Brick objects a playback still shows after they left the grid.
  std::vector<eng::Ref<NumberedBrick>> leaving_;
  int epoch_ = 0;  // a new game or an undo ends the steps of the playback before it
  bool started_ = false;
  bool restoringUndo_ = false;
  // merged and cleared bricks, dealt again as figure bricks
  BrickPool spare_;
};
