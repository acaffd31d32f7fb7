// What each play type sets up on the 1010 board, its journey goals and its Classic stages.
#include <algorithm>

#include "board/board_screens.h"
#include "board/level.h"
#include "board/panel_setters.h"
#include "board/theme_controller.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "modes/block1010/game_controller_1010.h"
#include "platform/localization.h"

namespace {
using namespace Block1010Rules;
using Panel = BoardScreens::Panel;
using Caption = BoardScreens::Caption;

using board_panels::App;
using board_panels::At;
using board_panels::Count;
using board_panels::SetActive;
using board_panels::SetText;

// The only goal kind this board counts and shows by itself; Update_Goal_Journey passes the other
// kinds to the base class.
constexpr int kStoneGoalKind = 0;
constexpr int kTutorialGoalStars = 2;
constexpr int kDailyGoalStars = 2;
}  // namespace

// ---- Classic stages ----

StageRules GameController1010::StageRulesFor(int stageLevel, int stageExp) const {
  // Out-of-range input is pulled back into range here: a stage level below 1 counts as stage 1.
  StageRules r;
  r.stageLevel = std::max(1, stageLevel);
  // Experience of 1000 or more keeps only its remainder, so 1250 becomes 250, and a negative value
  // becomes 0.
  r.stageExp = stageExp >= 1000 ? stageExp % 1000 : std::max(0, stageExp);
  r.numberForStars = kNumberForStars;
  const int goal = 10 * r.stageLevel + 10;
  // The goal grows by 10 a stage and then levels off: stage 1 asks 20, stage 5 asks 60, and stage
  // 29 is the first to reach the cap of 300.
  r.max_Stage_Exp = std::min(300, goal <= 0 ? 10 : goal);
  // Experience at or over the goal is a stage clear that was booked but not yet shown (the game
  // stopped in between): it is kept, so the next payment completes the stage.
  return r;
}

// ---- Daily challenge ----

void GameController1010::SpawnStartingBricks_DailyChallenge_Fixed() {
  // The date is read once, so the latch goal and the caption speak of the same day.
  const eng::DateTime date = DailyChallengeDate();
  goalStars_Daily = kDailyGoalStars;
  ShowStarNumberBadge();
  SetUpDailyLatch("Double", 0, DailyGoal(date.Day()));
  ShowDailyChallengeCaption(date);
  Update_Goal_DailyChallenge();
}

// ---- Journey ----

void GameController1010::LoadLevel() {
  GameManager* app = App();
  const int level = JourneyLevelInMap("GameController1010");
  level_Journey = level;
  BoardScreens::Current().SetCaptionText(Caption::textCurrentLevel_Journey, "Journey Lv." + std::to_string(level));

  const Level asset = Level::Load(level, Level::kBlock1010Set);
  const JourneySetup setup = SetUpJourney(asset, field.width, field.height, Rng());
  // The goal kind lives in the game manager, where Update_Goal_Journey and CheckWin_Journey_Win
  // read it back. Without a manager both fall back on kDefaultJourneyGoalKind.
  if (app) app->goal_Journery = setup.goalKind;
  eng::Debug::Log(" GameManager.Instance.goal_Journery= " + std::to_string(setup.goalKind));
  goal_Score = setup.goal_Score;
  goal_Star = setup.goal_Star;
  stepSpawnMax = setup.moves;
  count_Star = 0;
  count_Stone = 0;
  goal_Stone = setup.goal_Stone;
  for (std::size_t k = 0; k < 7; ++k) {
    goal_Block_Sub[k] = setup.goal_Block_Sub[k];
    count_Block_Sub[k] = 0;
  }
  // Every goal panel goes dark first, so none stays lit from another goal kind; for a stone goal
  // the closing Update_Goal_Journey turns the stone panel on again. That call also draws the
  // counts, so it has to come after the goals and counts are set.
  for (eng::GameObject* panel : {Goal_Latch.get(), Goal_Star.get(), Goal_Block.get(), Goal_Stone.get()})
    if (panel) panel->SetActive(false);
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  ApplySetUp(setup.board);
  if (app) app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
  Update_Goal_Journey();
}

void GameController1010::Update_Goal_Journey() {
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  if (kind != kStoneGoalKind) {
    SetActive(Goal_Stone, false);
    ProgressionGameController::Update_Goal_Journey();
    return;
  }
  SetActive(Goal_Stone, true);
  SetText(txtGoal_Stone, Count(count_Stone, goal_Stone));
}

// Tests the journey goal and, once it is reached, starts the level-complete flow. The
// isLevelComplete check lets a level be won only once, since HoldForLevelComplete sets that flag
// at the end.
void GameController1010::CheckWin_Journey_Win() {
  if (!IsPlayType(PlayType::Journey) || isLevelComplete) return;
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  bool reached = false;
  switch (kind) {
    case kStoneGoalKind: {
      // Numbers() gives the board as it will settle, so stones broken by a drop still being played
      // back are already gone from this count.
      const int left = CountStones(Numbers());
      // Progress is worked out from the stones that remain: a goal of 5 with 2 left gives 3. The
      // floor of 0 covers a board holding more stones than the goal.
      count_Stone = std::max(0, goal_Stone - left);
      SetText(txtGoal_Stone, Count(count_Stone, goal_Stone));
      reached = goal_Stone > 0 && count_Stone > 0 && left == 0;
      break;
    }
    case 2:
      if (goal_Score > 0 && Score() > 0) {
        SetText(txtGoal_Score, std::to_string(goal_Score));
        reached = Score() >= goal_Score;
      }
      break;
    case 1:
    case 3:
      // The star total is taken afresh from the saved progress, replacing whatever count_Star
      // held.
      count_Star = UserProgress::Current().Stars_Journey();
      SetText(txtGoal_Star, Count(count_Star, goal_Star));
      reached = goal_Star > 0 && count_Star >= goal_Star;
      break;
    default:
      break;
  }
  if (!reached) return;
  isPopup = true;
  LevelComplete_Journey();
  HoldForLevelComplete();
}

void GameController1010::HoldForLevelComplete() {
  // one flow, and no more drops, until its popup takes over
  isLevelComplete = true;
  BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
}

// ---- Tutorial ----

void GameController1010::SpawnStartingBricks_Tutorial() {
  // The goal stands before Update_Goal_Tutorial shows it, and the step and popup flag are set
  // before BeginTutorialGame runs.
  count_Star = 0;
  goal_Star = kTutorialGoalStars;
  Update_Goal_Tutorial();
  step_Tutorial = 1;
  isPopup = true;
  BeginTutorialGame();
}
