// What each play type sets up on the countdown board: the daily layout of the date, the journey
// level with its goal kind (and the rising board), the tutorial with its lane hints.
#include <algorithm>

#include "board/board_screens.h"
#include "board/panel_setters.h"
#include "core/calendar_date.h"
#include "core/game_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/tween_shortcuts.h"
#include "modes/countdown/game_controller_countdown.h"
#include "platform/localization.h"

namespace {
using Panel = BoardScreens::Panel;
using Caption = BoardScreens::Caption;
using board_panels::App;
using board_panels::SetActive;

// Marks an empty cell in the rising board's grids. It lies below 1, so the face tests in
// PlaceLayout and in the rise skip it just as they skip 0.
constexpr int kNoDie = -100;

void SetImage(const eng::Ref<eng::Image>& image, bool on) {
  if (eng::Image* i = image.get()) i->SetEnabled(on);
}
}  // namespace

// Turns two grids of faces into dice on the field. Where both grids name a face for one cell, the
// loose die wins and the fixed one is neither placed nor counted. Values outside 1 to
// kHighestPlainFace spawn nothing and leave the cell as it was. goal_Latch starts again from 0 and
// ends as the number of fixed dice placed here.
void GameController_CountDown::PlaceLayout(const Grid<int>& loose, const Grid<int>& fixed) {
  goal_Latch = 0;
  count_Latch = 0;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) {
      const Vector2Int c{x, y};
      // A grid smaller than the field reads as 0 outside its bounds.
      const int l = loose.Contains(c) ? loose[c] : 0;
      const int f = fixed.Contains(c) ? fixed[c] : 0;
      if (l >= 1 && l <= CountdownRules::kHighestPlainFace) {
        field[c] = SpawnBrick_Item_Fixed(c, l, false, false, false);
      } else if (f >= 1 && f <= CountdownRules::kHighestPlainFace) {
        field[c] = SpawnBrick_Item_Fixed(c, f, false, false, true);
        goal_Latch += 1;
      }
    }
  if (GameManager* app = App()) app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
}

// ---- Daily challenge ------------------------------------------------------------------------

void GameController_CountDown::SpawnStartingBricks_DailyChallenge_Fixed() {
  PlacePieceCells(1);
  currentBrick[0] = SpawnBrick(currentBrickCoords[0], GetRandomNumber());
  for (const eng::Ref<eng::GameObject>& icon : Goal_Latch_Image) SetActive(icon, false);
  board_panels::SetText(txtGoal_Latch_Title, "");

  GameManager* app = App();
  const eng::DateTime date = DailyChallengeDate();
  // The layout gets the date and the board size but not the game's random source, so no draw of
  // this game goes into it.
  const Grid<int> layout =
      CountdownRules::DailyLayout(date.Day(), date.Month(), date.Year(), bricksCount.x, bricksCount.y);
  PlaceLayout(Grid<int>(bricksCount.x, bricksCount.y, 0), layout);
  // Read only after PlaceLayout, which resets goal_Latch and counts it anew.
  if (app) app->goal_DailyChallenge = goal_Latch;

  ShowDailyChallengeCaption(date);
}

// ---- Tutorial -------------------------------------------------------------------------------

void GameController_CountDown::SpawnStartingBricks_Tutorial() {
  PlacePieceCells(1);
  currentBrick[0] = SpawnBrick(currentBrickCoords[0], GetRandomNumber());
  Grid<int> loose(bricksCount.x, bricksCount.y, 0);
  // Column 3 is the farther of the two cells, so this one test covers both. A board with fewer
  // than four columns gets neither die.
  if (loose.Contains({3, 0})) {
    loose[{1, 0}] = 7;
    loose[{3, 0}] = 5;
  }
  // The fixed grid is all zeros, so goal_Latch ends at 0 and the two stars are the goal.
  PlaceLayout(loose, Grid<int>(bricksCount.x, bricksCount.y, 0));
  count_Star = 0;
  goal_Star = 2;
  Update_Goal_Tutorial();
  step_Tutorial = 1;
  ShowLandingLaneImage_Tutorial(step_Tutorial);
  isPopup = true;
  BoardScreens& screens = BoardScreens::Current();
  screens.Close_ScreenTapToPlay();
  // Raised after the hint task is started, yet not undone by it too early: the task waits before
  // it lowers this blocker.
  screens.SetPanelActive(Panel::ScreenBlocker, true);
  // The begin event is tied to the key being absent, whatever its value, so a tutorial replayed
  // after completion does not log another begin.
  if (!eng::PlayerPrefs::HasKey("complete_the_tutorial"))
    if (GameManager* app = App()) app->LogEvent_FirebaseAnalytics_EventTutorialBegin();
}

void GameController_CountDown::ShowLandingLaneImage_Tutorial(int stepTutorial) {
  RunTask(_Defer_LandingLaneImage_Tutorial(stepTutorial));
}

// Switches off both the lane's object and its image component, which is why showing the lane has
// to switch both on again.
void GameController_CountDown::Reset_LandingLaneImage_Tutorial() {
  if (eng::Image* lane = LandingLaneImage_Tutorial.get()) {
    lane->gameObject()->SetActive(false);
    lane->SetEnabled(false);
  }
  if (eng::RectTransform* hand = Focus_Pointer_Hand.get()) hand->gameObject()->SetActive(false);
}

// Hides the old hint, picks the column, shows the lane and a moment later the hand, then frees the
// play screen. Steps below 2 use kTutorialLane and steps 2 and 3 use column 2. From step 4 on no
// hint is drawn and both blockers are lowered at once.
eng::Task GameController_CountDown::_Defer_LandingLaneImage_Tutorial(int step) {
  Reset_LandingLaneImage_Tutorial();
  co_await eng::Delay(0.01f);
  BoardScreens& screens = BoardScreens::Current();
  position_x_Tutorial = kTutorialLane;
  if (step == 2 || step == 3) {
    position_x_Tutorial = 2;
  } else if (step >= 4) {
    // Steps 4 and 5 still record column 2 although no lane is shown. Later steps leave
    // kTutorialLane in place.
    if (step <= 5) position_x_Tutorial = 2;
    screens.SetPanelActive(Panel::ScreenBlocker, false);
    screens.SetPanelActive(Panel::ScreenBlocker_Tutorial, false);
    co_return;
  }
  const int lane = position_x_Tutorial;
  if (lane >= bricksCount.x) {
    Reset_LandingLaneImage_Tutorial();
    co_return;
  }
  const eng::Vector2 cell = GetBrickSize();
  // Computed before the second wait, so the hand stands over the same column as the lane image
  // even if another step changes position_x_Tutorial meanwhile.
  const float laneX = CellPosition({lane, 0}).x;
  if (eng::Image* image = LandingLaneImage_Tutorial.get()) {
    image->gameObject()->SetActive(true);
    image->SetEnabled(true);
    if (eng::RectTransform* rt = image->rectTransform()) {
      rt->anchorMin = rt->anchorMax = {0.f, 0.f};
      // Half the board's height suits a pivot in the middle of the image. With cells 100 high and
      // 8 rows the lane is 800 high and placed at 400.
      rt->anchoredPosition = {laneX, cell.y * static_cast<float>(bricksCount.y) * 0.5f};
      rt->sizeDelta = {cell.x, cell.y * static_cast<float>(bricksCount.y)};
    }
  }
  co_await eng::Delay(0.1f);
  if (eng::RectTransform* hand = Focus_Pointer_Hand.get()) {
    hand->gameObject()->SetActive(true);
    hand->anchorMin = hand->anchorMax = {0.f, 0.f};
    // One and a half cells up is the middle of the second row: 150 for cells 100 high.
    hand->anchoredPosition = {laneX, cell.y * 1.5f};
  }
  // the lane takes the tap: the play screen's blocker makes way for it
  screens.SetPanelActive(Panel::ScreenBlocker, false);
}

// ---- Journey --------------------------------------------------------------------------------

void GameController_CountDown::SpawnStartingBricks_Journey() {
  PlacePieceCells(1);
  currentBrick[0] = SpawnBrick(currentBrickCoords[0], GetRandomNumber());
  LoadLevel(1);
  if (GameManager* app = App()) app->SetGameStatus(GameManager::GameState::Play_SpawnBlocks);
}

// Takes the level number from the game manager, not from the argument, then works out the goal
// kind and builds the matching board. Kinds are 0 score, 1 stars, 2 score with fixed blocks, 3
// stars with fixed blocks, 4 remove the fixed blocks, 5 the same on a rising board.
void GameController_CountDown::LoadLevel(int) {
  GameManager* app = App();
  int n = app ? app->level_Journery : 1;
  const int levelMax = app ? app->levelForYou_LevelMapMax : 0;
  // an unknown level-map size keeps the level as chosen
  if (levelMax >= 1 && n >= levelMax) n = levelMax;
  // Runs after the upper clamp. With a maximum of 50, level 73 becomes 50 and level -2 becomes 1.
  if (n <= 0) n = 1;
  level_Journey = n;
  BoardScreens::Current().SetCaptionText(Caption::textCurrentLevel_Journey,
                                         platform::Localization::GetText("Panel_CHALLENGE_ID") + " Lv." + std::to_string(n));
  const Level level = Level::Load(n);

  int kind = 0;
  goal_Score = 0;
  goal_Star = 0;
  for (const Target& target : level.targets) {
    if (!target.target) continue;
    const TargetScriptable& goal = *target.target;
    for (std::size_t i = 0; i < goal.targetSprites.size(); ++i) {
      // Counts are matched to sprites by index, and a sprite without a count reads as 0.
      const int count = i < target.count.values.size() ? target.count.values[i] : 0;
      // A zero count drops the entry, except for goals marked countFromField, which need no number
      // here.
      if (count == 0 && !goal.countFromField) continue;
      const std::string& name = goal.name;
      if (name == "EmptyStarGoal" || name == "FixedBlocks_w_StarGoal") {
        kind = name == "EmptyStarGoal" ? 1 : 3;
        goal_Star = count;
      } else if (name == "RemoveFixedBlocks") {
        kind = 4;
      } else if (name == "RemoveFixedBlocks_w_Scrollingboard") {
        kind = 5;
      } else {
        // A name not matched above ends as a score goal. Each accepted entry overwrites kind, so
        // the last one in the level decides it.
        kind = name == "FixedBlocks_w_ScoreGoal" ? 2 : 0;
        goal_Score = count;
      }
    }
  }
  stepSpawnMax = level.moves;
  // Rows of the level that do not fit on the board: a level 12 high on a board of 8 leaves 4 to
  // rise from below.
  const int below = level.size.y - bricksCount.y;
  // The buffers hold kRisingBufferRows rows, so a taller remainder is refused too. Both numbers
  // later serve as divisors, which is why neither may be 0.
  if (kind == 5 && (stepSpawnMax <= 0 || below <= 0 || below > kRisingBufferRows)) {
    // a rising board needs a step count and rows below the board to bring in
    eng::Debug::LogWarning("[" + GameId() + "] Level " + std::to_string(n) + " cannot rise (moves " +
                           std::to_string(stepSpawnMax) + ", rows below " + std::to_string(below) +
                           "); its fixed dice are the goal");
    kind = 4;
  }
  // Stored after the fallback above, because Update_Setp_Journey counts steps only while this
  // value is 5.
  if (app) app->goal_Journery = kind;
  eng::Debug::Log(" GameManager.Instance.goal_Journery= " + std::to_string(kind));

  // Hidden for every kind first, so a counter shown by an earlier rising level does not stay on a
  // level that has none.
  SetImage(imageCountSpawnScrollingborad, false);
  if (eng::Text* t = textCountSpawnScrollingborad.get()) {
    t->SetEnabled(false);
    t->text = "";
  }
  if (kind == 5) {
    stepSpawn = 0;
    stepRolling = 0;
    SetImage(imageCountSpawnScrollingborad, true);
    if (eng::Text* t = textCountSpawnScrollingborad.get()) {
      t->SetEnabled(true);
      t->text = std::to_string(stepSpawnMax - stepSpawn);
    }
    PreCreateItems_Scrollingboard(level);
  } else {
    PreCreateItems(level);
  }
}

// Builds a board that does not rise. Level colours are not faces here: two random offsets turn
// them into faces, one for loose dice and one for fixed.
void GameController_CountDown::PreCreateItems(const Level& level) {
  Grid<int> loose(bricksCount.x, bricksCount.y, 0), fixed(bricksCount.x, bricksCount.y, 0);
  // Drawn once per board, so equal colours of one block type keep equal faces. A loose and a fixed
  // block of the same colour can still differ.
  const int a = Rng().Range(0, 7), b = Rng().Range(0, 7);
  for (int i = 0; i < 7; ++i) count_Block_Sub[static_cast<std::size_t>(i)] = goal_Block_Sub[static_cast<std::size_t>(i)] = 0;
  count_Star = 0;
  for (int x = 0; x < level.size.x; ++x)
    for (int y = level.size.y - 1; y >= 0; --y) {
      const LevelBlock* block = level.Block(x, y);
      // a level wider or higher than the board keeps what fits
      if (!block || !loose.Contains({x, y})) continue;
      const int c = block->color;
      if (c < 0) continue;
      if (block->type == BlocksTypes::Item) {
        // Colour 0 always gives 7, the others give 1 to 6. With a = 4, colour 3 becomes 7 % 6 + 1
        // = 2.
        loose[{x, y}] = c == 0 ? 7 : ((a + c) % 6) + 1;
      } else if (block->type == BlocksTypes::ItemFixed) {
        const int face = c == 0 ? 7 : ((b + c) % 6) + 1;
        fixed[{x, y}] = face;
        // Seven slots hold the seven faces, with face 7 in slot 0 and faces 1 to 6 in their own.
        goal_Block_Sub[static_cast<std::size_t>(face % 7)] += 1;
      }
    }
  SetActive(Goal_Latch, false);
  SetActive(Goal_Star, false);
  SetActive(Goal_Block, false);
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  Update_Goal_Journey();
  PlaceLayout(loose, fixed);
}

// Splits a tall level in two: its top rows fill the board and the rows beneath wait in the
// buffers. LoadLevel comes here only when the row difference lies between 1 and kRisingBufferRows.
void GameController_CountDown::PreCreateItems_Scrollingboard(const Level& level) {
  scrollingboard_y = level.size.y - bricksCount.y;
  scrollingField = Grid<int>(bricksCount.x, kRisingBufferRows, kNoDie);
  scrollingFieldFixed = Grid<int>(bricksCount.x, kRisingBufferRows, kNoDie);
  Grid<int> loose(bricksCount.x, bricksCount.y, kNoDie), fixed(bricksCount.x, bricksCount.y, kNoDie);
  for (int i = 0; i < 7; ++i) count_Block_Sub[static_cast<std::size_t>(i)] = goal_Block_Sub[static_cast<std::size_t>(i)] = 0;
  count_Star = 0;
  // colours are faces here, 0 standing for 7 (and 7 for itself)
  auto faceOf = [](int c) { return c == 0 ? 7 : c; };
  for (int x = 0; x < level.size.x && x < bricksCount.x; ++x)
    for (int j = level.size.y - 1; j >= 0; --j) {
      const LevelBlock* block = level.Block(x, j);
      if (!block || block->color < 0 || block->color > 7) continue;
      const bool item = block->type == BlocksTypes::Item, itemFixed = block->type == BlocksTypes::ItemFixed;
      if (!item && !itemFixed) continue;
      const int face = faceOf(block->color);
      Grid<int>& target = j >= scrollingboard_y ? (item ? loose : fixed) : (item ? scrollingField : scrollingFieldFixed);
      // Buffer rows run downwards, so row 0 is the first to rise. With 12 level rows and a board
      // of 8, j = 11 lands on board row 7 and j = 4 on row 0, while j = 3 goes to buffer row 0 and
      // j = 0 to buffer row 3.
      const Vector2Int at = j >= scrollingboard_y ? Vector2Int{x, j - scrollingboard_y} : Vector2Int{x, scrollingboard_y - 1 - j};
      if (!target.Contains(at)) continue;
      target[at] = face;
      // Fixed dice still waiting in the buffer count here too, whereas goal_Latch covers only
      // those PlaceLayout puts on the board.
      if (itemFixed) goal_Block_Sub[static_cast<std::size_t>(face % 7)] += 1;
    }
  SetActive(Goal_Latch, false);
  SetActive(Goal_Star, false);
  SetActive(Goal_Block, false);
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  Update_Goal_Journey();
  PlaceLayout(loose, fixed);
}

// Lifts the dice column by column and brings one buffer row in at the bottom. The field changes at
// once and the tweens only catch up with it.
eng::Task GameController_CountDown::_Defer_Update_Rollingboard() {
  co_await eng::Delay(0.1f);
  if (scrollingboard_y <= 0) co_return;
  // The buffer repeats: with 4 rows, rises 0 to 3 bring in rows 0 to 3 and the next one starts at
  // row 0 again.
  const int r = stepRolling % scrollingboard_y;
  // The highest row that moves. On a board of 8 this is row 5, so dice reach row 6 at most and row
  // 7 gets none.
  const int top = bricksCount.y - 3;
  for (int x = 0; x < bricksCount.x; ++x) {
    // Starts above every moving row, so a column with no fixed die and nothing coming in stays
    // still.
    int lowestFixed = bricksCount.y;
    for (int i = 0; i <= top; ++i) {
      const NumberedBrick* die = field[{x, i}].get();
      if (die && die->IsFixed() && !OnPiece({x, i})) {
        lowestFixed = i;
        break;
      }
    }
    auto hasFace = [](int v) { return v >= 1 && v <= CountdownRules::kHighestPlainFace; };
    const bool incoming = hasFace(scrollingField[{x, r}]) || hasFace(scrollingFieldFixed[{x, r}]);
    // An incoming die pushes the whole column. Otherwise only dice from the lowest fixed one
    // upwards move: with it on row 2, loose dice on rows 0 and 1 stay.
    const int limit = incoming ? 0 : lowestFixed;
    // Goes from the top down so that each die finds the cell above already vacated. From the
    // bottom up, a die would be blocked by its neighbour.
    for (int j = top; j >= limit; --j) {
      NumberedBrick* die = field[{x, j}].get();
      if (!die || field[{x, j + 1}]) continue;
      if (eng::RectTransform* rt = die->Rect()) eng::DOAnchorPos(rt, CellPosition({x, j + 1}), 0.2f);
      field[{x, j + 1}] = field[{x, j}];
      field[{x, j}].reset();
    }
    // A column packed too tightly to free row 0 takes no new die in this rise.
    if (!field[{x, 0}]) {
      if (hasFace(scrollingField[{x, r}]))
        field[{x, 0}] = SpawnBrick_Item_Fixed({x, 0}, scrollingField[{x, r}], false, false, false);
      else if (hasFace(scrollingFieldFixed[{x, r}]))
        field[{x, 0}] = SpawnBrick_Item_Fixed({x, 0}, scrollingFieldFixed[{x, r}], false, false, true);
    }
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_common_sfx_swipe);
  // Counted before the save, so SaveGame runs with the board and the counter at the same rise.
  stepRolling += 1;
  SaveGame();
}

void GameController_CountDown::Update_Setp_Journey() {
  GameManager* app = App();
  if (!IsPlayType(PlayType::Journey) || !app || app->goal_Journery != 5) return;
  stepSpawn += 1;
  eng::Text* t = textCountSpawnScrollingborad.get();
  if (stepSpawnMax <= 0) {
    if (t) t->text = "";
    return;
  }
  // Runs from the maximum down to 1 and never shows 0. With a maximum of 5, step 1 shows 4, step 4
  // shows 1 and step 5 shows 5 again.
  const int remaining = stepSpawnMax - stepSpawn % stepSpawnMax;
  if (!t) return;
  t->text = std::to_string(remaining);
  // The last three steps of a round turn red and tick.
  if (remaining >= 4) {
    t->color = eng::Color(1, 1, 1, 1);
  } else {
    t->color = eng::Color(1, 0, 0, 1);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::sound_play_sfx_timer_tick);
  }
}
