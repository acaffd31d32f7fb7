// The play types of the tap-to-merge board: their set-ups, the HUD of each, the Classic stage,
// and the star bricks paid out as stars.
#include <algorithm>

#include "board/board_screens.h"
#include "board/panel_setters.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "modes/get11/game_controller_get11.h"

namespace {
using Panel = BoardScreens::Panel;
using board_panels::App;
using board_panels::At;
using board_panels::SetActive;
using board_panels::SetText;

// The journey's goal kind that asks for stars.
constexpr int kJourneyStarGoal = 1;
constexpr int kTutorialGoalStars = 2;
}  // namespace

// ---- set-ups ----------------------------------------------------------------------------------

void GameController_Get11::SpawnStartingBricks_DailyChallenge_Fixed() {
  // The star number is set before ShowStarNumberBadge is called. Day 7, for example, gives 7 % 3 =
  // 1: star number 7, latch goal 4 and star goal 5.
  const Get11Rules::DailyDay day = Get11Rules::DailyChallengeDay(DailyChallengeDate().Day());
  numberForStars = day.numberForStars;
  ShowStarNumberBadge();
  goalStars_Daily = day.goalStars_Daily;
  SetUpDailyLatch(day.title, day.iconIndex, day.goal_Latch);
  Update_Goal_DailyChallenge();
}

// Without an app the level counts as 1. The star number is left as it stands; only the goal
// depends on the level.
void GameController_Get11::SpawnStartingBricks_Journey() {
  GameManager* app = App();
  const int level = std::max(1, app ? app->level_Journery : 1);
  if (app) app->goal_Journery = kJourneyStarGoal;
  count_Star = 0;
  goal_Star = Get11Rules::JourneyGoalStars(level);
  Update_Goal_Journey();
}

void GameController_Get11::SpawnStartingBricks_Tutorial() {
  count_Star = 0;
  goal_Star = kTutorialGoalStars;
  Update_Goal_Tutorial();
  // The begin event is logged only while the "complete_the_tutorial" key is absent, so replaying a
  // finished tutorial does not report a new start.
  step_Tutorial = 1;
  isPopup = true;
  GameManager* app = App();
  if (app && !eng::PlayerPrefs::HasKey("complete_the_tutorial")) app->LogEvent_FirebaseAnalytics_EventTutorialBegin();
  if (app) app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
}

// ---- the HUD and the Classic stage -------------------------------------------------------------

void GameController_Get11::SetStateGameMode() {
  BoardScreens& screens = BoardScreens::Current();
  // The four panels are hidden first, so switching play type leaves none behind; each case then
  // turns on only what it needs, and only Classic goes on past the switch.
  for (Panel p : {Panel::Panel_Star, Panel::Panel_dayMMMMd, Panel::Panel_Rank, Panel::Panel_Best})
    screens.SetPanelActive(p, false);
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::DailyChallenge:
      screens.SetPanelActive(Panel::Panel_dayMMMMd, true);
      SetActive(Goal_Latch, true);
      return;
    case PlayType::Journey:
    case PlayType::Tutorial:
      return;
    case PlayType::Classic:
      break;
  }
  screens.SetPanelActive(Panel::Panel_Best, true);
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(true);
  // the stage stored is the stage played (a new game has just set it back to 1)
  CheckExpMax();
  UserProgress& progress = UserProgress::Current();
  stage_Exp = progress.Stage_Exp();
  SetDiceImages_Goal(progress.Stage_Level());
  RunTask(ProgressBar_Gauge_HorizontalBar_SetText(kStageBarDelay));
  // With 5 experience of a maximum of 20 the bar goes to 0.25. A maximum of 0 gives an empty bar
  // instead of a division by zero, and surplus experience stops at 1.
  const float value = max_Stage_Exp > 0 ? static_cast<float>(progress.Stage_Exp()) / static_cast<float>(max_Stage_Exp) : 0.f;
  RunTask(ProgressBar_Gauge_HorizontalBar_Delay(std::min(value, 1.f), kStageBarDelay));
  // a stage whose experience was earned in full before the game was left is cleared now
  if (progress.Stage_Exp() >= max_Stage_Exp && !isLevelComplete) {
    // The flag is raised before the completion starts, so another call of this method does not
    // start it a second time.
    isLevelComplete = true;
    screens.SetPanelActive(Panel::ScreenBlocker, true);
    LevelComplete_Classic();
  }
}

// With a star number of 6, a 4 becomes 5 and a 5 becomes 6, while a 3 stays. Colour follows the
// new number, and empty cells are skipped.
void GameController_Get11::RaiseBricksAfterStageLevelUp() {
  for (const eng::Ref<NumberedBrick>& b : field.cells) {
    NumberedBrick* brick = b.get();
    if (!brick || brick->Number() < numberForStars - 2) continue;
    const int raised = brick->Number() + 1;
    brick->SetNumber(raised);
    brick->SetColorIndex(GetColorIndex(raised));
    brick->DoMergingAnimation();
  }
}

// ---- star bricks ---------------------------------------------------------------------------------

void GameController_Get11::CheckStarBrickObjects() {
  // The check is counted and the switch raised when it is asked, not when it looks, so the board
  // already counts as waiting during the delay.
  ++starChecks_;
  switchClearStarBricks = true;
  RunTask(_Defer_CheckStarBrickObjects());
}

eng::Task GameController_Get11::_Defer_CheckStarBrickObjects() {
  // The epoch is taken before the first wait; a different value afterwards means a new game or a
  // continue has replaced the chain this check belonged to.
  const int epoch = chainEpoch_;
  co_await eng::Delay(kStarCheckDelay);
  if (epoch != chainEpoch_ || !gameState) co_return;
  --starChecks_;

  // Holds its own reference to the brick, because the payment empties the grid cells while the
  // bricks still have to be animated.
  struct Paid {
    eng::Ref<NumberedBrick> brick;
    int stars = 0;
  };
  std::vector<Paid> paid;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      eng::Ref<NumberedBrick>& cell = field[{x, y}];
      const NumberedBrick* brick = cell.get();
      if (!brick || brick->IsFixed() || !Get11Rules::IsStarBrick(brick->Number(), numberForStars)) continue;
      // A brick right at the star number pays 2 stars and each number above adds one: with star
      // number 6, an 8 pays 4.
      paid.push_back({cell, Get11Rules::StarsFor(brick->Number(), numberForStars)});
    }
  if (paid.empty()) {
    // This check found nothing, but the switch must stay on while another check or an earlier
    // clear is still pending.
    switchClearStarBricks = starChecks_ > 0 || starClears_ > 0;
    co_return;
  }

  ++starClears_;
  switchClearStarBricks = true;
  int total = 0;
  {
    // the stars, their points, the records and the board without the paid bricks: one commit,
    // so a star brick is paid once, whenever the game stops
    eng::PrefsBatch batch("the star payment");
    // Declared after the batch and therefore destroyed before it, so what the deferred save does
    // at its end still falls inside the batch.
    UserProgress::DeferredSave once(UserProgress::Current());
    for (Paid& p : paid) {
      RecordMultipleStars(p.stars);
      total = eng::SatAdd(total, p.stars);
      for (eng::Ref<NumberedBrick>& cell : field.cells)
        if (cell.get() == p.brick.get()) cell.reset();
    }
    // The total is widened before multiplying, so the product cannot overflow an int. A 6 and a 7
    // at star number 6 pay 2 + 3 = 5 stars, hence 5000 points.
    gameState->SetScore(eng::SatAdd(gameState->Score(), static_cast<long long>(total) * Get11Rules::kPointsPerStar));
    UpdateGetStars(total, kStarClearDelay + kAfterStarClearDelay + kStarLandDelay);
    // Has to come after the cells are emptied and the score is set, as it stores the board as it
    // then stands.
    SaveGame();
  }
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  BoardScreens& screens = BoardScreens::Current();
  for (const Paid& p : paid)
    if (const NumberedBrick* brick = p.brick.get()) {
      RewardsServices::Current().GetItemStars_Game(p.stars, brick->transform()->position());
      screens.ShowScoreComment(p.stars);
    }

  co_await eng::Delay(kStarClearDelay);
  // The grid no longer refers to the paid bricks, so a chain dropped during the wait has to
  // destroy them itself. The stars stay paid.
  if (epoch != chainEpoch_) {
    for (const Paid& p : paid)
      if (NumberedBrick* brick = p.brick.get()) eng::Object::Destroy(brick->gameObject());
    co_return;
  }
  // the paid bricks go; the last one to go starts gravity and the refill
  eng::Ref<GameController_Get11> self(this);
  // Bricks still alive are counted before the first animation starts; counting inside the loop
  // could let an early completion reach zero while others are still to begin.
  auto left = std::make_shared<int>(0);
  for (const Paid& p : paid)
    if (p.brick.get()) ++*left;
  if (*left == 0) {
    // With no brick left to animate, no callback would arrive, so the follow-up is started
    // directly.
    OnStarBricksComplete();
    co_return;
  }
  for (const Paid& p : paid) {
    NumberedBrick* brick = p.brick.get();
    if (!brick) continue;
    eng::Debug::Log(" ClearNumber.Execute() ");
    eng::Ref<NumberedBrick> ref(brick);
    // The first callback counts down and the last brick continues the chain; the second hands the
    // brick back to the board's pool, or destroys it when the board is gone. Both look the board
    // up again because it may vanish during the animation.
    brick->DoDestroyAnimation(
        [self, left] {
          if (--*left > 0) return;
          if (GameController_Get11* board = self.get()) board->OnStarBricksComplete();
        },
        [self, ref] {
          GameController_Get11* board = self.get();
          NumberedBrick* b = ref.get();
          if (board && b) board->Recycle(b);
          else if (b) eng::Object::Destroy(b->gameObject());
        });
  }
}
