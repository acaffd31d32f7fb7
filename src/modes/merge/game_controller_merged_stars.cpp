// Stars on the merge board: what a payment books, the star records, the booster follow-up,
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
#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "modes/merge/game_controller_merged.h"
#include "modes/merge/merge_panel_helpers.h"
#include "modes/merge/merge_screens.h"
#include "platform/haptics.h"

namespace {
using Panel = MergeScreens::Panel;
using P = eng::PlayerPrefs;

using merge_panels::App;
using merge_panels::At;
using merge_panels::Count;
using merge_panels::SetActive;
using merge_panels::SetText;

void PlayEffect(const std::string& clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(clip);
}

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

void AddToKey(const std::string& key, int amount) { P::SetInt(key, P::GetInt(key, 0) + amount); }

// Seconds from now until `at` (game time), never below zero.
float Until(float at) { return std::max(0.f, at - eng::Time::time()); }

constexpr int kJourneyBlockKinds = 7;
}  // namespace

// ---- payments -------------------------------------------------------------------------------

void GameController_Merged::PayStars(const DropResult& result) {
  const float start = eng::Time::time();
  for (const MergeEvent& e : result.events) {
    const auto* paid = std::get_if<StarPaidEvent>(&e);
    if (!paid || paid->stars <= 0) continue;
    RecordMultipleStars(paid->stars);
    UpdateGetStars(paid->stars, paid->landTime);
    RunTask(_DeferStarPaid(paid->cell, paid->stars, start + paid->time));
  }
}

void GameController_Merged::UpdateGetStars(int stars, float landDelay) {
  if (stars <= 0 || !gameState) return;
  UserProgress& progress = UserProgress::Current();
  if (progress.Stage_Exp() >= 1000) progress.SetStage_Exp(progress.Stage_Exp() % 1000);
  if (IsClassic() && progress.Stage_Exp() + stars >= max_Stage_Exp) {
    // input stops before the stars land
    isLevelComplete = true;
    MergeScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
  }
  progress.SetStars(progress.Stars() + stars);
  gameState->stars = progress.Stars();
  if (IsClassic()) {
    progress.SetStage_Exp(progress.Stage_Exp() + stars);
    progress.SetStars_ThisStage(progress.Stars_ThisStage() + stars);
  } else if (IsPlayType(PlayType::Journey)) {
    progress.SetStars_Journey(progress.Stars_Journey() + stars);
  }
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  RunTask(_DeferUpdateGetStars(eng::Time::time() + landDelay));
}

// The check has picked its payer: the stars fly off the brick.
eng::Task GameController_Merged::_DeferStarPaid(Vector2Int cell, int stars, float payAt) {
  co_await eng::Delay(Until(payAt));
  RewardsServices::Current().GetItemStars_Game(stars, CellWorldPosition(cell));
  MergeScreens::Current().ShowScoreComment(stars);
}

// The stars have landed: the counters, the goal panels, and the goal checks.
eng::Task GameController_Merged::_DeferUpdateGetStars(float landAt) {
  co_await eng::Delay(Until(landAt));
  PlayEffect(SoundList::special_powerup_5);
  UserProgress& progress = UserProgress::Current();
  if (IsClassic()) {
    RunTask(ProgressBar_Gauge_HorizontalBar_SetText(0.f));
    ProgressBar_Gauge_HorizontalBar(max_Stage_Exp > 0 ? static_cast<float>(progress.Stage_Exp()) / max_Stage_Exp : 0.f);
  } else if (IsPlayType(PlayType::Journey)) {
    count_Star = progress.Stars_Journey();
  } else if (IsPlayType(PlayType::Tutorial) && gameState) {
    count_Star = gameState->stars;
  }
  if (eng::GameObject* effect = Effect_GetStars.get()) {
    effect->SetActive(false);
    effect->SetActive(true);
    eng::Transform* t = effect->transform();
    t->SetLocalScale({0.6f, 0.6f, 1.f});
    eng::DOScale(t, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
  }
  if (PlayManager* play = PlayManager::Instance(); play && gameState) play->score = gameState->score;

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

void GameController_Merged::RecordMultipleStars(int stars) {
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic:
      AddToKey(PlayTypeSetup::GetStarsMultipleKey(stars), 1);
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

void GameController_Merged::Add_Temp_GetStars_Multiple(int stars) {
  if (stars < 0 || stars >= static_cast<int>(tempGetStars_Multiple.size())) return;
  tempGetStars_Multiple[static_cast<std::size_t>(stars)] += 1;
  if (!IsPlayType(PlayType::DailyChallenge) || stars < goalStars_Daily) return;
  count_Latch += 1;
  if (count_Latch >= goal_Latch) {
    isLevelComplete = true;
    MergeScreens::Current().SetPanelActive(Panel::ScreenBlocker, true);
  }
}

void GameController_Merged::Save_Temp_GetStars_Multiple() {
  // the records and the period high scores they feed land together
  P::BeginBatch();
  for (std::size_t s = 0; s < tempGetStars_Multiple.size(); ++s) {
    const int count = tempGetStars_Multiple[s];
    if (count <= 0) continue;
    AddToKey(PlayTypeSetup::GetStarsMultipleKey(static_cast<int>(s)), count);
    UpdateMyHighScores(static_cast<int>(s) * count);
    tempGetStars_Multiple[s] = 0;
  }
  if (!P::CommitBatch()) eng::Debug::LogWarning("[GameController_Merged] The star records could not be written");
  P::Save();
}

void GameController_Merged::Pause_GoHome_Save_Temp_GetStars_Multiple() {
  if (!IsClassic()) return;
  UserProgress::Current().SetStage_Exp(stage_Exp);
  Save_Temp_GetStars_Multiple();
}

// ---- star checks outside a drop -------------------------------------------------------------

void GameController_Merged::CheckStarBrickObjects() {
  if (!gameState) return;
  FinishPlayback();
  SyncBoardFromField();
  const DropResult result = Rules().StarCheck(board_, *gameState);
  BeginPlayback(result);
  // a check with something to pay or clear holds the switch until its playback is over
  if (IsPlayingBack()) switchClearStarBricks = true;
  P::BeginBatch();
  PayStars(result);
  SaveGame();
  if (!P::CommitBatch()) eng::Debug::LogWarning("[GameController_Merged] The star check could not be stored");
}

void GameController_Merged::CheckMergingAfterUsingBooster() { RunTask(_DeferCheckMergingAfterUsingBooster()); }

eng::Task GameController_Merged::_DeferCheckMergingAfterUsingBooster() {
  MergeScreens& screens = MergeScreens::Current();
  isUsingBooster = true;
  screens.SetPanelActive(Panel::ScreenBlocker, true);
  co_await eng::Delay(1.3f);
  const bool longer = switchClearStarBricks_DoubleCheck;
  if (longer) co_await eng::Delay(0.5f);

  CheckStarBrickObjects();
  co_await eng::Delay(0.1f);
  {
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
  if (!isLevelComplete) MergeScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
  isUsingBooster = false;
  UserProgress::Current().SetGamePhase(0);
}

// ---- goal checks ----------------------------------------------------------------------------

void GameController_Merged::RefreshGoal_Star() { SetText(txtGoal_Star, Count(count_Star, goal_Star)); }

void GameController_Merged::RefreshGoal_Block_Sub() {
  for (std::size_t i = 0; i < kJourneyBlockKinds; ++i) {
    if (goal_Block_Sub[i] < 1) continue;
    if (eng::Text* t = At(txtGoal_Block_Sub, i)) t->text = Count(count_Block_Sub[i], goal_Block_Sub[i]);
    if (eng::GameObject* checker = At(imageGoal_Block_Sub_Checker, i))
      checker->SetActive(count_Block_Sub[i] >= goal_Block_Sub[i]);
  }
}

void GameController_Merged::CheckWin_Journey(int numberItemFixed, int numberBlock) {
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : PlayTypeSetup::kJourneyGoalKind;
  if (!IsPlayType(PlayType::Journey) || (kind != 4 && kind != 5)) return;
  eng::Debug::Log(" numberBlock= " + std::to_string(numberBlock));
  if (numberBlock >= 1 && numberBlock <= 7) count_Block_Sub[static_cast<std::size_t>(numberBlock % 7)] += numberItemFixed;
  RefreshGoal_Block_Sub();
}

void GameController_Merged::CheckWin_Journey_Win() {
  if (!IsPlayType(PlayType::Journey)) return;
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : PlayTypeSetup::kJourneyGoalKind;
  bool reached = false;
  switch (kind) {
    case 0:
    case 2: {
      const int score = gameState ? gameState->score : 0;
      if (goal_Score > 0 && score > 0) {
        SetText(txtGoal_Score, std::to_string(goal_Score));
        reached = score >= goal_Score;
      }
      break;
    }
    case 1:
    case 3:
      if (count_Star > 0 && goal_Star > 0) {
        count_Star = UserProgress::Current().Stars_Journey();
        RefreshGoal_Star();
        reached = count_Star >= goal_Star;
      }
      break;
    case 4:
    case 5: {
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
  if (reached && !isLevelComplete) {
    isPopup = true;
    LevelComplete_Journey();
  }
}

void GameController_Merged::CheckWin_Tutorial_Win() {
  if (!IsPlayType(PlayType::Tutorial) || count_Star <= 0 || goal_Star <= 0 || !gameState) return;
  gameState->stars = UserProgress::Current().Stars();
  count_Star = gameState->stars;
  RefreshGoal_Star();
  if (count_Star >= goal_Star && !isLevelComplete) {
    isPopup = true;
    LevelComplete_Tutorial();
  }
}

eng::Task GameController_Merged::ProgressBar_Goal_Score_Gauge_HorizontalBar_SetText(float delay) {
  if (delay > 0.f) co_await eng::Delay(delay);
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->SetText(gameState ? gameState->score : 0, goal_Score);
}

// ---- level complete -------------------------------------------------------------------------

void GameController_Merged::MarkLevelComplete() {
  isLevelComplete_Popup = true;
  isPopup = true;
  isLevelComplete = true;
  switchGameOverCaution = false;
}

void GameController_Merged::ShowPopup_Game_Complete() {
  if (MergeScreens::Current().ShowPopup_Game_Complete() || popupMissingLogged_) return;
  popupMissingLogged_ = true;
  eng::Debug::LogWarning("[GameController_Merged] The play scene has no level-complete popup; play goes on");
}

eng::Vector3 GameController_Merged::CellWorldPosition(Vector2Int cell) const {
  eng::RectTransform* f = fieldTransform.get();
  if (!f) return {};
  eng::Vector2 corners[4];
  f->GetWorldCorners(corners);
  const eng::Vector2 size = GetWorldBrickSize();
  return {corners[0].x + size.x * (static_cast<float>(cell.x) + 0.5f),
          corners[0].y + size.y * (static_cast<float>(cell.y) + 0.5f), 0.f};
}

void GameController_Merged::LevelComplete_Classic() {
  if (!IsClassic() || UserProgress::Current().Stage_Exp() <= 0) return;
  RunTask(_DeferLevelComplete_Classic());
}

eng::Task GameController_Merged::_DeferLevelComplete_Classic() {
  co_await eng::Delay(kLevelCompleteDelay);
  UserProgress& progress = UserProgress::Current();
  if (isGoingHome || !IsClassic() || isLevelComplete_Popup || progress.Stage_Exp() < max_Stage_Exp) co_return;
  MarkLevelComplete();
  SetActive(imageGoalCurrentLevel_Lock, false);

  const int level = progress.Stage_Level();
  Event_GameAnalytics_Progress_Complete();
  // the clear, the raised stage and the claim it earned are kept together: a game that stops
  // while the popup is up finds the claim open at its next start
  P::BeginBatch();
  AddToKey(PlayTypeSetup::ClearStageLevelKey(level), 1);
  const StageClear next = PlayTypeSetup::LevelCompleteClassic(level, progress.Stage_Exp(), max_Stage_Exp);
  progress.SetStage_Level(next.stageLevel);
  progress.SetStage_Exp(next.stageExp);
  PendingClaim::Open({PendingClaim::kClassic, PendingClaim::LevelCoins(PendingClaim::kClassic, next.stageLevel),
                      progress.Stars_ThisStage()});
  // the new stage counts its own stars
  progress.SetStars_ThisStage(0);
  if (!P::CommitBatch()) eng::Debug::LogWarning("[GameController_Merged] The stage clear could not be written");
  P::Save();
  // going home from the new stage gives back only what was earned on it
  stage_Exp = next.stageExp;

  ShowPopup_Game_Complete();
  Haptic();
}

void GameController_Merged::LevelComplete_DailyChallenge() {
  if (!IsPlayType(PlayType::DailyChallenge) || count_Latch <= 0) return;
  eng::Debug::Log(" _DeferLevelComplete_DailyChallenge().Forget(); ");
  RunTask(_DeferLevelComplete_DailyChallenge());
}

eng::Task GameController_Merged::_DeferLevelComplete_DailyChallenge() {
  co_await eng::Delay(kLevelCompleteDelay);
  if (isGoingHome || !IsPlayType(PlayType::DailyChallenge) || isLevelComplete_Popup || count_Latch < goal_Latch)
    co_return;
  MarkLevelComplete();
  Event_GameAnalytics_Progress_Complete();
  isUsingBooster = true;
  PlayEffect(SoundList::sound_gameover_sfx_newhighscore);
  PlayEffect(SoundList::voxel_explosion_lightning);

  GameManager* app = App();
  const eng::DateTime date = app ? app->date_DailyChallenge : eng::DateTime::Today();
  P::BeginBatch();
  P::SetInt(PlayTypeSetup::DailyChallengeKey(CalendarDate{date.Year(), date.Month(), date.Day()}), 2);
  PendingClaim::Open({PendingClaim::kDailyChallenge, PendingClaim::LevelCoins(PendingClaim::kDailyChallenge, 0), 0});
  if (!P::CommitBatch()) eng::Debug::LogWarning("[GameController_Merged] The daily win could not be written");
  P::Save();

  ShowPopup_Game_Complete();
  Haptic();
  co_await eng::Delay(kSaveRecordsDelay);
  Save_Temp_GetStars_Multiple();
}

void GameController_Merged::LevelComplete_Journey() {
  if (!IsPlayType(PlayType::Journey)) return;
  RunTask(_DeferLevelComplete_Journey());
}

eng::Task GameController_Merged::_DeferLevelComplete_Journey() {
  co_await eng::Delay(kLevelCompleteDelay);
  if (isGoingHome || !IsPlayType(PlayType::Journey) || isLevelComplete_Popup) co_return;
  MarkLevelComplete();
  Event_GameAnalytics_Progress_Complete();
  isUsingBooster = true;
  PlayEffect(SoundList::sound_gameover_sfx_newhighscore);
  PlayEffect(SoundList::voxel_explosion_lightning);

  // lightning from the bar to every brick of a regular number
  const eng::Vector3 from = Gauge_HorizontalBar ? Gauge_HorizontalBar->transform()->position()
                                                : CellWorldPosition({bricksCount.x / 2, bricksCount.y});
  int struck = 0;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      const NumberedBrick* brick = field[{x, y}].get();
      if (!brick || brick->Number() < 1 || brick->Number() > 6) continue;
      const eng::Vector3 at = brick->transform()->position();
      RewardsServices::Current().GetItemLightning_End(1, from, at, {at.x - 0.2f * static_cast<float>(x), at.y, at.z});
      ++struck;
    }
  for (int i = 0; i < kLightningSteps; ++i) co_await eng::Delay(kLightningStep);

  if (struck > 0) {
    PlayEffect(SoundList::voxel_shoot_lightning);
    eng::Transform* parent = fieldTransform ? fieldTransform->parent() : nullptr;
    for (int x = 0; parent && x < field.width; ++x)
      for (int y = 0; y < field.height; ++y) {
        const NumberedBrick* brick = field[{x, y}].get();
        if (!brick || brick->Number() < 1 || brick->Number() > 7) continue;
        // the effect takes itself away after its 1.5 s
        eng::Effects::SpawnAt("StarVFX_3", parent, brick->transform()->position());
      }
  }
  co_await eng::Delay(0.1f);
  ShowPopup_Game_Complete();
  Haptic();
  co_await eng::Delay(kSaveRecordsDelay);
  Save_Temp_GetStars_Multiple();
}

void GameController_Merged::LevelComplete_Tutorial() {
  if (!IsPlayType(PlayType::Tutorial)) return;
  RunTask(_DeferLevelComplete_Tutorial());
}

eng::Task GameController_Merged::_DeferLevelComplete_Tutorial() {
  co_await eng::Delay(kLevelCompleteDelay_Tutorial);
  if (isGoingHome || !IsPlayType(PlayType::Tutorial) || isLevelComplete_Popup) co_return;
  isLevelComplete_Popup = true;
  isPopup = false;
  isLevelComplete = true;
  switchGameOverCaution = false;
  isUsingBooster = false;
  switchClearStarBricks = false;
  switchClearStarBricks_DoubleCheck = false;

  if (!P::HasKey("complete_the_tutorial")) {
    if (GameManager* app = App()) app->LogEvent_FirebaseAnalytics_EventTutorialComplete();
    P::SetInt("complete_first_play", 0);
  }
  P::SetInt("complete_the_tutorial", 1);
  P::Save();
  GameData::SetPlayerLevel(1);

  ShowPopup_Game_Complete();
  MergeScreens& screens = MergeScreens::Current();
  screens.SetPanelActive(Panel::ScreenBlocker, false);
  screens.SetPanelActive(Panel::ScreenBlocker_Tutorial, false);
  Haptic();
}
