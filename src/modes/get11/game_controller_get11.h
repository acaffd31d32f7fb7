#pragma once
// The tap-to-merge board. Every cell holds a numbered brick; a tap on a brick that touches an
// equal one pulls the whole group of that number into it, which takes a higher number. Bricks
// above the freed cells fall, new ones fall in from above, and a brick that reaches the star
// number pays stars and goes. No two equal bricks touching ends the game.
//
// The numbers on the grid change the moment a step is decided (`field` is the truth, the bricks
// only catch up), so the board can be saved at any point of a chain. What star bricks pay is
// booked, their bricks taken off the board and the board saved in one commit, so a star is
// never paid twice nor lost. While a chain or a follow-up runs the board takes no tap.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/brick_pool.h"
#include "board/progression_game_controller.h"
#include "board/random_source.h"
#include "core/game_state.h"
#include "engine/task.h"
#include "modes/get11/get11_rules.h"

class GameController_Get11 : public BaseGameControllerT<GameState, ProgressionGameController> {
 public:
  // The follow-up after a merge: the blocker, then the star check.
  static constexpr float kFollowUpDelay = 0.15f;
  static constexpr float kFollowUpTail = 0.5f;
  // The star check looks at the board this long after it is asked, and clears what it paid
  // this long after paying.
  static constexpr float kStarCheckDelay = 0.5f;
  static constexpr float kStarClearDelay = 0.25f;
  static constexpr float kAfterStarClearDelay = 0.01f;

  // The first stage's star number until a play type sets its own (the journey and the tutorial
  // keep it).
  static constexpr int kStartNumberForStars = 6;

  GameController_Get11() { numberForStars = kStartNumberForStars; }

  // The tap-to-merge board of the loaded scene, or null.
  static GameController_Get11* instance();

  // ---- editor data ----
  float moveDuration = 0.1f;  // one step of a brick, whatever its length

  // ---- state ----
  bool isAnimating = false;  // a merge, gravity, refill or game over holds the board
  bool isMerging = false;    // a tap waits for its first real merge to take the undo snapshot
  int step_Tutorial = 0;
  // Every draw of the board; null means the game's one random source.
  RandomSource* random = nullptr;

  // ---- the board ----
  void Start() override;
  void StartGame() override;
  // Classic: rebuilds the saved board; false, changing nothing, when a new game must start.
  bool LoadGame();
  void SaveGame() override;
  void SpawnStartingBricks();
  int GetRandomNumber();
  void SpawnBrick(Vector2Int coords, int number);
  // The tap handler of the bricks.
  void OnClick(Brick* brick);
  // A tap on a cell, as OnClick does it; false when the board took no tap.
  bool Tap(Vector2Int cell);
  int GetMergeNumberUpdate(int baseNumber, int mergedBlocks) const;
  static int GetColorIndex(int number) { return number - 1; }
  // Gravity; the completion receives the cells that took a falling brick.
  void Normalize(std::function<void(std::vector<Vector2Int>)> onComplete);
  // Refill; the completion runs once, when the first new brick has landed.
  void SpawnNewBricks(Completion onComplete);
  // No two equal bricks touching ends the game.
  void CheckGameOver();
  // The numbers on the grid (0 = empty).
  Grid<int> Numbers() const;
  // A chain, a follow-up, a game over or a completed level holds the board.
  bool IsBusy() const;
  // A tap's chain, a follow-up or a star payment is still on its way (a game over is not).
  bool IsChainRunning() const;

  // ---- continue, last chance, boosters ----
  bool SupportsContinue() const override { return true; }
  void ContinueGame() override;
  void LastChance(const ::LastChance& lastChance) override;
  void OnLastChanceCompleted() override;
  void HighlightField(bool active) override;
  void HighlightBricks(bool active) override;
  void BoosterExecute(eng::Component* target) override;
  void OnBoostersComplete() override;
  void OnStarBricksComplete() override;
  void OnClearGame() override;

  // ---- progression ----
  // Pays and clears the star bricks on the board a moment from now.
  void CheckStarBrickObjects() override;
  void SpawnStartingBricks_DailyChallenge_Fixed() override;
  void SpawnStartingBricks_Tutorial() override;
  // A journey level asks for stars: its goal rises with the level.
  void SpawnStartingBricks_Journey() override;
  // The HUD for the play type and the Classic stage (the stage stored, not the best one).
  void SetStateGameMode();
  // Star bricks waiting on the board for their check.
  bool AnyStarBrick() const;
  // Leaving for home keeps the stage experience earned on this visit: every star is booked the
  // moment it is paid, and Classic holds no star records back.
  void Pause_GoHome_Save_Temp_GetStars_Multiple() override {}

  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 protected:
  StageRules StageRulesFor(int stageLevel, int stageExp) const override { return Get11Rules::Stage(stageLevel, stageExp); }
  // The tutorial keeps the star number it has.
  int TutorialNumberForStars() const override { return numberForStars; }
  // the stage is named in the board's own goal panel only
  bool ShowsStageOnRibbon() const override { return false; }
  // The bricks that were one and two below the old star number rise with it.
  void RaiseBricksAfterStageLevelUp() override;

 private:
  RandomSource& Rng();
  std::string GameId() const;
  void ClearBoard();
  // A brick whose move has ended waits in the pool for the next refill.
  void Recycle(NumberedBrick* brick);
  void Place(NumberedBrick* brick, eng::Vector2 cell) const;
  void Merge(Vector2Int tapped, Completion onComplete);
  void AnimateMerge(std::vector<BrickPath> paths, Completion onComplete);
  void OnMerged(Vector2Int tapped, int groupSize, Completion onComplete);
  // Gravity, refill, then `then` (the follow-ups of a booster, a clear or a star payment).
  void Settle(Completion then);
  eng::Task _Defer_UpdateNextBrickObjects();
  eng::Task _Defer_CheckStarBrickObjects();
  eng::Task _Defer_OnStarBricksComplete(float delay);
  // The undo booster put the previous snapshot back: show it, in every play type.
  void RestoreAfterUndo() override;

  bool started_ = false;
  int followUps_ = 0;       // after-merge follow-ups running
  int starChecks_ = 0;      // star checks asked and not yet looked
  int starClears_ = 0;      // paid star bricks whose clear chain has not ended
  int lastChances_ = 0;     // continues and last chances whose clears have not ended
  int chainEpoch_ = 0;      // a new game or a continue drops the completions of older chains
  BrickPool spare_;
};
