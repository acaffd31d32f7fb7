#pragma once
// The merge board. The player drags a piece of one or two numbered bricks onto the grid; groups
// of three or more equal neighbours merge into the dropped brick, chains follow, and a brick
// that reaches the star number pays stars and explodes with its eight neighbours.
//
// The rules (MergeRules) settle a whole drop at once: the board, the score, the next piece and
// game over are decided and saved before anything moves. The controller then plays the events
// the rules reported back as brick animations, each at the time the rules stamped on it. While
// that playback runs the grid of brick objects (`field`) follows the animation; `Board()` holds
// the settled numbers. Anything that acts on the bricks mid-playback (a booster) first lets the
// playback jump to its end.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "board/next_brick_controller.h"
#include "board/progression_game_controller.h"
#include "board/random_source.h"
#include "engine/task.h"
#include "modes/merge/merge_rules.h"
#include "modes/merge/play_type_setup.h"

// The progression layer (play types, stages, goals, stars, level complete) is the shared
// ProgressionGameController; this class is the merge rules and their playback.
class GameController_Merged : public BaseGameControllerT<GameState, ProgressionGameController> {
 public:
  static constexpr int MaxNumber = 7;
  static constexpr float OffsetBetweenNextBricks = MergeRules::OffsetBetweenNextBricks;
  // A piece brick pops in over this long.
  static constexpr float kPopInTime = 0.25f;

  // The merge board of the loaded scene, or null. Screens shared with other boards use
  // BaseGameController::Current() instead.
  static GameController_Merged* instance();

  // ---- editor data ----
  int bricksToMerge = 3;
  int nextBrickMaxCount = 2;
  eng::Prefab emptyBrickTemplate;
  eng::Ref<NextBrickController> nextBrickController;
  eng::Ref<eng::GameObject> nextBrickAnimator;  // shown while the piece holds two bricks
  float moveDuration = 0.1f;                    // one cell of a merging walk

  // ---- state ----
  bool isAnimating = false;  // a drop's animation is playing
  bool isMerging = false;    // cleared by a continue

  // ---- the board ----
  void StartGame() override;
  // Classic: resumes the saved board; false when a new game must start.
  bool LoadGame();
  void SaveGame() override;
  // A fresh piece, or the saved one when `saved` is given.
  void SpawnNextBricks(const std::vector<int>* saved = nullptr);
  bool IsCanPlaceBricks(int count) const;
  bool IsCanPlaceBricks(int x, int y, int count) const;
  void SpawnBrick(Vector2Int cell, int number);
  void SpawnEmptyBrick(Vector2Int cell);
  int GetRandomNumber();
  int GetMergeNumberUpdate(int baseNumber, int mergedBlocks) const;
  static int GetColorIndex(int number) { return MergeRules::GetColorIndex(number); }
  void OnNextBrickClick(NextBrickController* holder);
  void OnNextBrickPointerUp(NextBrickController* holder);
  // After a drop has settled: when the piece fits nowhere the game is over.
  void CheckGameOver();

  // ---- continue, boosters and hooks of the base ----
  bool SupportsContinue() const override { return true; }
  void ContinueGame() override;
  void LastChance(const ::LastChance& lastChance) override;
  void OnLastChanceCompleted() override;
  void HighlightFigures(bool active) override;
  void BoosterExecute(eng::Component* target) override;
  void OnFigureRemoved(FigureController* figure) override;
  void OnClearGame() override;

  // A star check on the board at rest: decided and saved at once, then shown.
  void CheckStarBrickObjects() override;

  // ---- play-type set-ups ----
  void SpawnStartingBricks_DailyChallenge_Fixed() override;
  void SpawnStartingBricks_Journey() override;
  void SpawnStartingBricks_Tutorial() override;

  // ---- for the scene, the developer panel and tests ----
  const MergeBoard& Board() const { return board_; }
  // The draws of the rules; the engine's generator unless replaced (null restores it).
  void SetRandomSource(RandomSource* random);
  bool IsPlayingBack() const { return playbackNext_ < playback_.size(); }
  // Shows the end of the running playback at once.
  void FinishPlayback();
  // When the running playback is over (0 when none runs), in seconds from now.
  float PlaybackTimeLeft() const;

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  struct PlaybackStep {
    float at = 0;
    std::function<void(bool instant)> run;
  };

  MergeRules& Rules();
  RandomSource& Random() const;
  std::string GameId() const;
  // Numbers of the brick objects on the grid (the truth at rest: boosters act on the objects).
  void SyncBoardFromField();
  void ClearBoardView();
  void SpawnBoardView(bool popIn);
  NumberedBrick* MakeBrick(eng::Transform* parent, int number);
  void ShowNextBricks(const std::vector<int>& numbers);
  void DestroyNextBricks();
  void PopIn(NumberedBrick* brick, float delay);
  void RestoreAfterUndo() override;

  // Star payments of a settled drop or check.
  void PayStars(const DropResult& result);
  eng::Task _DeferStarPaid(Vector2Int cell, int stars, float payAt);

  // Steps of the progression layer.
  void SettleBoard() override { FinishPlayback(); }
  // The two highest numbers rise with the new stage's star number.
  void RaiseBricksAfterStageLevelUp() override;

  // Playback of a drop.
  // `shownTopBefore`: the top score the counter showed before the rules settled the move.
  void BeginPlayback(const DropResult& result, int shownTopBefore);
  // Points a settled move earned reach the score counters when the player sees them earned.
  eng::Task _DeferShowScore(int amount, float at, int epoch);
  void ShowAllScore();
  void AddMergeStep(const MergeStepEvent& ev);
  void AddExplosion(const StarExplosionEvent& ev);
  void AnimateDestroyBrick(NumberedBrick* brick, bool instant);
  eng::GameObject* SpawnEffect(const std::string& path, Vector2Int cell, eng::Vector2 size, float life);
  // The piece's holder sized to the field's cells (the launcher sizes the board).
  void LayOutNextBrickHolder();
  eng::Task MergeBricks(int generation);
  void EndPlayback();

  MergeRules rules_;
  MergeBoard board_;
  RandomSource* random_ = nullptr;

  std::vector<PlaybackStep> playback_;
  std::size_t playbackNext_ = 0;
  float playbackStart_ = 0;
  int playbackGeneration_ = 0;
  int scoreEpoch_ = 0;  // held-back points of an earlier board are never shown on this one
};
