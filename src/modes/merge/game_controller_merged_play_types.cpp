// What each play type sets up on the merge board, the Classic stages, the goal panels and the
// progression events.
#include <algorithm>

#include "board/theme_controller.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "modes/merge/game_controller_merged.h"
#include "modes/merge/merge_panel_helpers.h"
#include "modes/merge/merge_screens.h"
#include "platform/localization.h"

namespace {
using Panel = MergeScreens::Panel;
using Caption = MergeScreens::Caption;

using merge_panels::App;
using merge_panels::At;
using merge_panels::Count;
using merge_panels::SetActive;
using merge_panels::SetText;
}  // namespace

void GameController_Merged::SetInitialStateGameMode() {
  UserProgress& progress = UserProgress::Current();
  if (IsClassic()) {
    // replaced by the best stage reached right after, with no experience
    progress.SetStage_Level(1);
    progress.SetStage_Exp(0);
    return;
  }
  Set_Temp_GetStars_Multiple();
}

void GameController_Merged::Set_Temp_GetStars_Multiple() { tempGetStars_Multiple.fill(0); }

void GameController_Merged::SetStateGameMode() {
  MergeScreens& screens = MergeScreens::Current();
  for (Panel p : {Panel::Panel_Star, Panel::Panel_dayMMMMd, Panel::Panel_Rank, Panel::Panel_Best})
    screens.SetPanelActive(p, false);
  for (Caption c : {Caption::textCurrentLevel, Caption::textCurrentLevel_Daily, Caption::textCurrentLevel_Journey})
    screens.SetCaptionActive(c, false);

  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic: {
      if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(true);
      screens.SetCaptionActive(Caption::textCurrentLevel, true);
      UserProgress& progress = UserProgress::Current();
      GameManager* app = App();
      progress.SetStage_Level(PlayTypeSetup::ClassicStageLevel(GameData::BestStageLevel(), app ? app->Stage_Level_Max : 0));
      stage_Exp = progress.Stage_Exp();
      CheckExpMax();
      SetDiceImages_Goal(progress.Stage_Level());
      RunTask(ProgressBar_Gauge_HorizontalBar_SetText(kStageBarDelay));
      const float value = max_Stage_Exp > 0 ? static_cast<float>(progress.Stage_Exp()) / static_cast<float>(max_Stage_Exp) : 0.f;
      RunTask(ProgressBar_Gauge_HorizontalBar_Delay(value, kStageBarDelay));
      break;
    }
    case PlayType::DailyChallenge:
      screens.SetCaptionActive(Caption::textCurrentLevel_Daily, true);
      screens.SetPanelActive(Panel::Panel_dayMMMMd, true);
      break;
    case PlayType::Journey:
      screens.SetCaptionActive(Caption::textCurrentLevel_Journey, true);
      break;
    case PlayType::Tutorial:
      numberForStars = PlayTypeSetup::kTutorialNumberForStars;
      break;
  }
}

void GameController_Merged::CheckExpMax() {
  UserProgress& progress = UserProgress::Current();
  const StageRules rules = PlayTypeSetup::CheckExpMax(progress.Stage_Level(), progress.Stage_Exp());
  if (rules.stageExp != progress.Stage_Exp()) progress.SetStage_Exp(rules.stageExp);
  if (rules.stageLevel != progress.Stage_Level()) progress.SetStage_Level(rules.stageLevel);
  numberForStars = rules.numberForStars;
  max_Stage_Exp = rules.max_Stage_Exp;
  ShowStarNumberBadge();
  if (!isLevelComplete)
    MergeScreens::Current().SetCaptionText(Caption::textCurrentLevel, "Lv." + std::to_string(rules.stageLevel));
}

void GameController_Merged::ShowStarNumberBadge() {
  if (eng::Image* badge = imageStarNumberBlock.get()) {
    badge->color = eng::Color(1.f, 0.f, 0.f, 1.f);
    badge->gameObject()->SetActive(true);
    // the panel it sits on shows with it
    if (eng::Transform* panel = badge->transform()->parent()) panel->gameObject()->SetActive(true);
  }
  SetText(textStarNumberBlock, std::to_string(numberForStars - 1));
}

void GameController_Merged::SetDiceImages_Goal(int stageLevel) {
  if (!IsClassic()) return;
  SetText(textCurrentLevel, "Lv." + std::to_string(stageLevel));
  for (const eng::Ref<eng::GameObject>& box : GiftBox) SetActive(box, false);
  if (!GiftBox.empty()) SetActive(GiftBox[0], true);
  SetActive(imageGoalCurrentLevel_Lock, true);
}

void GameController_Merged::Reset_AfterStageLevelUp() {
  // only after the level-complete flow has raised the stage, and once per raise (the popup's
  // pay-out and a closing popup may both ask)
  if (!IsClassic() || !isLevelComplete_Popup) return;
  FinishPlayback();
  UserProgress& progress = UserProgress::Current();
  CheckExpMax();
  SetDiceImages_Goal(progress.Stage_Level());
  RunTask(ProgressBar_Gauge_HorizontalBar_SetText(0.f));
  ProgressBar_Gauge_HorizontalBar(max_Stage_Exp > 0 ? static_cast<float>(progress.Stage_Exp()) / max_Stage_Exp : 0.f);
  Event_GameAnalytics_Progress_Start();
  progress.SetStars_ThisStage(0);

  // the two highest numbers rise with the new stage's star number
  SyncBoardFromField();
  for (const Vector2Int& c : PlayTypeSetup::RaiseBricksAfterStageLevelUp(board_.field, numberForStars))
    if (NumberedBrick* brick = field[c].get()) {
      brick->SetNumber(board_.field[c]);
      brick->SetColorIndex(GetColorIndex(board_.field[c]));
      brick->DoMergingAnimation();
    }

  isLevelComplete = false;
  isUsingBooster = false;
  MergeScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
  isLevelComplete_Popup = false;
  isPopup = false;

  // experience carried over that covers the new stage too clears it at once
  if (progress.Stage_Exp() >= max_Stage_Exp) {
    isLevelComplete = true;
    LevelComplete_Classic();
  }
  SaveGame();
}

void GameController_Merged::SpawnStartingBricks_DailyChallenge_Fixed() {
  for (const eng::Ref<eng::GameObject>& icon : Goal_Latch_Image) SetActive(icon, false);
  GameManager* app = App();
  const eng::DateTime date = app ? app->date_DailyChallenge : eng::DateTime::Today();
  const DailyChallengeDay day = PlayTypeSetup::DailyChallengeDayKind(date.Day());
  numberForStars = day.numberForStars;
  goalStars_Daily = day.goalStars_Daily;
  SetText(txtGoal_Latch_Title, day.title);
  goal_Latch = day.goal_Latch;
  if (eng::GameObject* icon = At(Goal_Latch_Image, static_cast<std::size_t>(day.iconIndex))) icon->SetActive(true);
  ShowStarNumberBadge();

  count_Latch = 0;
  if (app) {
    app->goal_DailyChallenge = goal_Latch;
    app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
  }

  using platform::Localization;
  const std::string month = Localization::GetText("Daily_Month_" + date.ToString("MMMM") + "_ID");
  MergeScreens::Current().SetCaptionText(
      Caption::textCurrentLevel_Daily, Localization::GetText("Panel_DAILY_CHALLENGE_ID") + "\n" + month + " " +
                                           std::to_string(date.Day()) + ", " + CalendarDate::Pad(date.Year(), 4));
  Update_Goal_DailyChallenge();
}

void GameController_Merged::SpawnStartingBricks_Journey() {
  GameManager* app = App();
  if (app) app->goal_Journery = PlayTypeSetup::kJourneyGoalKind;
  // the level is kept within the level map, so its goal and caption name a real level
  int level = app ? app->level_Journery : 1;
  const int levelMax = app ? app->levelForYou_LevelMapMax : 0;
  level = std::max(level, 1);
  if (levelMax >= 1) level = std::min(level, levelMax);
  if (app && app->level_Journery != level) {
    eng::Debug::LogWarning("[GameController_Merged] Journey level " + std::to_string(app->level_Journery) +
                           " played as level " + std::to_string(level));
    app->level_Journery = level;
  }

  MergeScreens& screens = MergeScreens::Current();
  const std::string caption = platform::Localization::GetText("Panel_CHALLENGE_ID") + " Lv." + std::to_string(level);
  screens.SetCaptionText(Caption::textCurrentLevel_Journey, caption);

  count_Star = 0;
  numberForStars = PlayTypeSetup::kJourneyNumberForStars;
  goal_Star = 0;
  UserProgress::Current().SetStars_Journey(0);
  goal_Star = PlayTypeSetup::JourneyGoalStars(level, app ? app->game_mode_size : 0);
  ShowStarNumberBadge();

  PlayTypeSetup::SpawnStartingBricks_Journey(board_.field, level, numberForStars, Random());
  SpawnBoardView(true);

  screens.SetCaptionText(Caption::textCurrentLevel_Journey, caption);
  Update_Goal_Journey();
}

void GameController_Merged::SpawnStartingBricks_Tutorial() {
  count_Star = 0;
  goal_Star = PlayTypeSetup::kTutorialGoalStars;
  Update_Goal_Tutorial();
  // the intro tells the rules and its tap starts the board, in place of tap to play
  isPopup = true;
  MergeScreens& screens = MergeScreens::Current();
  screens.Close_ScreenTapToPlay();
  screens.SetPanelActive(Panel::ScreenBlocker_Tutorial, true);

  GameManager* app = App();
  if (!eng::PlayerPrefs::HasKey("complete_the_tutorial")) {
    if (SoundManager* sound = SoundManager::Instance()) {
      sound->PlayBGM(SoundList::sound_play_bgm_main, true);
      sound->SetBgmVolume();
      sound->SetEffectVolume();
    }
    // the first tutorial in light colours
    GameData::SetDarkModeOff(true);
    if (app) app->skin_theme = 0;
    ThemeController::Instance().SetCurrentTheme(0);
    if (app) app->LogEvent_FirebaseAnalytics_EventTutorialBegin();
  }
  if (app) app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
}

void GameController_Merged::Click_ScreenBlocker_Tutorial() {
  isPopup = false;
  // the board is open from here: nothing in the tutorial would take a blocker down again
  MergeScreens& screens = MergeScreens::Current();
  screens.SetPanelActive(Panel::ScreenBlocker, false);
  screens.SetPanelActive(Panel::ScreenBlocker_Tutorial, false);
}

// ---- goal panels ----------------------------------------------------------------------------

void GameController_Merged::Update_Goal_DailyChallenge() {
  SetActive(Goal_Latch, true);
  SetText(txtGoal_Latch, Count(count_Latch, goal_Latch));
}

void GameController_Merged::Update_Goal_Journey() {
  GameManager* app = App();
  const int kind = app ? app->goal_Journery : PlayTypeSetup::kJourneyGoalKind;
  switch (kind) {
    case 0:
    case 2:
      if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(true);
      SetText(txtGoal_Score, std::to_string(goal_Score));
      RunTask(ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(0.01f));
      break;
    case 1:
    case 3:
      SetActive(Goal_Star, true);
      count_Star = UserProgress::Current().Stars_Journey();
      SetText(txtGoal_Star, Count(count_Star, goal_Star));
      break;
    case 4:
    case 5:
      SetActive(Goal_Block, true);
      for (std::size_t i = 0; i < 7; ++i) {
        eng::GameObject* sub = At(Goal_Block_Sub, i);
        if (goal_Block_Sub[i] < 1) {
          if (sub) sub->SetActive(false);
          continue;
        }
        if (sub) sub->SetActive(true);
        if (eng::Text* t = At(txtGoal_Block_Sub, i)) t->text = Count(count_Block_Sub[i], goal_Block_Sub[i]);
        if (eng::GameObject* checker = At(imageGoal_Block_Sub_Checker, i)) checker->SetActive(false);
      }
      break;
    default:
      break;
  }
}

void GameController_Merged::Update_Goal_Tutorial() {
  SetActive(Goal_Star, true);
  if (gameState) {
    gameState->stars = UserProgress::Current().Stars();
    count_Star = gameState->stars;
  }
  SetText(txtGoal_Star, Count(count_Star, goal_Star));
}

// ---- the stage bar and the journey score bar ------------------------------------------------

void GameController_Merged::ProgressBar_Gauge_HorizontalBar(float value) {
  if (!IsClassic()) return;
  UserProgress& progress = UserProgress::Current();
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->SetValue(value, progress.Stage_Exp(), max_Stage_Exp);
  if (progress.Stage_Level() >= 1 && GiftBox.size() > 1) SetActive(GiftBox[1], value >= 0.8f);
}

eng::Task GameController_Merged::ProgressBar_Gauge_HorizontalBar_SetText(float delay) {
  if (!IsClassic()) co_return;
  if (delay > 0.f) co_await eng::Delay(delay);
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->SetText(UserProgress::Current().Stage_Exp(), max_Stage_Exp);
  co_await eng::Delay(0.01f);
}

eng::Task GameController_Merged::ProgressBar_Gauge_HorizontalBar_Delay(float value, float delay) {
  co_await eng::Delay(delay);
  ProgressBar_Gauge_HorizontalBar(value);
  co_await eng::Delay(0.01f);
}

void GameController_Merged::ProgressBar_Goal_Score_Gauge_HorizontalBar(float value) {
  if (!IsPlayType(PlayType::Journey)) return;
  const int score = gameState ? gameState->score : 0;
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->SetValue(value, score, goal_Score);
}

eng::Task GameController_Merged::ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(float delay) {
  const int score = gameState ? gameState->score : 0;
  const float value = goal_Score > 0 ? static_cast<float>(score) / static_cast<float>(goal_Score) : 0.f;
  co_await eng::Delay(delay);
  ProgressBar_Goal_Score_Gauge_HorizontalBar(value);
  co_await eng::Delay(0.01f);
}

// ---- progression events ---------------------------------------------------------------------

namespace {
// The level a progression event names: the stage, the challenge's day, the journey level.
bool ProgressionLevel(int gameMode, int& level) {
  GameManager* app = App();
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic: level = UserProgress::Current().Stage_Level(); return true;
    case PlayType::DailyChallenge: level = app ? app->date_DailyChallenge.Day() : 0; return true;
    case PlayType::Journey: level = app ? app->level_Journery : 0; return true;
    default: return false;
  }
}

int PlayScore() {
  PlayManager* play = PlayManager::Instance();
  return play ? play->score : 0;
}
}  // namespace

void GameController_Merged::Event_GameAnalytics_Progress_Start() {
  int level = 0;
  if (GameManager* app = App(); app && ProgressionLevel(gameMode, level))
    app->Event_GameAnalytics_NewProgressionEvent_Start(gameMode, level, PlayScore());
}

void GameController_Merged::Event_GameAnalytics_Progress_Complete() {
  int level = 0;
  if (GameManager* app = App(); app && ProgressionLevel(gameMode, level))
    app->Event_GameAnalytics_NewProgressionEvent_Complete(gameMode, level, PlayScore());
}

void GameController_Merged::Event_GameAnalytics_Progress_Fail() {
  int level = 0;
  if (GameManager* app = App(); app && ProgressionLevel(gameMode, level))
    app->Event_GameAnalytics_NewProgressionEvent_Fail(gameMode, level, PlayScore());
}
