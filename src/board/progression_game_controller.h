#pragma once
// The progression layer of every board with play types (Classic, Daily challenge, Journey,
// Tutorial): the play type the board plays, the Classic stage and its bar, the goal panels,
// stars booked and paid, star multiples and high-score records, the goal checks, the four
// level-complete flows, their analytics, and the flags the shared screens set and read.
//
// A mode derives from BaseGameControllerT<ItsState, ProgressionGameController> and supplies
// what differs through the virtual steps below; everything a star payment books is saved the
// moment it is decided, the tasks only wait for what the player sees. See docs/adding_a_mode.md.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "board/base_game_controller.h"
#include "board/classic_stages.h"
#include "core/calendar_date.h"
#include "core/play_type.h"
#include "engine/date_time.h"
#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"
#include "ui/progress_bar.h"

class UserProgress;

class ProgressionGameController : public BaseGameController {
 public:
  // Seconds of the level-complete flows.
  static constexpr float kLevelCompleteDelay = 1.51f;
  static constexpr float kLevelCompleteDelay_Tutorial = 1.01f;
  static constexpr float kSaveRecordsDelay = 1.45f;
  static constexpr float kLightningStep = 0.15f;
  static constexpr int kLightningSteps = 10;
  static constexpr float kEffectGetStarsTime = 1.f;
  // A star payment: the stars fly this long before they land.
  static constexpr float kStarLandDelay = 1.f;
  // The set-ups wait this long before the Classic stage bar shows its numbers.
  static constexpr float kStageBarDelay = 0.5f;
  static constexpr int kJourneyBlockKinds = 7;
  // The journey's goal kind when no app state is there: a star goal.
  static constexpr int kDefaultJourneyGoalKind = 1;

  // ---- the goal panels (BuildGoalPanels makes them); any of them may be missing ----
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
  int gameMode = 0;
  int numberForStars = kDefaultNumberForStars;
  bool switchClearStarBricks = false;
  bool switchClearStarBricks_DoubleCheck = false;  // a move has made a star brick
  bool isTapToPlay = false;
  bool isPopup = false;
  bool isLevelComplete = false;
  bool isLevelComplete_Popup = false;
  bool isUsingBooster = false;
  bool isGoingHome = false;
  bool switchGameOverCaution = false;  // cleared by the level-complete flows

  int stage_Exp = 0;
  int max_Stage_Exp = 20;
  int goalStars_Daily = 5;
  int goal_Latch = 0, count_Latch = 0;
  int goal_Star = 0, count_Star = 0;
  int goal_Score = 0;
  std::array<int, 8> goal_Block_Sub{};
  std::array<int, 8> count_Block_Sub{};
  std::array<int, 100> tempGetStars_Multiple{};

  bool IsClassic() const { return gameMode == static_cast<int>(PlayType::Classic); }
  bool IsPlayType(PlayType t) const { return gameMode == static_cast<int>(t); }

  // ---- hooks of the shared screens ----
  void SetTapToPlay(bool shown) override { isTapToPlay = shown; }
  void SetPopupCovered(bool covered) override { isPopup = covered; }
  bool IsLevelComplete() const override { return isLevelComplete; }
  // A Classic stage whose level-complete flow has raised the stage moves on, once.
  void OnLevelCompletePopupHidden() override { Reset_AfterStageLevelUp(); }
  void SetUsingBooster(bool usingBooster) override { isUsingBooster = usingBooster; }
  void CheckNoUsingBooster() override;
  void Click_ScreenBlocker_Tutorial() override;
  void SetGoingHome(bool goingHome) override { isGoingHome = goingHome; }
  // Classic gives back the stage experience of this visit; pending star records are written.
  void Pause_GoHome_Save_Temp_GetStars_Multiple() override;
  // After a booster: the board is held while star bricks it left are settled.
  void CheckMergingAfterUsingBooster() override;
  int NumberForStars() const override { return numberForStars; }
  // Paused or resumed: a finished game closes the tap-to-play screen, a running one opens it.
  void OnApplicationPause(bool paused) override;

  // ---- start of a game ----
  // gameMode := GameManager::game_mode; an unknown value plays Classic.
  void ReadPlayType();
  void SetInitialStateGameMode();
  void Set_Temp_GetStars_Multiple();
  // The HUD's panels and captions for the play type, and the Classic stage bar.
  void SetStateGameMode();

  // ---- Classic stages ----
  void CheckExpMax();
  void SetDiceImages_Goal(int stageLevel);
  void Reset_AfterStageLevelUp();

  // ---- goal panels, the bars, progression events ----
  void Update_Goal_DailyChallenge();
  // A board whose journey counts other goals (stones) shows and checks them itself.
  virtual void Update_Goal_Journey();
  void Update_Goal_Tutorial();
  void ProgressBar_Gauge_HorizontalBar(float value);
  eng::Task ProgressBar_Gauge_HorizontalBar_SetText(float delay);
  eng::Task ProgressBar_Gauge_HorizontalBar_Delay(float value, float delay);
  void ProgressBar_Goal_Score_Gauge_HorizontalBar(float value);
  eng::Task ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(float delay);
  eng::Task ProgressBar_Goal_Score_Gauge_HorizontalBar_SetText(float delay);
  void Event_GameAnalytics_Progress_Start();
  // ---- what each play type sets up for a new game (a board with nothing to set up leaves it) ----
  virtual void SpawnStartingBricks_DailyChallenge_Fixed() {}
  virtual void SpawnStartingBricks_Journey() {}
  virtual void SpawnStartingBricks_Tutorial() {}
  // The play type's set-up above (Classic has none), then BeginPlayTypeGame.
  void SetUpPlayTypeGame();
  // What a new game of the play type resets and reports once the mode has laid out its board: the
  // play type's continue count, its star tally and the progression start; the tutorial hides the
  // pause button and the booster panel.
  void BeginPlayTypeGame();
  // A tutorial board laid out: the first tutorial plays the main music in light colours and is
  // reported begun; then the bricks may spawn.
  void BeginTutorialGame();
  void Event_GameAnalytics_Progress_Complete();
  void Event_GameAnalytics_Progress_Fail();

  // ---- stars ----
  // A star payment, booked the moment it is decided (the points are already in the score):
  // the player's stars and the play type's count (Classic stage experience, journey stars).
  // The stars land on screen `landDelay` seconds later, where the goal panels, the stage bar
  // and the goal checks follow.
  void UpdateGetStars(int stars, float landDelay = kStarLandDelay);
  // One payment of `stars` by one star brick: Classic writes it at once, Daily and Journey
  // keep it pending until the level ends.
  void RecordMultipleStars(int stars);
  void Add_Temp_GetStars_Multiple(int stars);
  void Save_Temp_GetStars_Multiple();

  // ---- goal checks and level complete ----
  void CheckWin_Journey(int numberItemFixed, int numberBlock);
  virtual void CheckWin_Journey_Win();
  void CheckWin_Tutorial_Win();
  // Each starts its play type's flow: a wait, a guard that lets one flow through, the record
  // of the completion and the level-complete popup.
  virtual void LevelComplete_Classic();
  void LevelComplete_DailyChallenge();
  void LevelComplete_Journey();
  void LevelComplete_Tutorial();

  // ---- high-score records ----
  // Adds to today's, this week's, this month's and this year's records and the home
  // leaderboard's running total, then writes the store to disk.
  static void UpdateMyHighScores(int addStars);
  static int GetWeekNumber(int year, int month, int day, DayOfWeek firstDayOfWeek);

  // The world centre of a cell.
  eng::Vector3 CellWorldPosition(Vector2Int cell) const;

 protected:
  // ---- what the modes supply or change ----
  // The Classic stage's star number and the experience that clears it.
  virtual StageRules StageRulesFor(int stageLevel, int stageExp) const {
    return ClassicStages::CheckExpMax(stageLevel, stageExp);
  }
  // The star number of the tutorial game.
  virtual int TutorialNumberForStars() const { return 5; }
  // Whether Classic names its stage on the play screen's level ribbon too, beside the board's
  // own caption.
  virtual bool ShowsStageOnRibbon() const { return true; }
  // Whether Classic shows the head panel with the best stage level reached.
  virtual bool ShowsBestInClassic() const { return false; }
  // Whether Classic plays at the best stage reached (a new game then starts there); otherwise
  // at the stored stage, which a new game has set back to 1.
  virtual bool PlaysClassicAtBestStage() const { return true; }
  // The board stops what it is showing and is at rest (a stage reset follows).
  virtual void SettleBoard() {}
  // A Classic stage was cleared and play goes on at the next: the board's own change.
  virtual void RaiseBricksAfterStageLevelUp() {}
  // The bricks the journey's lightning strikes and where the star bursts show, column by
  // column. The default reads `field`.
  struct BrickAt {
    Vector2Int cell;
    int number = 0;
    eng::Vector3 position;
  };
  virtual std::vector<BrickAt> NumberedBricks() const;
  // Which bricks a won journey strikes with lightning, and where its star bursts show.
  virtual bool IsJourneyLightningTarget(int number) const { return number >= 1 && number <= 6; }
  virtual bool IsJourneyStarBurstTarget(int number) const { return number >= 1 && number <= 7; }
  // Where the journey's lightning starts: the stage bar, else above the board.
  virtual eng::Vector3 JourneyLightningSource() const;
  // A won daily challenge strikes the lightning targets too, bursting on the same bricks (the
  // countdown board's win); the merge board's daily win has no sweep.
  virtual bool DailyWinStrikesLightning() const { return false; }

  // Game over: the record is marked and saved, GameOver raised, the input blocker shown and
  // the continue offer opened.
  void OpenContinueOffer();
  // Shows the HUD's star-number badge for numberForStars.
  void ShowStarNumberBadge();
  // ---- the play types' set-ups ----
  // The day the daily challenge plays: the one the player chose, else today.
  static eng::DateTime DailyChallengeDate();
  // The HUD's daily caption: the panel's title and the date under it.
  static void ShowDailyChallengeCaption(const eng::DateTime& date);
  // The daily latch goal: only the icon at iconIndex lit under the title, nothing counted
  // yet, and the app told the goal (the board is laying out its bricks).
  void SetUpDailyLatch(const std::string& title, int iconIndex, int goal);
  // The journey level chosen on the level map, kept within the map; a level outside it is
  // logged under the board's tag and written back, so its goal and caption name a real level.
  static int JourneyLevelInMap(const std::string& tag);
  // The running record's score, 0 without one.
  int Score() const;

 private:
  eng::Task _DeferUpdateGetStars(float landAt);
  // The journey's or the tutorial's star goal is met by the stars booked so far.
  bool StarGoalReachedBy(const UserProgress& progress) const;
  eng::Task _DeferLevelComplete_Classic();
  eng::Task _DeferLevelComplete_DailyChallenge();
  eng::Task _DeferLevelComplete_Journey();
  // The lightning from JourneyLightningSource to every lightning target, then the star bursts.
  eng::Task StrikeLightning(bool burstOnLightningTargets);
  eng::Task _DeferLevelComplete_Tutorial();
  eng::Task _DeferCheckMergingAfterUsingBooster();
  void MarkLevelComplete();
  void ShowPopup_Game_Complete();
  void RefreshGoal_Star();
  void RefreshGoal_Block_Sub();

  bool popupMissingLogged_ = false;
};
