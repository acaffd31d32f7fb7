// Stars on the boards with play types: what a payment books, the star records, the booster follow-up,
// the goal checks and the level-complete flows of the four play types.
//
// Everything the player earns is decided and saved when the drop (or the check) is settled;
// the tasks here only wait for the moment the player sees it, and for the flows' own steps.
#include <algorithm>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/pending_claim.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/effects.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "board/panel_setters.h"
#include "board/progression_game_controller.h"
#include "core/pref_keys.h"
#include "board/board_screens.h"
#include "platform/haptics.h"

namespace {
using Panel = BoardScreens::Panel;
using P = eng::PlayerPrefs;

using board_panels::App;
using board_panels::At;
using board_panels::Count;
using board_panels::SetActive;
using board_panels::SetText;

void PlayEffect(const std::string& clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip);
}

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

// A key not stored yet counts as 0, and the saturating add keeps a full counter at its limit
// instead of wrapping.
void AddToKey(const std::string& key, int amount) { P::SetInt(key, eng::SatAdd(P::GetInt(key, 0), amount)); }

// Seconds from now until `at` (game time), never below zero.
float Until(float at) { return std::max(0.f, at - eng::Time::time()); }

}  // namespace

// ---- payments -------------------------------------------------------------------------------

void ProgressionGameController::UpdateGetStars(int stars, float landDelay) {
  // Books the payment in the progress record at once, then hands the visible part to
  // _DeferUpdateGetStars. A payment of zero or less, or a missing board state, books nothing and
  // starts no task.
  GameState* gameState = BoardState();
  if (stars <= 0 || !gameState) return;
  UserProgress& progress = UserProgress::Current();
  // Experience of 1000 or more is cut to its remainder before the payment is added, so 1250
  // becomes 250.
  if (progress.Stage_Exp() >= 1000) progress.SetStage_Exp(progress.Stage_Exp() % 1000);
  // Tested before the stars are added, so the sum is the experience the stage is about to have.
  // With a maximum of 100, holding 95 and earning 5 completes the stage, while earning 4 does not.
  if (IsClassic() && progress.Stage_Exp() + stars >= max_Stage_Exp) {
    // input stops before the stars land
    isLevelComplete = true;
    BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
  }
  // The running total is raised in every play type and mirrored into the board state; the branches
  // below add the counters of Classic and Journey.
  progress.SetStars(eng::SatAdd(progress.Stars(), stars));
  gameState->stars = progress.Stars();
  if (IsClassic()) {
    progress.SetStage_Exp(eng::SatAdd(progress.Stage_Exp(), stars));
    progress.SetStars_ThisStage(eng::SatAdd(progress.Stars_ThisStage(), stars));
  } else if (IsPlayType(PlayType::Journey)) {
    progress.SetStars_Journey(eng::SatAdd(progress.Stars_Journey(), stars));
  }
  // a goal these stars reach holds the board from now until the level-complete popup
  if (StarGoalReachedBy(progress)) BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
  // The play manager gets the score now and again when the stars land.
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  // The landing moment is passed as an absolute time, so the task waits for what is left of it,
  // and not at all if it has passed.
  RunTask(_DeferUpdateGetStars(eng::Time::time() + landDelay));
}

// Tells whether the booked stars meet a star goal, so it must be called after the progress record
// is raised. Classic and Daily Challenge give false here because they set isLevelComplete and
// raise the blocker on their own paths. Journey has a star goal for kinds 1 and 3, the same kinds
// CheckWin_Journey_Win compares by stars.
bool ProgressionGameController::StarGoalReachedBy(const UserProgress& progress) const {
  if (isLevelComplete || goal_Star <= 0) return false;
  if (IsPlayType(PlayType::Tutorial)) return progress.Stars() >= goal_Star;
  if (!IsPlayType(PlayType::Journey)) return false;
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  return (kind == 1 || kind == 3) && progress.Stars_Journey() >= goal_Star;
}

// The stars have landed: the counters, the goal panels, and the goal checks.
eng::Task ProgressionGameController::_DeferUpdateGetStars(float landAt) {
  co_await eng::Delay(Until(landAt));
  PlayEffect(SoundList::special_powerup_5);
  UserProgress& progress = UserProgress::Current();
  // These counters must be refreshed before the goal checks below: the Journey star check and the
  // Tutorial check do nothing while count_Star is still zero.
  if (IsClassic()) {
    RunTask(ProgressBar_Gauge_HorizontalBar_SetText(0.f));
    // A maximum of zero shows an empty bar rather than dividing by zero.
    ProgressBar_Gauge_HorizontalBar(max_Stage_Exp > 0 ? static_cast<float>(progress.Stage_Exp()) / max_Stage_Exp : 0.f);
  } else if (IsPlayType(PlayType::Journey)) {
    count_Star = progress.Stars_Journey();
  } else if (const GameState* state = BoardState(); IsPlayType(PlayType::Tutorial) && state) {
    count_Star = state->stars;
  }
  if (eng::GameObject* effect = Effect_GetStars.get()) {
    // Switching off first makes the effect start again even if an earlier payment left it active.
    effect->SetActive(false);
    effect->SetActive(true);
    eng::Transform* t = effect->transform();
    t->SetLocalScale({0.6f, 0.6f, 1.f});
    eng::DOScale(t, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
  }
  if (PlayManager* play = PlayManager::Instance(); play && BoardState()) play->score = Score();

  // Classic and Daily Challenge act on isLevelComplete, which was set when the payment was
  // settled. Journey and Tutorial compare their counters with the goal here, after the panels have
  // been updated.
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic:
      if (isLevelComplete) LevelComplete_Classic();
      break;
    case PlayType::DailyChallenge:
      if (isLevelComplete) LevelComplete_DailyChallenge();
      Update_Goal_DailyChallenge();
      break;
    case PlayType::Journey:
      Update_Goal_Journey();
      CheckWin_Journey_Win();
      break;
    case PlayType::Tutorial:
      Update_Goal_Tutorial();
      CheckWin_Tutorial_Win();
      break;
  }
  co_await eng::Delay(kEffectGetStarsTime);
  SetActive(Effect_GetStars, false);
}

// ---- star records ---------------------------------------------------------------------------

void ProgressionGameController::RecordMultipleStars(int stars) {
  // Classic writes its record straight away. Daily Challenge and Journey collect theirs in
  // tempGetStars_Multiple until Save_Temp_GetStars_Multiple stores them, and Tutorial keeps no
  // record.
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic:
      AddToKey(PrefKeys::GetStarsMultiple(stars), 1);
      UpdateMyHighScores(stars);
      break;
    case PlayType::DailyChallenge:
    case PlayType::Journey:
      Add_Temp_GetStars_Multiple(stars);
      break;
    case PlayType::Tutorial:
      break;
  }
}

void ProgressionGameController::Add_Temp_GetStars_Multiple(int stars) {
  // The star count is used as the index, so a value outside the array is dropped before it can
  // count towards the latch goal.
  if (stars < 0 || stars >= static_cast<int>(tempGetStars_Multiple.size())) return;
  tempGetStars_Multiple[static_cast<std::size_t>(stars)] += 1;
  // A Daily Challenge payment counts as one latch when it reaches goalStars_Daily, however far it
  // goes beyond. With goalStars_Daily at 5 and goal_Latch at 2, payments of 5, 3 and 6 bring
  // count_Latch to 1, 1 and 2, and the last one completes the level.
  if (!IsPlayType(PlayType::DailyChallenge) || stars < goalStars_Daily) return;
  count_Latch += 1;
  if (count_Latch >= goal_Latch) {
    isLevelComplete = true;
    BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
  }
}

void ProgressionGameController::Save_Temp_GetStars_Multiple() {
  // the records and the period high scores they feed land together
  P::BeginBatch();
  for (std::size_t s = 0; s < tempGetStars_Multiple.size(); ++s) {
    const int count = tempGetStars_Multiple[s];
    // Empty slots are skipped, and a stored slot is cleared below, so a second call does not add
    // the same records again.
    if (count <= 0) continue;
    AddToKey(PrefKeys::GetStarsMultiple(static_cast<int>(s)), count);
    // The high scores take the slot's stars times its count: two payments of 6 raise the record
    // for 6 by 2 and pass 12 on.
    UpdateMyHighScores(static_cast<int>(s) * count);
    tempGetStars_Multiple[s] = 0;
  }
  if (!P::CommitBatch()) eng::Debug::LogWarning("[" + gameObject()->name + "] The star records could not be written");
  P::Save();
}

void ProgressionGameController::Pause_GoHome_Save_Temp_GetStars_Multiple() {
  // In Classic, leaving puts the stage experience back to stage_Exp, the value a stage clear
  // resets to the new stage's starting amount. The other play types leave here with nothing
  // changed or saved.
  if (!IsClassic()) return;
  UserProgress::Current().SetStage_Exp(stage_Exp);
  Save_Temp_GetStars_Multiple();
}

// ---- star checks outside a drop -------------------------------------------------------------

void ProgressionGameController::CheckMergingAfterUsingBooster() { RunTask(_DeferCheckMergingAfterUsingBooster()); }

// Holds the board while a booster's effects play out, looks for star bricks, and looks once more
// if a double check is asked for. The blocker goes up before the first wait, so no tap gets in
// between.
eng::Task ProgressionGameController::_DeferCheckMergingAfterUsingBooster() {
  BoardScreens& screens = BoardScreens::Current();
  isUsingBooster = true;
  screens.SetPanelActive(Panel::ScreenBlocker, true);
  co_await eng::Delay(1.3f);
  // Read once so that both extra half-second waits follow the same decision, even if the flag
  // changes in between. The flag itself is read afresh before the second pass.
  const bool longer = switchClearStarBricks_DoubleCheck;
  if (longer) co_await eng::Delay(0.5f);

  CheckStarBrickObjects();
  co_await eng::Delay(0.1f);
  {
    // CheckStarBrickObjects works through switchClearStarBricks, so the pass counts as settled
    // when that flag is down. The short delay before it gives the flag time to rise.
    auto settled = eng::WaitUntil([this] { return !switchClearStarBricks; });
    co_await settled;
  }
  if (switchClearStarBricks) co_await eng::Delay(1.f);
  if (longer) co_await eng::Delay(0.5f);
  if (switchClearStarBricks_DoubleCheck) {
    CheckStarBrickObjects();
    co_await eng::Delay(0.1f);
    auto settled = eng::WaitUntil([this] { return !switchClearStarBricks; });
    co_await settled;
  }
  // a completed level keeps the board held until its popup takes over
  if (!isLevelComplete) BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
  // Released after the last pass, so other code that reads isUsingBooster sees the whole sequence
  // as one booster use.
  isUsingBooster = false;
  UserProgress::Current().SetGamePhase(0);
}

// ---- goal checks ----------------------------------------------------------------------------

void ProgressionGameController::RefreshGoal_Star() { SetText(txtGoal_Star, Count(count_Star, goal_Star)); }

void ProgressionGameController::RefreshGoal_Block_Sub() {
  for (std::size_t i = 0; i < kJourneyBlockKinds; ++i) {
    // A block kind without a goal leaves its text and checker untouched. The checker shows as soon
    // as the count reaches the goal and stays on when the count goes past it.
    if (goal_Block_Sub[i] < 1) continue;
    if (eng::Text* t = At(txtGoal_Block_Sub, i)) t->text = Count(count_Block_Sub[i], goal_Block_Sub[i]);
    if (eng::GameObject* checker = At(imageGoal_Block_Sub_Checker, i))
      checker->SetActive(count_Block_Sub[i] >= goal_Block_Sub[i]);
  }
}

// Adds to the block tally for goal kinds 4 and 5 and redraws it. The win itself is decided in
// CheckWin_Journey_Win.
void ProgressionGameController::CheckWin_Journey(int numberItemFixed, int numberBlock) {
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  if (!IsPlayType(PlayType::Journey) || (kind != 4 && kind != 5)) return;
  eng::Debug::Log(" numberBlock= " + std::to_string(numberBlock));
  // Numbers 1 to 6 use the slot of the same index and 7 wraps to slot 0. Any other number adds
  // nothing, though the panel is still redrawn.
  if (numberBlock >= 1 && numberBlock <= 7) count_Block_Sub[static_cast<std::size_t>(numberBlock % 7)] += numberItemFixed;
  RefreshGoal_Block_Sub();
}

// Picks the goal by kind: score for 0 and 2, stars for 1 and 3, blocks for 4 and 5. An unknown
// kind is never reached.
void ProgressionGameController::CheckWin_Journey_Win() {
  if (!IsPlayType(PlayType::Journey)) return;
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  bool reached = false;
  switch (kind) {
    case 0:
    case 2: {
      const int score = Score();
      if (goal_Score > 0 && score > 0) {
        SetText(txtGoal_Score, std::to_string(goal_Score));
        reached = score >= goal_Score;
      }
      break;
    }
    case 1:
    case 3:
      // The guard uses the count shown so far; the comparison then uses the fresh value from the
      // progress record.
      if (count_Star > 0 && goal_Star > 0) {
        count_Star = UserProgress::Current().Stars_Journey();
        RefreshGoal_Star();
        reached = count_Star >= goal_Star;
      }
      break;
    case 4:
    case 5: {
      // Since all starts out true, used is what keeps a level with no block goals from being won
      // at once. With goals 3, 0 and 2 and counts 4, 0 and 1, the middle kind is skipped and the
      // last one keeps the level open.
      bool used = false, all = true;
      for (std::size_t i = 0; i < kJourneyBlockKinds; ++i) {
        if (goal_Block_Sub[i] <= 0) continue;
        used = true;
        all = all && count_Block_Sub[i] >= goal_Block_Sub[i];
      }
      if (used) {
        RefreshGoal_Block_Sub();
        reached = all;
      }
      break;
    }
    default:
      break;
  }
  // isLevelComplete stays down until the flow's delay is over, so a further check may start the
  // flow again. The later task then finds isLevelComplete_Popup set and ends.
  if (reached && !isLevelComplete) {
    isPopup = true;
    LevelComplete_Journey();
  }
}

void ProgressionGameController::CheckWin_Tutorial_Win() {
  GameState* gameState = BoardState();
  // A tutorial needs a landed star, a star goal and a board state before its total is compared. As
  // in Journey, the count is read again from the progress record first.
  if (!IsPlayType(PlayType::Tutorial) || count_Star <= 0 || goal_Star <= 0 || !gameState) return;
  gameState->stars = UserProgress::Current().Stars();
  count_Star = gameState->stars;
  RefreshGoal_Star();
  if (count_Star >= goal_Star && !isLevelComplete) {
    isPopup = true;
    LevelComplete_Tutorial();
  }
}

eng::Task ProgressionGameController::ProgressBar_Goal_Score_Gauge_HorizontalBar_SetText(float delay) {
  if (delay > 0.f) co_await eng::Delay(delay);
  // The score is read after the delay, so the bar shows the value of that moment and not the one
  // at the call.
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->SetText(Score(), goal_Score);
}

// ---- level complete -------------------------------------------------------------------------

void ProgressionGameController::MarkLevelComplete() {
  // This flag makes a level-complete flow run once: the flows test it after their delay and stop
  // if another has already set it.
  isLevelComplete_Popup = true;
  isPopup = true;
  isLevelComplete = true;
  switchGameOverCaution = false;
}

void ProgressionGameController::ShowPopup_Game_Complete() {
  // A scene without the popup is logged once per controller, not at every completion.
  if (BoardScreens::Current().ShowPopup_Game_Complete() || popupMissingLogged_) return;
  popupMissingLogged_ = true;
  eng::Debug::LogWarning("[" + gameObject()->name + "] The play scene has no level-complete popup; play goes on");
}

void ProgressionGameController::LevelComplete_Classic() {
  if (!IsClassic() || UserProgress::Current().Stage_Exp() <= 0) return;
  RunTask(_DeferLevelComplete_Classic());
}

eng::Task ProgressionGameController::_DeferLevelComplete_Classic() {
  co_await eng::Delay(kLevelCompleteDelay);
  UserProgress& progress = UserProgress::Current();
  // The state can change during the delay, so everything is tested again: leaving for home,
  // another play type, a popup already claimed, or experience now below the maximum ends the flow
  // with nothing written.
  if (isGoingHome || !IsClassic() || isLevelComplete_Popup || progress.Stage_Exp() < max_Stage_Exp) co_return;
  MarkLevelComplete();
  SetActive(imageGoalCurrentLevel_Lock, false);

  // Kept before the stage is raised, because the clear is counted under the finished stage while
  // the claim below uses the new one.
  const int level = progress.Stage_Level();
  Event_GameAnalytics_Progress_Complete();
  // the clear, the raised stage and the claim it earned are kept together: a game that stops
  // while the popup is up finds the claim open at its next start
  P::BeginBatch();
  AddToKey(PrefKeys::ClearStageLevel(level), 1);
  const StageClear next = ClassicStages::LevelCompleteClassic(level, progress.Stage_Exp(), max_Stage_Exp);
  progress.SetStage_Level(next.stageLevel);
  progress.SetStage_Exp(next.stageExp);
  // Must come before the stage's star count is zeroed, since the claim carries that count.
  PendingClaim::Open({PendingClaim::kClassic, PendingClaim::LevelCoins(PendingClaim::kClassic, next.stageLevel),
                      progress.Stars_ThisStage()});
  // the new stage counts its own stars
  progress.SetStars_ThisStage(0);
  if (!P::CommitBatch()) eng::Debug::LogWarning("[" + gameObject()->name + "] The stage clear could not be written");
  P::Save();
  // going home from the new stage gives back only what was earned on it
  stage_Exp = next.stageExp;

  ShowPopup_Game_Complete();
  Haptic();
}

void ProgressionGameController::LevelComplete_DailyChallenge() {
  if (!IsPlayType(PlayType::DailyChallenge) || count_Latch <= 0) return;
  eng::Debug::Log(" _DeferLevelComplete_DailyChallenge().Forget(); ");
  RunTask(_DeferLevelComplete_DailyChallenge());
}

eng::Task ProgressionGameController::_DeferLevelComplete_DailyChallenge() {
  co_await eng::Delay(kLevelCompleteDelay);
  // The latch goal is tested again after the delay, together with the reasons to stop. Nothing has
  // been marked or saved at this point.
  if (isGoingHome || !IsPlayType(PlayType::DailyChallenge) || isLevelComplete_Popup || count_Latch < goal_Latch)
    co_return;
  MarkLevelComplete();
  Event_GameAnalytics_Progress_Complete();
  isUsingBooster = true;
  PlayEffect(SoundList::sound_gameover_sfx_newhighscore);
  PlayEffect(SoundList::voxel_explosion_lightning);

  GameManager* app = App();
  // Without a GameManager the win is booked under today's date.
  const eng::DateTime date = app ? app->date_DailyChallenge : eng::DateTime::Today();
  // The day's result and its claim are committed before the lightning starts, so a game stopped
  // during the effects has already stored both.
  P::BeginBatch();
  P::SetInt(PrefKeys::DailyChallenge(date.Year(), date.Month(), date.Day()), 2);
  PendingClaim::Open({PendingClaim::kDailyChallenge, PendingClaim::LevelCoins(PendingClaim::kDailyChallenge, 0), 0});
  if (!P::CommitBatch()) eng::Debug::LogWarning("[" + gameObject()->name + "] The daily win could not be written");
  P::Save();

  if (DailyWinStrikesLightning()) {
    co_await StrikeLightning(true);
    co_await eng::Delay(0.1f);
  }
  ShowPopup_Game_Complete();
  Haptic();
  // The collected star records are written after the popup is up, apart from the batch that stored
  // the win.
  co_await eng::Delay(kSaveRecordsDelay);
  Save_Temp_GetStars_Multiple();
}

void ProgressionGameController::LevelComplete_Journey() {
  if (!IsPlayType(PlayType::Journey)) return;
  RunTask(_DeferLevelComplete_Journey());
}

eng::Task ProgressionGameController::_DeferLevelComplete_Journey() {
  co_await eng::Delay(kLevelCompleteDelay);
  // The goal itself is not compared again here; the flow relies on the check that started it and
  // stops just for leaving, a changed play type or a popup already claimed.
  if (isGoingHome || !IsPlayType(PlayType::Journey) || isLevelComplete_Popup) co_return;
  MarkLevelComplete();
  Event_GameAnalytics_Progress_Complete();
  isUsingBooster = true;
  PlayEffect(SoundList::sound_gameover_sfx_newhighscore);
  PlayEffect(SoundList::voxel_explosion_lightning);

  // Passing false bursts the bricks chosen by IsJourneyStarBurstTarget, where the daily flow
  // bursts the ones the lightning hit. The popup waits until the strike has finished.
  co_await StrikeLightning(false);
  co_await eng::Delay(0.1f);
  ShowPopup_Game_Complete();
  Haptic();
  co_await eng::Delay(kSaveRecordsDelay);
  Save_Temp_GetStars_Multiple();
}

// Sends lightning to the target bricks, waits for it to arrive, then spawns the star bursts. The
// caller awaits it, so its popup comes after both.
eng::Task ProgressionGameController::StrikeLightning(bool burstOnLightningTargets) {
  // lightning from the bar to every brick of a regular number
  const eng::Vector3 from = JourneyLightningSource();
  const std::vector<BrickAt> bricks = NumberedBricks();
  int struck = 0;
  for (const BrickAt& b : bricks) {
    if (!IsJourneyLightningTarget(b.number)) continue;
    const eng::Vector3 at = b.position;
    // The last argument shifts the target left by 0.2 of a unit per column: a brick in column 3
    // gets a point 0.6 of a unit to its left.
    RewardsServices::Current().GetItemLightning_End(
        1, from, at, {at.x - 0.2f * RewardsServices::kUnit * static_cast<float>(b.cell.x), at.y, at.z});
    ++struck;
  }
  // The full wait of kLightningSteps times kLightningStep passes even when no brick was struck.
  for (int i = 0; i < kLightningSteps; ++i) co_await eng::Delay(kLightningStep);

  if (struck > 0) {
    PlayEffect(SoundList::voxel_shoot_lightning);
    eng::Transform* parent = fieldTransform ? fieldTransform->parent() : nullptr;
    // The bricks are collected again because the board may have changed during the wait, so the
    // bursts appear where bricks stand now.
    for (const BrickAt& b : NumberedBricks()) {
      // the effect takes itself away after its 1.5 s
      const bool burst = burstOnLightningTargets ? IsJourneyLightningTarget(b.number) : IsJourneyStarBurstTarget(b.number);
      if (parent && burst) eng::Effects::SpawnAt("StarVFX_3", parent, b.position);
    }
  }
}

void ProgressionGameController::LevelComplete_Tutorial() {
  if (!IsPlayType(PlayType::Tutorial)) return;
  RunTask(_DeferLevelComplete_Tutorial());
}

eng::Task ProgressionGameController::_DeferLevelComplete_Tutorial() {
  co_await eng::Delay(kLevelCompleteDelay_Tutorial);
  if (isGoingHome || !IsPlayType(PlayType::Tutorial) || isLevelComplete_Popup) co_return;
  // Sets the flags itself instead of calling MarkLevelComplete because isPopup has to end up false
  // here. It also clears the booster and star-brick switches, so no clearing state outlasts the
  // tutorial.
  isLevelComplete_Popup = true;
  isPopup = false;
  isLevelComplete = true;
  switchGameOverCaution = false;
  isUsingBooster = false;
  switchClearStarBricks = false;
  switchClearStarBricks_DoubleCheck = false;

  // Must be tested before the key is written below; that way the completion event and the
  // first-play reset happen on the first completion and not on a replay.
  if (!P::HasKey(PrefKeys::kCompleteTheTutorial)) {
    if (GameManager* app = App()) app->LogEvent_FirebaseAnalytics_EventTutorialComplete();
    P::SetInt(PrefKeys::kCompleteFirstPlay, 0);
  }
  P::SetInt(PrefKeys::kCompleteTheTutorial, 1);
  P::Save();
  GameData::SetPlayerLevel(1);

  ShowPopup_Game_Complete();
  BoardScreens& screens = BoardScreens::Current();
  // Takes down the blocker that UpdateGetStars raised when the star goal was met, along with the
  // tutorial's own, so neither is left active once the popup has been requested.
  screens.SetPanelActive(Panel::ScreenBlocker, false);
  screens.SetPanelActive(Panel::ScreenBlocker_Tutorial, false);
  Haptic();
}
