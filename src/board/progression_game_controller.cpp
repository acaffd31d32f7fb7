// The progression layer: play types, Classic stages, the goal panels, the bars and the
// progression events.
#include "board/progression_game_controller.h"

#include <algorithm>

#include "board/board_screens.h"
#include "board/panel_setters.h"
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
#include "board/high_score_records.h"
#include "platform/localization.h"

namespace {
using Panel = BoardScreens::Panel;
using Caption = BoardScreens::Caption;

using board_panels::App;
using board_panels::At;
using board_panels::Count;
using board_panels::SetActive;
using board_panels::SetText;
}  // namespace

// Classic resets the stored stage and leaves before the star tally is touched; the other play
// types keep the stage and clear the tally.
void ProgressionGameController::SetInitialStateGameMode() {
  UserProgress& progress = UserProgress::Current();
  if (IsClassic()) {
    // boards that play at their best stage replace it right after; experience starts at 0
    progress.SetStage_Level(1);
    progress.SetStage_Exp(0);
    return;
  }
  Set_Temp_GetStars_Multiple();
}

void ProgressionGameController::Set_Temp_GetStars_Multiple() { tempGetStars_Multiple.fill(0); }

eng::DateTime ProgressionGameController::DailyChallengeDate() {
  GameManager* app = App();
  return app ? app->date_DailyChallenge : eng::DateTime::Today();
}

void ProgressionGameController::ShowDailyChallengeCaption(const eng::DateTime& date) {
  using platform::Localization;
  // The month is part of a localization key, so the table must hold one entry for each month name
  // that ToString gives; day and year are added as plain digits.
  const std::string month = Localization::GetText("Daily_Month_" + date.ToString("MMMM") + "_ID");
  BoardScreens::Current().SetCaptionText(
      Caption::textCurrentLevel_Daily, Localization::GetText("Panel_DAILY_CHALLENGE_ID") + "\n" + month + " " +
                                           std::to_string(date.Day()) + ", " + CalendarDate::Pad(date.Year(), 4));
}

// The icons are all switched off first, so one lit for an earlier challenge can't stay on beside
// the new one. The app gets the goal before its status moves to spawning, so whatever reacts to
// the status finds the goal in place.
void ProgressionGameController::SetUpDailyLatch(const std::string& title, int iconIndex, int goal) {
  for (const eng::Ref<eng::GameObject>& icon : Goal_Latch_Image) SetActive(icon, false);
  SetText(txtGoal_Latch_Title, title);
  // A negative index becomes a huge unsigned one here, so At returns null and no icon is lit, just
  // as for an index past the end.
  if (eng::GameObject* icon = At(Goal_Latch_Image, static_cast<std::size_t>(iconIndex))) icon->SetActive(true);
  goal_Latch = goal;
  count_Latch = 0;
  if (GameManager* app = App()) {
    app->goal_DailyChallenge = goal_Latch;
    app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
  }
}

int ProgressionGameController::JourneyLevelInMap(const std::string& tag) {
  GameManager* app = App();
  int level = app ? app->level_Journery : 1;
  const int levelMax = app ? app->levelForYou_LevelMapMax : 0;
  level = std::max(level, 1);
  // A map maximum below 1 means the size isn't known, and then only the lower bound holds. With a
  // maximum of 50, level 73 becomes 50 and level 0 becomes 1.
  if (levelMax >= 1) level = std::min(level, levelMax);
  if (app && app->level_Journery != level) {
    eng::Debug::LogWarning("[" + tag + "] Journey level " + std::to_string(app->level_Journery) + " played as level " +
                           std::to_string(level));
    app->level_Journery = level;
  }
  return level;
}

void ProgressionGameController::SetStateGameMode() {
  BoardScreens& screens = BoardScreens::Current();
  // Hide these panels and captions before the switch, so that each play type only has to turn on
  // its own and nothing of a previous one is left showing.
  for (Panel p : {Panel::Panel_Star, Panel::Panel_dayMMMMd, Panel::Panel_Rank, Panel::Panel_Best})
    screens.SetPanelActive(p, false);
  for (Caption c : {Caption::textCurrentLevel, Caption::textCurrentLevel_Daily, Caption::textCurrentLevel_Journey})
    screens.SetCaptionActive(c, false);

  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic: {
      if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(true);
      if (ShowsStageOnRibbon()) screens.SetCaptionActive(Caption::textCurrentLevel, true);
      if (ShowsBestInClassic()) screens.SetPanelActive(Panel::Panel_Best, true);
      UserProgress& progress = UserProgress::Current();
      GameManager* app = App();
      // The stage must be replaced before CheckExpMax runs, because the star number and the
      // experience limit are worked out from the stored stage.
      if (PlaysClassicAtBestStage())
        progress.SetStage_Level(ClassicStages::ClassicStageLevel(GameData::BestStageLevel(), app ? app->Stage_Level_Max : 0));
      stage_Exp = progress.Stage_Exp();
      CheckExpMax();
      SetDiceImages_Goal(progress.Stage_Level());
      // The bar's text and its fill wait the same time, so they change together.
      RunTask(ProgressBar_Gauge_HorizontalBar_SetText(kStageBarDelay));
      // Worked out after CheckExpMax, which may change both the experience and its limit. 5 of 20
      // gives 0.25; a limit of 0 gives an empty bar instead of a division by zero.
      const float value = max_Stage_Exp > 0 ? static_cast<float>(progress.Stage_Exp()) / static_cast<float>(max_Stage_Exp) : 0.f;
      RunTask(ProgressBar_Gauge_HorizontalBar_Delay(value, kStageBarDelay));
      break;
    }
    case PlayType::DailyChallenge:
      // the caption names the day in full; the date chip would say it a second time
      screens.SetCaptionActive(Caption::textCurrentLevel_Daily, true);
      break;
    case PlayType::Journey:
      screens.SetCaptionActive(Caption::textCurrentLevel_Journey, true);
      break;
    case PlayType::Tutorial:
      // The tutorial doesn't go through CheckExpMax here, so its star number comes straight from
      // the mode.
      numberForStars = TutorialNumberForStars();
      break;
  }
}

// Puts the stored stage and experience through the mode's rules and takes over the star number and
// the limit they return. Call it after any change of the stage, or numberForStars and
// max_Stage_Exp still belong to the old one.
void ProgressionGameController::CheckExpMax() {
  UserProgress& progress = UserProgress::Current();
  const StageRules rules = StageRulesFor(progress.Stage_Level(), progress.Stage_Exp());
  // The rules may correct what is stored; a value is written back only when it differs. Both
  // corrections come from one result, so writing the first can't influence the second.
  if (rules.stageExp != progress.Stage_Exp()) progress.SetStage_Exp(rules.stageExp);
  if (rules.stageLevel != progress.Stage_Level()) progress.SetStage_Level(rules.stageLevel);
  numberForStars = rules.numberForStars;
  max_Stage_Exp = rules.max_Stage_Exp;
  ShowStarNumberBadge();
  // While a level-complete flow is marked, the ribbon keeps the caption it has.
  if (!isLevelComplete && ShowsStageOnRibbon())
    BoardScreens::Current().SetCaptionText(Caption::textCurrentLevel, "Lv." + std::to_string(rules.stageLevel));
}

void ProgressionGameController::ShowStarNumberBadge() {
  if (eng::Image* badge = imageStarNumberBlock.get()) {
    badge->color = eng::Color(1.f, 0.f, 0.f, 1.f);
    badge->gameObject()->SetActive(true);
    // the panel it sits on shows with it
    if (eng::Transform* panel = badge->transform()->parent()) panel->gameObject()->SetActive(true);
  }
  // The badge names the highest regular number, one below the star number: with numberForStars at
  // 5 it shows 4.
  SetText(textStarNumberBlock, std::to_string(numberForStars - 1));
}

void ProgressionGameController::SetDiceImages_Goal(int stageLevel) {
  if (!IsClassic()) return;
  SetText(textCurrentLevel, "Lv." + std::to_string(stageLevel));
  // A stage begins with the first box alone. The second is switched on by
  // ProgressBar_Gauge_HorizontalBar when the bar is nearly full.
  for (const eng::Ref<eng::GameObject>& box : GiftBox) SetActive(box, false);
  if (!GiftBox.empty()) SetActive(GiftBox[0], true);
  SetActive(imageGoalCurrentLevel_Lock, true);
}

// Moves a cleared Classic stage on to the next: the board comes to rest, the HUD takes the new
// stage's rules, the board makes its own change, and then the flags that held play are dropped.
void ProgressionGameController::Reset_AfterStageLevelUp() {
  // only after the level-complete flow has raised the stage, and once per raise (the popup's
  // pay-out and a closing popup may both ask)
  if (!IsClassic() || !isLevelComplete_Popup) return;
  // First of all, so that nothing the board is still showing runs on into the changes below.
  SettleBoard();
  UserProgress& progress = UserProgress::Current();
  CheckExpMax();
  SetDiceImages_Goal(progress.Stage_Level());
  RunTask(ProgressBar_Gauge_HorizontalBar_SetText(0.f));
  ProgressBar_Gauge_HorizontalBar(max_Stage_Exp > 0 ? static_cast<float>(progress.Stage_Exp()) / max_Stage_Exp : 0.f);
  // The event reads the stage from the progress record, so it has to come after the raise and
  // after CheckExpMax to name the new stage.
  Event_GameAnalytics_Progress_Start();
  progress.SetStars_ThisStage(0);

  RaiseBricksAfterStageLevelUp();

  isLevelComplete = false;
  isUsingBooster = false;
  BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
  // This closes the guard at the top: a second request for the same raise now returns without
  // doing anything.
  isLevelComplete_Popup = false;
  isPopup = false;

  // experience carried over that covers the new stage too clears it at once
  if (progress.Stage_Exp() >= max_Stage_Exp) {
    // The flag was cleared just above and is set again before the next flow starts. With 45
    // experience carried into a stage that needs 20, the player goes straight on to another
    // level-complete.
    isLevelComplete = true;
    LevelComplete_Classic();
  }
  // Saved last, after the board's change and the reset of the stage's star tally, so a resumed
  // game doesn't go back to the stage before.
  SaveGame();
}

void ProgressionGameController::Click_ScreenBlocker_Tutorial() {
  isPopup = false;
  // the board is open from here: nothing in the tutorial would take a blocker down again
  BoardScreens& screens = BoardScreens::Current();
  screens.SetPanelActive(Panel::ScreenBlocker, false);
  screens.SetPanelActive(Panel::ScreenBlocker_Tutorial, false);
}

// ---- goal panels ----------------------------------------------------------------------------

void ProgressionGameController::Update_Goal_DailyChallenge() {
  SetActive(Goal_Latch, true);
  SetText(txtGoal_Latch, Count(count_Latch, goal_Latch));
}

void ProgressionGameController::Update_Goal_Journey() {
  GameManager* app = App();
  // Goal kinds share panels in pairs: 0 and 2 show the score, 1 and 3 the stars, 4 and 5 the
  // blocks. Any other kind leaves the panels as they are.
  const int kind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  switch (kind) {
    case 0:
    case 2:
      if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(true);
      // The text gives the goal alone; how far the score has come is shown by the bar, which is
      // filled by the task below.
      SetText(txtGoal_Score, std::to_string(goal_Score));
      RunTask(ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(0.01f));
      break;
    case 1:
    case 3:
      SetActive(Goal_Star, true);
      // The progress record holds the count; count_Star is a copy taken for the panel, so a change
      // made to the copy alone is lost at the next update.
      count_Star = UserProgress::Current().Stars_Journey();
      SetText(txtGoal_Star, Count(count_Star, goal_Star));
      break;
    case 4:
    case 5:
      SetActive(Goal_Block, true);
      for (std::size_t i = 0; i < 7; ++i) {
        eng::GameObject* sub = At(Goal_Block_Sub, i);
        // A goal below 1 means this block isn't asked for, so its slot is hidden. Slot i of the
        // three lists and of both arrays must stand for the same block, while a list that is too
        // short is tolerated through At.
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

void ProgressionGameController::Update_Goal_Tutorial() {
  SetActive(Goal_Star, true);
  if (GameState* state = BoardState()) {
    // The board's state takes the stars from the progress record before the panel does, so all
    // three agree. Without a state, the panel repeats the last count.
    state->stars = UserProgress::Current().Stars();
    count_Star = state->stars;
  }
  SetText(txtGoal_Star, Count(count_Star, goal_Star));
}

// ---- the stage bar and the journey score bar ------------------------------------------------

void ProgressionGameController::ProgressBar_Gauge_HorizontalBar(float value) {
  if (!IsClassic()) return;
  UserProgress& progress = UserProgress::Current();
  // The fill comes from the caller, but the numbers are read now, so after a delayed call they may
  // be newer than the fill.
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->SetValue(value, progress.Stage_Exp(), max_Stage_Exp);
  // The second box follows the fill both ways: with a limit of 20 it appears at 16 experience and
  // goes again if the bar drops below that.
  if (progress.Stage_Level() >= 1 && GiftBox.size() > 1) SetActive(GiftBox[1], value >= 0.8f);
}

eng::Task ProgressionGameController::ProgressBar_Gauge_HorizontalBar_SetText(float delay) {
  if (!IsClassic()) co_return;
  if (delay > 0.f) co_await eng::Delay(delay);
  // Read after the wait, so experience gained in the meantime is included.
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->SetText(UserProgress::Current().Stage_Exp(), max_Stage_Exp);
  co_await eng::Delay(0.01f);
}

// The value is fixed when the task is made. A caller that changes the experience during the delay
// needs a new call to move the fill.
eng::Task ProgressionGameController::ProgressBar_Gauge_HorizontalBar_Delay(float value, float delay) {
  co_await eng::Delay(delay);
  ProgressBar_Gauge_HorizontalBar(value);
  co_await eng::Delay(0.01f);
}

void ProgressionGameController::ProgressBar_Goal_Score_Gauge_HorizontalBar(float value) {
  if (!IsPlayType(PlayType::Journey)) return;
  const int score = Score();
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->SetValue(value, score, goal_Score);
}

eng::Task ProgressionGameController::ProgressBar_Goal_Score_Gauge_HorizontalBar_Delay(float delay) {
  const int score = Score();
  // The ratio is taken before the wait and the score shown beside it after the wait. A goal of 0
  // or less leaves the bar empty.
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
    // Only the day of the month is reported, so the same day in two months gives the same level
    // number.
    case PlayType::DailyChallenge: level = app ? app->date_DailyChallenge.Day() : 0; return true;
    case PlayType::Journey: level = app ? app->level_Journery : 0; return true;
    // The tutorial ends up here, and false makes the three event methods send nothing for it.
    default: return false;
  }
}

// The events take their score from the play manager, whereas Score() reads the board's own state.
int PlayScore() {
  PlayManager* play = PlayManager::Instance();
  return play ? play->score : 0;
}
}  // namespace

void ProgressionGameController::Event_GameAnalytics_Progress_Start() {
  int level = 0;
  if (GameManager* app = App(); app && ProgressionLevel(gameMode, level))
    app->Event_GameAnalytics_NewProgressionEvent_Start(gameMode, level, PlayScore());
}

// The bricks are laid before BeginPlayTypeGame reports the start. Classic adds none here, so its
// board must already be set out by the mode.
void ProgressionGameController::SetUpPlayTypeGame() {
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic: break;
    case PlayType::DailyChallenge: SpawnStartingBricks_DailyChallenge_Fixed(); break;
    case PlayType::Journey: SpawnStartingBricks_Journey(); break;
    case PlayType::Tutorial:
      SpawnStartingBricks_Tutorial();
      eng::Debug::Log(" SpawnStartingBricks_Tutorial() ");
      break;
  }
  BeginPlayTypeGame();
}

// Each of the three scored play types has its own continue count, so starting a game of one
// doesn't give back the continues used in another.
void ProgressionGameController::BeginPlayTypeGame() {
  GameManager* app = App();
  UserProgress& progress = UserProgress::Current();
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic:
      if (app) app->continue_no = 0;
      progress.SetStars_ThisStage(0);
      Event_GameAnalytics_Progress_Start();
      break;
    case PlayType::DailyChallenge:
      if (app) app->continue_no_dailychallenge = 0;
      Event_GameAnalytics_Progress_Start();
      break;
    case PlayType::Journey:
      if (app) app->continue_no_journey = 0;
      // Update_Goal_Journey copies this tally to its panel, so a panel updated before this line
      // shows the stars of the game before.
      progress.SetStars_Journey(0);
      Event_GameAnalytics_Progress_Start();
      break;
    case PlayType::Tutorial: {
      BoardScreens& screens = BoardScreens::Current();
      screens.SetPanelActive(BoardScreens::Panel::ButtonPause, false);
      screens.SetPanelActive(BoardScreens::Panel::Boosters_Panel, false);
      break;
    }
  }
}

void ProgressionGameController::Event_GameAnalytics_Progress_Complete() {
  int level = 0;
  if (GameManager* app = App(); app && ProgressionLevel(gameMode, level))
    app->Event_GameAnalytics_NewProgressionEvent_Complete(gameMode, level, PlayScore());
}

void ProgressionGameController::Event_GameAnalytics_Progress_Fail() {
  int level = 0;
  if (GameManager* app = App(); app && ProgressionLevel(gameMode, level))
    app->Event_GameAnalytics_NewProgressionEvent_Fail(gameMode, level, PlayScore());
}

// ---- start, pause, game over ----------------------------------------------------------------

void ProgressionGameController::ReadPlayType() {
  GameManager* app = App();
  gameMode = app ? app->game_mode : 0;
  // Tutorial is the highest value let through; a play type numbered above it would be played as
  // Classic until this bound is raised. The correction stays in gameMode, and the app's own
  // game_mode isn't changed.
  if (gameMode < 0 || gameMode > static_cast<int>(PlayType::Tutorial)) {
    // the launcher made the Classic board for it, so the board plays Classic too
    eng::Debug::LogWarning("[" + gameObject()->name + "] Unknown play type " + std::to_string(gameMode) +
                           "; Classic is played");
    gameMode = static_cast<int>(PlayType::Classic);
  }
}

void ProgressionGameController::OnApplicationPause(bool) {
  const GameState* state = BoardState();
  // Without a board state there is no game to hold, so neither screen is touched.
  if (!state) return;
  BoardScreens& screens = BoardScreens::Current();
  if (state->isGameOver)
    screens.Close_ScreenTapToPlay();
  else
    screens.Open_ScreenTapToPlay();
}

// Works on the screens alone: it neither marks the game as over nor saves it. The tap-to-play
// screen is closed first, so it isn't left open along with the popup.
void ProgressionGameController::OpenContinueOffer() {
  BoardScreens& screens = BoardScreens::Current();
  screens.Close_ScreenTapToPlay();
  screens.SetPanelActive(Panel::ScreenBlocker, true);
  screens.ShowPopup("game_continue");
}

int ProgressionGameController::Score() const {
  const GameState* state = BoardState();
  return state ? state->score : 0;
}

void ProgressionGameController::CheckNoUsingBooster() {
  // The blocker and the flag go down together; with one left behind, the board would stay blocked
  // or still count as using a booster.
  BoardScreens::Current().SetPanelActive(Panel::ScreenBlocker, false);
  isUsingBooster = false;
}

// ---- high-score records ---------------------------------------------------------------------

void ProgressionGameController::UpdateMyHighScores(int addStars) {
  // The date is read once, so a payment made at midnight can't put its day in one date and its
  // month or year in another.
  const eng::DateTime today = eng::DateTime::Today();
  const CalendarDate date{today.Year(), today.Month(), today.Day()};
  // This step only reads the old values, a missing key counting as 0, and works out the new ones;
  // nothing is stored until the batch below.
  const auto writes = HighScoreRecords::UpdateMyHighScores(
      date, addStars, [](const std::string& key) { return eng::PlayerPrefs::GetInt(key, 0); });
  // the five records move together or not at all
  eng::PlayerPrefs::BeginBatch();
  for (const HighScoreRecords::Write& w : writes) eng::PlayerPrefs::SetInt(w.key, w.value);
  // A failed commit is logged and not tried again, so these stars are then missing from the
  // records while play goes on.
  if (!eng::PlayerPrefs::CommitBatch()) eng::Debug::LogWarning("[Progression] The high-score records could not be written");
  eng::PlayerPrefs::Save();
}

int ProgressionGameController::GetWeekNumber(int year, int month, int day, DayOfWeek firstDayOfWeek) {
  return HighScoreRecords::GetWeekNumber(year, month, day, firstDayOfWeek);
}

// ---- positions ------------------------------------------------------------------------------

eng::Vector3 ProgressionGameController::CellWorldPosition(Vector2Int cell) const {
  eng::RectTransform* f = fieldTransform.get();
  if (!f) return {};
  eng::Vector2 corners[4];
  f->GetWorldCorners(corners);
  const eng::Vector2 size = GetWorldBrickSize();
  // Half a cell is added to reach the centre from the corner: with cells 1.2 wide, column 2 lies
  // 3.0 to the right of corner 0.
  return {corners[0].x + size.x * (static_cast<float>(cell.x) + 0.5f),
          corners[0].y + size.y * (static_cast<float>(cell.y) + 0.5f), 0.f};
}

std::vector<ProgressionGameController::BrickAt> ProgressionGameController::NumberedBricks() const {
  // Empty cells are left out, so the list may be shorter than the board, or empty. Positions are
  // copies: a brick that moves later leaves its entry behind.
  std::vector<BrickAt> bricks;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (const NumberedBrick* brick = field[{x, y}].get())
        bricks.push_back({{x, y}, brick->Number(), brick->transform()->position()});
  return bricks;
}

eng::Vector3 ProgressionGameController::JourneyLightningSource() const {
  if (const ProgressBar* bar = Gauge_HorizontalBar.get()) return bar->transform()->position();
  // Rows count from 0, so row bricksCount.y is the one after the last. On a board of 5 by 7 this
  // is cell {2, 7}, in the middle column and just outside the field.
  return CellWorldPosition({bricksCount.x / 2, bricksCount.y});
}

void ProgressionGameController::BeginTutorialGame() {
  GameManager* app = App();
  // The key's presence decides, whatever its value, and it isn't set here. Once it exists, a
  // replayed tutorial keeps the player's music and theme and isn't reported as begun again.
  if (!eng::PlayerPrefs::HasKey("complete_the_tutorial")) {
    if (SoundManager* sound = SoundManager::Instance()) {
      sound->PlayBGM(SoundList::sound_play_bgm_main, true);
      sound->SetBgmVolume();
      sound->SetEffectVolume();
    }
    // the first tutorial in light colours
    GameData::SetDarkModeOff(true);
    // The app's skin and the theme controller are both set to 0, so the stored choice and the
    // colours shown don't drift apart.
    if (app) app->skin_theme = 0;
    ThemeController::Instance().SetCurrentTheme(0);
    if (app) app->LogEvent_FirebaseAnalytics_EventTutorialBegin();
  }
  // Outside the first-time block, because a replayed tutorial needs its bricks too, and last, so
  // the theme is in place before they spawn.
  if (app) app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
}
