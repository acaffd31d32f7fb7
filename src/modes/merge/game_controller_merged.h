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
#include "board/game_state.h"
#include "board/next_brick_controller.h"
#include "board/random_source.h"
#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
#include "modes/merge/calendar_date.h"
#include "modes/merge/merge_rules.h"
#include "modes/merge/play_type_setup.h"
#include "modes/merge/progress_bar.h"

class GameController_Merged : public BaseGameControllerT<GameState> {
 public:
  static constexpr int MaxNumber = 7;
  static constexpr float OffsetBetweenNextBricks = MergeRules::OffsetBetweenNextBricks;
  // The set-ups wait this long before the Classic stage bar shows its numbers.
  static constexpr float kStageBarDelay = 0.5f;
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

  // The goal panels; any of them may be missing.
  eng::Ref<eng::Image> imageStarNumberBlock;  // badge of the highest regular number
  eng::Ref<eng::Text> textStarNumberBlock;
  eng::Ref<eng::Text> textCurrentLevel;  // Classic "Lv." caption on the goal panel
  eng::Ref<eng::GameObject> imageGoalCurrentLevel_Lock;
  std::vector<eng::Ref<eng::GameObject>> GiftBox;
  eng::Ref<ProgressBar> Gauge_HorizontalBar;  // Classic stage experience
  eng::Ref<eng::GameObject> Goal_Latch;       // Daily challenge
  std::vector<eng::Ref<eng::GameObject>> Goal_Latch_Image;
  eng::Ref<eng::Text> txtGoal_Latch;
  eng::Ref<eng::Text> txtGoal_Latch_Title;
  eng::Ref<eng::GameObject> Goal_Star;  // Journey and Tutorial
  eng::Ref<eng::Text> txtGoal_Star;
  eng::Ref<ProgressBar> Goal_Score_Gauge_HorizontalBar;  // Journey score goals
  eng::Ref<eng::Text> txtGoal_Score;
  eng::Ref<eng::GameObject> Goal_Block;  // Journey block goals
  std::vector<eng::Ref<eng::GameObject>> Goal_Block_Sub;
  std::vector<eng::Ref<eng::Text>> txtGoal_Block_Sub;
  std::vector<eng::Ref<eng::GameObject>> imageGoal_Block_Sub_Checker;
  eng::Ref<eng::GameObject> Effect_GetStars;  // restarted for each star payment

  // ---- state ----
  bool isAnimating = false;  // a drop's animation is playing
  bool isMerging = false;    // cleared by a continue
  int numberForStars = 7;
  bool switchClearStarBricks = false;
  bool switchClearStarBricks_DoubleCheck = false;  // a merge has made a star brick
  int gameMode = 0;
  bool isTapToPlay = false;
  bool isPopup = false;
  bool isLevelComplete = false;
  bool isLevelComplete_Popup = false;
  bool isUsingBooster = false;
  bool isGoingHome = false;
  bool switchGameOverCaution = false;  // cleared by the level-complete flows; never set here

  int stage_Exp = 0;
  int max_Stage_Exp = 20;
  int goalStars_Daily = 5;
  int goal_Latch = 0, count_Latch = 0;
  int goal_Star = 0, count_Star = 0;
  int goal_Score = 0;
  std::array<int, 8> goal_Block_Sub{};
  std::array<int, 8> count_Block_Sub{};
  std::array<int, 100> tempGetStars_Multiple{};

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

  void SetTapToPlay(bool shown) override { isTapToPlay = shown; }
  void SetPopupCovered(bool covered) override { isPopup = covered; }
  bool IsLevelComplete() const override { return isLevelComplete; }
  // A Classic stage whose level-complete flow has raised the stage moves on, once.
  void OnLevelCompletePopupHidden() override;
  void SetUsingBooster(bool usingBooster) override { isUsingBooster = usingBooster; }
  void CheckNoUsingBooster() override;
  void Click_ScreenBlocker_Tutorial() override;
  void SetGoingHome(bool goingHome) override { isGoingHome = goingHome; }
  // Classic gives back the stage experience of this visit; pending star records are written.
  void Pause_GoHome_Save_Temp_GetStars_Multiple() override;
  // After a booster: the board is held while star bricks it left are settled.
  void CheckMergingAfterUsingBooster() override;
  // A star check on the board at rest: decided and saved at once, then shown.
  void CheckStarBrickObjects() override;
  int NumberForStars() const override { return numberForStars; }

  // ---- play types and Classic stages ----
  void SetInitialStateGameMode();
  void SetStateGameMode();
  void CheckExpMax();
  void SetDiceImages_Goal(int stageLevel);
  void Reset_AfterStageLevelUp();
  void SpawnStartingBricks_DailyChallenge_Fixed();
  void SpawnStartingBricks_Journey();
  void SpawnStartingBricks_Tutorial();
  void Set_Temp_GetStars_Multiple();

  // ---- goal panels, the stage bar, progression events ----
  void Update_Goal_DailyChallenge();
  void Update_Goal_Journey();
  void Update_Goal_Tutorial();
  void ProgressBar_Gauge_HorizontalBar(float value);
  eng::Task ProgressBar_Gauge_HorizontalBar_SetText(float delay);
  eng::Task ProgressBar_Gauge_HorizontalBar_Delay(float value, float delay);
  void ProgressBar_Goal_Score_Gauge_HorizontalBar(float value);
  eng::Task ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(float delay);
  void Event_GameAnalytics_Progress_Start();
  void Event_GameAnalytics_Progress_Complete();
  void Event_GameAnalytics_Progress_Fail();

  // ---- stars ----
  // Seconds of the level-complete flows.
  static constexpr float kLevelCompleteDelay = 1.51f;
  static constexpr float kLevelCompleteDelay_Tutorial = 1.01f;
  static constexpr float kSaveRecordsDelay = 1.45f;
  static constexpr float kLightningStep = 0.15f;
  static constexpr int kLightningSteps = 10;
  static constexpr float kEffectGetStarsTime = 1.f;

  // A star payment, booked the moment it is decided (the points are already in the score):
  // the player's stars and the play type's count (Classic stage experience, journey stars).
  // The stars land on screen `landDelay` seconds later, where the goal panels, the stage bar
  // and the goal checks follow.
  void UpdateGetStars(int stars, float landDelay = MergeRules::kStarLandDelay);
  // One payment of `stars` by one star brick: Classic writes it at once, Daily and Journey
  // keep it pending until the level ends.
  void RecordMultipleStars(int stars);
  void Add_Temp_GetStars_Multiple(int stars);
  void Save_Temp_GetStars_Multiple();

  // ---- goal checks and level complete ----
  void CheckWin_Journey(int numberItemFixed, int numberBlock);
  void CheckWin_Journey_Win();
  void CheckWin_Tutorial_Win();
  // Each starts its play type's flow: a wait, a guard that lets one flow through, the record
  // of the completion and the level-complete popup.
  virtual void LevelComplete_Classic();
  void LevelComplete_DailyChallenge();
  void LevelComplete_Journey();
  void LevelComplete_Tutorial();
  eng::Task ProgressBar_Goal_Score_Gauge_HorizontalBar_SetText(float delay);

  // ---- high-score records ----
  // Adds to today's, this week's, this month's and this year's records and the home
  // leaderboard's running total, then writes the store to disk.
  void UpdateMyHighScores(int addStars);
  static int GetWeekNumber(int year, int month, int day, DayOfWeek firstDayOfWeek);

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
  void OnApplicationPause(bool paused) override;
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
  void RestoreAfterUndo();
  void ShowStarNumberBadge();
  bool IsClassic() const { return gameMode == static_cast<int>(PlayType::Classic); }
  bool IsPlayType(PlayType t) const { return gameMode == static_cast<int>(t); }

  // Stars and level complete.
  void PayStars(const DropResult& result);
  eng::Task _DeferStarPaid(Vector2Int cell, int stars, float payAt);
  eng::Task _DeferUpdateGetStars(float landAt);
  eng::Task _DeferLevelComplete_Classic();
  eng::Task _DeferLevelComplete_DailyChallenge();
  eng::Task _DeferLevelComplete_Journey();
  eng::Task _DeferLevelComplete_Tutorial();
  eng::Task _DeferCheckMergingAfterUsingBooster();
  void MarkLevelComplete();
  void ShowPopup_Game_Complete();
  eng::Vector3 CellWorldPosition(Vector2Int cell) const;
  void RefreshGoal_Star();
  void RefreshGoal_Block_Sub();

  // Playback of a drop.
  void BeginPlayback(const DropResult& result);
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
  bool popupMissingLogged_ = false;
};
