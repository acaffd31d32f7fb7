// The countdown board: start, the fall and the input, the landing and the settle check, the
// piece draws and the preview, the spawn step, and the saved game.
#include "modes/countdown/game_controller_countdown.h"

#include <algorithm>
#include <climits>

#include "board/board_screens.h"
#include "board/engine_random_source.h"
#include "board/input_controller.h"
#include "board/move_helper.h"
#include "board/panel_setters.h"
#include "board/scene_instance.h"
#include "board/theme_controller.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/time.h"
#include "engine/tween_shortcuts.h"
#include "platform/haptics.h"

namespace {
using Panel = BoardScreens::Panel;
using board_panels::App;
using board_panels::SetActive;

// A reference that is null is passed over, so a board built without one of these images still
// runs.
void SetImage(const eng::Ref<eng::Image>& image, bool on) {
  if (eng::Image* i = image.get()) i->SetEnabled(on);
}
}  // namespace

GameController_CountDown* GameController_CountDown::instance() { return CachedSceneInstance<GameController_CountDown>(); }

// A source set in `random` takes precedence over the engine's shared one; the size, face and
// opening-row draws made here go through this method.
RandomSource& GameController_CountDown::Rng() {
  return random ? *random : static_cast<RandomSource&>(EngineRandomSource::Instance());
}

int GameController_CountDown::Stars() const { return UserProgress::Current().Stars(); }

// ---- start ----------------------------------------------------------------------------------

void GameController_CountDown::Start() {
  BoardScreens& screens = BoardScreens::Current();
  screens.Open_ScreenTapToPlay();
  ReadPlayType();
  // the daily latches of this board come from fixed dice, never from star payments
  goalStars_Daily = INT_MAX;
  // Comes before the columns and dice, which take their widths and positions from the field's
  // size.
  LayoutBoard();
  if (spawnColumns) SpawnColumns();
  eng::Ref<GameController_CountDown> self(this);
  // The handler holds a Ref instead of a bare pointer, and the token is kept because OnDestroy
  // needs it to unsubscribe.
  moveToken_ = InputController::Move.Subscribe([self](int column) {
    if (GameController_CountDown* board = self.get()) board->OnTapMove(column);
  });
  subscribed_ = true;

  // The order of these three matters to StartGame further down: it fills grid cells, writes faces
  // into the preview dice and uses the game state, so all of them must exist by then.
  AllocateField();
  SpawnNextBrick();
  LoadOrCreateGameState();

  Reset_LandingSpot();
  SetImage(LandingLaneImage, false);
  Reset_LandingLaneImage_Tutorial();

  StartGame();
  isFalling = false;
  isAnimating = false;
  CheckLandingSpots();
  screens.ShowCoinGem();
  if (GameManager* app = App()) app->LogEvent_FirebaseAnalytics_Event_level_play_type(gameMode);
}

// The flag covers a board destroyed before Start subscribed it, and clearing it keeps the token
// from being given back twice.
void GameController_CountDown::OnDestroy() {
  if (subscribed_) InputController::Move.Unsubscribe(moveToken_);
  subscribed_ = false;
  BaseGameControllerT::OnDestroy();
}

// Fits the columns plus 1.3 cells for the preview into the room. In a room of 756 x 1000 with 5 x
// 7 cells, the cell is min(756 / 6.3, 1000 / 7) = 120. The field becomes 600 x 840 and shifts left
// by 78, so its left edge meets the room's at -378. Missing objects or a count of 0 leave the
// existing layout as it is.
void GameController_CountDown::LayoutBoard() {
  eng::RectTransform* room = rectTransform();
  eng::RectTransform* board = fieldTransform.get();
  if (!room || !board || bricksCount.x <= 0 || bricksCount.y <= 0) return;
  const eng::Vector2 size = room->size();
  const float cols = static_cast<float>(bricksCount.x), rows = static_cast<float>(bricksCount.y);
  // the field and, beside it, a column for the next piece
  const float cell = std::min(size.x / (cols + 1.3f), size.y / rows);
  if (cell <= 0.f) return;
  board->anchorMin = board->anchorMax = {0.5f, 0.5f};
  board->sizeDelta = {cell * cols, cell * rows};
  board->anchoredPosition = {-cell * 0.65f, 0.f};
  if (eng::RectTransform* preview = nextPiecePanel.get()) {
    preview->anchorMin = preview->anchorMax = {0.5f, 0.5f};
    preview->sizeDelta = {cell * 0.95f, cell * 2.75f};
    // The preview's top lines up with the field's. With a cell of 120 its centre is at 420 - 165 =
    // 255 and its height is 330, so it ends at 420.
    preview->anchoredPosition = {-cell * 0.65f + cell * cols * 0.5f + cell * 0.625f, cell * rows * 0.5f - cell * 1.375f};
  }
  for (std::size_t i = 0; i < 3; ++i)
    if (eng::RectTransform* holder = nextBrickPoint[i].get()) {
      holder->anchorMin = holder->anchorMax = {0.5f, 0.f};
      holder->sizeDelta = {cell * 0.8f, cell * 0.8f};
      holder->anchoredPosition = {0.f, cell * (0.5f + 0.88f * static_cast<float>(i))};
    }
  for (eng::Image* danger : {ImageGameOverArea.get(), ImageGameOverCaution.get()})
    if (eng::RectTransform* rt = danger ? danger->rectTransform() : nullptr) {
      rt->anchorMin = rt->anchorMax = {0.5f, 1.f};
      rt->sizeDelta = {cell * cols + 10.f, cell * 2.f};
      rt->anchoredPosition = {0.f, -cell};
    }
}

// Depends on LayoutBoard having sized the field. Each column is one lane wide and as tall as the
// whole field, so a tap at any height in the lane reaches it.
void GameController_CountDown::SpawnColumns() {
  eng::RectTransform* parent = columnsParent.get();
  eng::RectTransform* board = fieldTransform.get();
  if (!parent || !board || !columnPrefab) return;
  const eng::Vector2 size = board->size();
  const float width = bricksCount.x > 0 ? size.x / static_cast<float>(bricksCount.x) : size.x;
  for (int i = 0; i < bricksCount.x; ++i) {
    eng::GameObject* go = eng::GameObject::Instantiate(columnPrefab, parent);
    if (!go) continue;
    if (eng::RectTransform* rt = go->rectTransform()) {
      rt->anchorMin = rt->anchorMax = {0.f, 0.f};
      rt->anchoredPosition = {GetBrickPosition({static_cast<float>(i), 0.f}).x, size.y * 0.5f};
      rt->sizeDelta = {width, size.y};
    }
    // every other column a shade darker, so the lanes read as lanes
    if (auto* image = go->GetComponent<eng::Image>()) image->color.a = i % 2 == 0 ? 0.2f : 0.55f;
  }
}

// Resets each cell together with the destroy, so the grid counts as empty at once and can be
// refilled in the same call. These dice do not go to the spare pool.
void GameController_CountDown::ClearBoardView() {
  for (auto& cell : field.cells) {
    if (NumberedBrick* die = cell.get()) eng::Object::Destroy(die->gameObject());
    cell.reset();
  }
}

// A landed die is held both by the piece and by a grid cell. Dice found in the grid are left to it
// and only those still falling are destroyed; the piece drops its references either way. StartGame
// therefore calls this before ClearBoardView, while the cells can still tell the two apart.
void GameController_CountDown::DestroyPieceDice() {
  for (int i = 0; i < 3; ++i) {
    NumberedBrick* die = currentBrick[static_cast<std::size_t>(i)].get();
    if (!die) continue;
    bool resting = false;
    for (const auto& cell : field.cells) resting = resting || cell.get() == die;
    if (!resting) eng::Object::Destroy(die->gameObject());
    currentBrick[static_cast<std::size_t>(i)].reset();
  }
}

// Has two ways out. A Classic game whose record can be resumed ends in LoadGame; everything else
// goes on to clear the board, reset score and stars, lay the opening for the play type and save.
// The panels and flags are reset before that split, so both ways begin from the same state.
void GameController_CountDown::StartGame() {
  DestroyPieceDice();
  PlacePieceCells(1);
  if (gameState) {
    gameState->SetCurrentBrickCoords(currentBrickCoords[0]);
    gameState->ClearSave();
  }
  SetActive(Goal_Latch, false);
  SetActive(Goal_Star, false);
  SetActive(Goal_Block, false);
  if (ProgressBar* bar = Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  if (ProgressBar* bar = Goal_Score_Gauge_HorizontalBar.get()) bar->gameObject()->SetActive(false);
  SetImage(imageCountSpawnScrollingborad, false);
  if (eng::Text* t = textCountSpawnScrollingborad.get()) t->SetEnabled(false);
  isFalling = isAnimating = isLanding = isMerging = isSpawnNext = isSpawnNextHold = isUsingBooster = false;
  timeSinceMoveDown = 0.f;

  if (IsClassic()) {
    // Set ahead of the load, so the best score is in place for a resumed game as well as for a new
    // one.
    gameState->SetTopScore(GameData::BestScore());
    if (LoadGame()) return;
  }
  ClearBoardView();

  gameState->SetScore(0);
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(0);
  gameState->isGameOver = false;

  // The chosen opening supplies the starting dice; the preview and the piece counts are set after
  // the switch for all play types.
  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic: SpawnStartingBricks(); break;
    case PlayType::DailyChallenge: SpawnStartingBricks_DailyChallenge_Fixed(); break;
    case PlayType::Journey: SpawnStartingBricks_Journey(); break;
    case PlayType::Tutorial: SpawnStartingBricks_Tutorial(); break;
  }
  BeginPlayTypeGame();

  // a new game opens with one die falling and one in the preview
  countCurrentBrick = 1;
  countNextBrick = 1;
  // Only the face changes here, because the preview die itself was made by SpawnNextBrick. Number
  // and colour index have to be set together, or the die would keep the colour of its former face.
  if (NumberedBrick* next = nextBrick[0].get()) {
    const int face = GetRandomNumber();
    next->SetNumber(face);
    next->SetColorIndex(GetColorIndex(face));
  }
  SetStartBoosters();
  ShowNextBricks();
  // Saved after the piece and the preview are complete, since the record takes the faces of both.
  SaveGame();
  SetInitialStateGameMode();
  SetStateGameMode();
  if (IsPlayType(PlayType::DailyChallenge)) Update_Goal_DailyChallenge();
  RecomputeSpeed();
}

void GameController_CountDown::SpawnStartingBricks() {
  PlacePieceCells(1);
  // The falling die's face is drawn before the row's, which fixes the order of draws for a seeded
  // source. On 5 x 7 it hangs at (2, 6), clear of the row laid at y = 0.
  currentBrick[0] = SpawnBrick(currentBrickCoords[0], GetRandomNumber());
  const std::vector<int> row = CountdownRules::ClassicOpeningRow(bricksCount.x, Rng());
  for (int x = 0; x < bricksCount.x && x < static_cast<int>(row.size()); ++x)
    field[{x, 0}] = SpawnBrick({x, 0}, row[static_cast<std::size_t>(x)]);
}

// Outside Classic the speed set elsewhere is left alone. In Classic it must be called again when
// the stage or its experience changes, because Update just reads the stored value.
void GameController_CountDown::RecomputeSpeed() {
  if (!IsClassic()) return;
  UserProgress& progress = UserProgress::Current();
  stage_Exp = progress.Stage_Exp();
  speed = CountdownRules::ClassicSpeed(progress.Stage_Level(), progress.Stage_Exp(), max_Stage_Exp);
}

// Compares the popup flag before and after the base class has run, and goes on only when this call
// lowered it. A call without a raised popup changes neither the speed nor the spots.
void GameController_CountDown::OnLevelCompletePopupHidden() {
  const bool raised = isLevelComplete_Popup;
  ProgressionGameController::OnLevelCompletePopupHidden();
  if (!raised || isLevelComplete_Popup) return;
  // the next stage falls at its own speed, from where the landing spots stand
  RecomputeSpeed();
  CheckLandingSpots();
}

// ---- the saved game -------------------------------------------------------------------------

void GameController_CountDown::SaveGame() { SaveGameWithout({}); }

// Writes the record as if the dice in `leftOut` were already gone, while the grid itself is
// unchanged. That lets a save be made while those dice are still standing in their cells.
void GameController_CountDown::SaveGameWithout(const std::vector<Vector2Int>& leftOut) {
  if (!gameState) return;
  // Faces follow the grid's own index order, and LoadGame reads them back through field.Index, so
  // both sides must keep the same order.
  std::vector<int> faces(field.cells.size(), 0);
  for (std::size_t i = 0; i < field.cells.size(); ++i)
    if (const NumberedBrick* die = field.cells[i].get()) faces[i] = die->Number();
  for (Vector2Int c : leftOut)
    if (field.Contains(c)) faces[static_cast<std::size_t>(field.Index(c))] = 0;
  gameState->SetField(faces);
  GameManager* app = App();
  gameState->SetCountContinue(app ? app->continue_no : 0);
  gameState->SetStars(UserProgress::Current().Stars());

  gameState->SetNumberOfCurrentBricks(countCurrentBrick);
  gameState->SetCurrentBrickCoords(currentBrickCoords[0]);
  if (const NumberedBrick* die = currentBrick[0].get()) {
    // A landed piece that merged into a star die is paid with it, not a piece to come back on
    // a resume; the preview's die is the one to fall then.
    const NumberedBrick* next = nextBrick[0].get();
    // Two 7s merged into an 8, for instance, make the bottom die a star die, and the record then
    // names the preview's face as the current one. Without a preview die the star face itself is
    // stored.
    const bool paid = CountdownRules::IsStarFace(die->Number()) && next;
    gameState->SetCurrentBrick(paid ? next->Number() : die->Number());
  }
  // The second and third dice are written only when the piece has them. Older values may remain in
  // the record, so a reader has to go by the stored count.
  if (countCurrentBrick > 1)
    if (const NumberedBrick* die = currentBrick[1].get()) {
      gameState->SetCurrentBrickCoords_1(currentBrickCoords[1]);
      gameState->SetCurrentBrick_1(die->Number());
    }
  if (countCurrentBrick > 2)
    if (const NumberedBrick* die = currentBrick[2].get()) {
      gameState->SetCurrentBrickCoords_2(currentBrickCoords[2]);
      gameState->SetCurrentBrick_2(die->Number());
    }
  gameState->SetNumberOfNextBricks(countNextBrick);
  if (const NumberedBrick* die = nextBrick[0].get()) gameState->SetNextBrick(die->Number());
  if (countNextBrick > 1)
    if (const NumberedBrick* die = nextBrick[1].get()) gameState->SetNextBrick_1(die->Number());
  if (countNextBrick > 2)
    if (const NumberedBrick* die = nextBrick[2].get()) gameState->SetNextBrick_2(die->Number());
  // Comes last, when all the fields above have been set.
  UserProgress::Current().SaveGameState(GameId());
}

// Returns false before changing anything on the board, so StartGame can go on with a new game.
// Past the check, the cell count, the faces and the preview count are known to be in range, which
// the indexing below depends on.
bool GameController_CountDown::LoadGame() {
  if (!gameState) return false;
  std::string why;
  if (!CountdownRules::CanResume(*gameState, bricksCount, why)) {
    // a fresh record and an ended game start anew without a word; anything else is a fault
    if (!gameState->isGameOver && !gameState->field.empty())
      eng::Debug::LogWarning("[" + GameId() + "] The saved game is not resumed (" + why + "); a new game starts");
    return false;
  }
  ClearBoardView();
  for (int x = 0; x < bricksCount.x; ++x)
    for (int y = 0; y < bricksCount.y; ++y) {
      const int face = gameState->field[field.Index({x, y})];
      if (face > 0) field[{x, y}] = SpawnBrick({x, y}, face);
    }
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  if (GameManager* app = App()) app->continue_no = gameState->CountContinue();
  UserProgress::Current().SetStars(gameState->Stars());

  // a piece of several dice comes back as its bottom die, at the top of the centre column
  countCurrentBrick = 1;
  // CanResume has already refused records with a die in this cell, so the returning piece cannot
  // overlap one.
  PlacePieceCells(1);
  currentBrick[0] = SpawnBrick(currentBrickCoords[0], gameState->CurrentBrick());

  countNextBrick = gameState->NumberOfNextBricks();
  const int faces[3] = {gameState->NextBrick(), gameState->NextBrick_1(), gameState->NextBrick_2()};
  for (int i = 0; i < countNextBrick; ++i)
    if (NumberedBrick* die = nextBrick[static_cast<std::size_t>(i)].get()) {
      die->SetNumber(faces[i]);
      die->SetColorIndex(GetColorIndex(faces[i]));
    }
  ShowNextBricks();
  // Rewrites the record to match what is now on the board: a single die at the top, even if the
  // saved piece had more dice or had fallen further.
  SaveGame();
  SetStateGameMode();
  RecomputeSpeed();
  return true;
}

// ---- the fall -------------------------------------------------------------------------------

bool GameController_CountDown::AnyStopFlag() const {
  // Any of these holds the fall in Update. isFalling is left out on purpose of the test, since a
  // tapped drop has to keep moving, whereas TakesTaps does include it.
  return isAnimating || isBoosterSelected || isLanding || isMerging || isUsingBooster || isSpawnNext ||
         isSpawnNextHold || isPopup || isTapToPlay || isLevelComplete || isGoingHome;
}

// isSpawnNextHold is absent here although it stops the slow fall: during that pause a tap is
// accepted, and OnDown ends the hold. A tap during a running drop is refused through isFalling.
bool GameController_CountDown::TakesTaps() const {
  return !(isBoosterSelected || isAnimating || isFalling || isLanding || isMerging || isUsingBooster || isSpawnNext ||
           isPopup) &&
         currentBrick[0];
}

// Stricter than TakesTaps: it also waits for the spawn hold, pending follow-ups, a continue in
// progress and star payments, so it is true only between finished steps with a die in play.
bool GameController_CountDown::AtRest() const {
  return !isAnimating && !isFalling && !isLanding && !isMerging && !isSpawnNext && !isSpawnNextHold &&
         !isUsingBooster && !switchOnContinueGame && followUps_ == 0 && !switchClearStarBricks && currentBrick[0];
}

// The offset is measured in rows, not in units; a negative one places the die below its cell.
eng::Vector2 GameController_CountDown::CellPosition(Vector2Int c, float rowOffset) const {
  return GetBrickPosition({static_cast<float>(c.x), static_cast<float>(c.y) + rowOffset});
}

// Stacks the piece so that its top die is in the top row. With 7 rows, one die starts in row 6 and
// three start in rows 4, 5 and 6. All three coordinates are set even for a smaller piece; the
// extra ones lie above the board, so a use of them needs the piece's count or field.Contains.
void GameController_CountDown::PlacePieceCells(int n) {
  const int c = bricksCount.x / 2;
  for (int i = 0; i < 3; ++i) currentBrickCoords[static_cast<std::size_t>(i)] = {c, bricksCount.y - n + i};
}

// Looks at the first countCurrentBrick coordinates alone, since the remaining ones do not belong
// to a die.
bool GameController_CountDown::OnPiece(Vector2Int c) const {
  for (int i = 0; i < countCurrentBrick && i < 3; ++i)
    if (currentBrickCoords[static_cast<std::size_t>(i)] == c) return true;
  return false;
}

// Moves the picture and not the cells: an offset of 0.4 shows the dice 0.4 of a row below their
// coordinates, and the rules go on using the coordinates.
void GameController_CountDown::DrawPiece(float rowOffset) {
  for (int i = 0; i < countCurrentBrick && i < 3; ++i)
    if (NumberedBrick* die = currentBrick[static_cast<std::size_t>(i)].get())
      if (eng::RectTransform* rt = die->Rect())
        rt->anchoredPosition = CellPosition(currentBrickCoords[static_cast<std::size_t>(i)], -rowOffset);
}

// Runs the tapped drop at fallSpeed and the slow fall at speed, with one counter for both. At a
// speed of 0.4 a row takes 2.5 s, and after 1 s the piece is drawn 0.4 rows down. The warning is
// updated first, so it keeps going while the fall is held.
void GameController_CountDown::Update() {
  Update_Warning(eng::Time::deltaTime());
  if (AnyStopFlag() || !currentBrick[0]) return;
  const float t = timeSinceMoveDown + eng::Time::deltaTime();
  timeSinceMoveDown = t;
  if (isFalling) {
    // A fallSpeed of 0 or less gives a step of 0, which means one row per frame and no division by
    // zero.
    const float step = fallSpeed > 0.f ? 1.f / fallSpeed : 0.f;
    if (t < step) return;
    // Keeping the remainder instead of resetting to 0 holds the average speed when frames do not
    // line up with the steps.
    timeSinceMoveDown = t - step;
    MoveDown(0.f);
    return;
  }
  if (speed <= 0.f) return;
  const float step = 1.f / speed;
  if (t >= step) {
    timeSinceMoveDown = t - step;
    // What is left after the step is turned into a part of the next row, so the slow fall does not
    // halt at row borders.
    MoveDown(speed * (t - step));
  } else {
    MoveDown_Continue(t * speed);
  }
}

// The argument is a fraction of a row for DrawPiece. Testing below the bottom die is enough,
// because the other dice stand straight above it. When that cell is taken, or the piece is in row
// 0, it lands.
void GameController_CountDown::MoveDown(float time) {
  if (isLanding || isMerging || isUsingBooster || isSpawnNext || isPopup) return;
  if (!currentBrick[0]) return;
  const Vector2Int c = currentBrickCoords[0];
  if (c.y > 0 && !field[{c.x, c.y - 1}]) {
    for (int i = 0; i < countCurrentBrick && i < 3; ++i) currentBrickCoords[static_cast<std::size_t>(i)].y -= 1;
    DrawPiece(time);
    // A tapped drop passes a row every few frames and lands a moment later; a resume puts the
    // piece back on top anyway, so only the slow fall's rows are worth a write each.
    if (!isFalling) SaveGame();
    return;
  }
  Land();
}

// Draws the part-row movement while the cell below is free. On a blocked cell it does not draw the
// piece into the die below but goes to MoveDown, which finds the same block and lands it. A slow
// piece therefore lands without waiting out another full step.
void GameController_CountDown::MoveDown_Continue(float time) {
  if (isLanding || isMerging || isUsingBooster || isSpawnNext || isPopup) return;
  if (!currentBrick[0]) return;
  const Vector2Int c = currentBrickCoords[0];
  if (c.y > 0 && !field[{c.x, c.y - 1}])
    DrawPiece(time);
  else
    MoveDown(time);
}

// A blocked way does not cancel the tap: TapTarget then returns the piece's own column, and Move
// drops it there. With the piece in column 2, a tap on 4 and a die in column 3 at its height, it
// falls in column 2.
void GameController_CountDown::OnTapMove(int value) {
  if (isBoosterSelected || isAnimating || isFalling || isLanding || isMerging || isUsingBooster || isSpawnNext ||
      isPopup)
    return;
  if (value < 0 || value > bricksCount.x - 1 || !currentBrick[0]) return;
  const Vector2Int c = currentBrickCoords[0];
  // every die of the piece needs its own row free along the way
  const int target = CountdownRules::TapTarget(c.x, c.y, value, [this](Vector2Int cell) {
    for (int i = 0; i < countCurrentBrick && i < 3; ++i) {
      const Vector2Int at{cell.x, cell.y + i};
      // Cells above the top row are not on the grid and count as free, so they must be excluded
      // before the grid is read.
      if (field.Contains(at) && field[at]) return true;
    }
    return false;
  });
  Move(target);
}

// Tests the target cells itself instead of relying on OnTapMove. All dice are tested before a
// coordinate changes, so a refused move leaves the piece whole in its column.
void GameController_CountDown::Move(int value) {
  if (isLanding || isMerging || isUsingBooster || isSpawnNext || isPopup) return;
  if (value < 0 || value >= bricksCount.x || !currentBrick[0]) return;
  for (int i = 0; i < countCurrentBrick && i < 3; ++i) {
    const Vector2Int at{value, currentBrickCoords[static_cast<std::size_t>(i)].y};
    if (field.Contains(at) && field[at]) return;
  }
  for (int i = 0; i < countCurrentBrick && i < 3; ++i) currentBrickCoords[static_cast<std::size_t>(i)].x = value;
  DrawPiece(isFalling ? 0.f : speed * timeSinceMoveDown);
  // no write: the tap drops the piece at once, and its landing is what the record needs
  if (!isLevelComplete) {
    // The old spots go before the new column's are shown, or the markers of the column just left
    // would remain.
    Reset_LandingSpot();
    CheckLandingSpot(value);
  }
  OnDown();
}

// Ending the spawn hold here is what lets Update carry on with the drop, because AnyStopFlag would
// stop it otherwise. The first row is taken at once rather than on the next frame.
void GameController_CountDown::OnDown() {
  if (isAnimating || isFalling || isLanding || isMerging || isUsingBooster || isSpawnNext || isPopup) return;
  isFalling = true;
  isSpawnNextHold = false;
  MoveDown(0.f);
}

// ---- landing --------------------------------------------------------------------------------

void GameController_CountDown::Land() {
  // The slow fall may have drawn the piece between rows; an offset of 0 puts it exactly on its
  // cells.
  DrawPiece(0.f);
  SaveGameState();
  if (const NumberedBrick* bottom = currentBrick[0].get()) UpdateColors_LandingLane(bottom->Number());
  // Together with isLanding this stops the fall and refuses taps. OnLandingComplete clears
  // isAnimating, while isLanding stays up until the spawn step has put the next piece on the
  // board.
  isAnimating = true;
  PlaySound(SoundId::Landing);
  for (int i = 1; i < countCurrentBrick && i < 3; ++i)
    if (NumberedBrick* die = currentBrick[static_cast<std::size_t>(i)].get()) die->DoLandingAnimation();
  // The combo is counted per landing, so it starts again before the merges of this piece can add
  // to it.
  comboCount_ = 0;
  BoardScreens::Current().SetComboCount(0);
  timeSinceMoveDown = 0.f;
  switchClearStarBricks_DoubleCheck = false;
  isLanding = true;
  platform::Haptics::PlayEmphasis(0.5f, 0.f);
  if (NumberedBrick* bottom = currentBrick[0].get()) bottom->DoLandingAnimation();
  eng::Ref<GameController_CountDown> self(this);
  // The dice enter the grid after the landing animation's time, not here. The Ref covers a board
  // destroyed during that wait.
  MoveHelper::DelayedCall(this, kLandTime, [self] {
    if (GameController_CountDown* board = self.get()) board->OnLandingComplete();
  });
}

// Moves the piece from its own coordinates into the grid, which is the point from which merges can
// find its dice, and then starts the merging. SettleCheck follows through the `settled` callback.
void GameController_CountDown::OnLandingComplete() {
  Reset_LandingSpot();
  isAnimating = false;
  // A die that is missing, off the board or removed keeps the 0 here, and the choice of merge
  // below compares these values.
  int faces[3] = {0, 0, 0};
  for (int i = 0; i < countCurrentBrick && i < 3; ++i) {
    NumberedBrick* die = currentBrick[static_cast<std::size_t>(i)].get();
    const Vector2Int at = currentBrickCoords[static_cast<std::size_t>(i)];
    if (!die || !field.Contains(at)) continue;
    if (field[at]) {
      // never over a resting die: this one goes
      eng::Debug::LogWarning("[" + GameId() + "] A landed die met a die at (" + std::to_string(at.x) + ", " +
                             std::to_string(at.y) + ") and is removed");
      eng::Object::Destroy(die->gameObject());
      currentBrick[static_cast<std::size_t>(i)].reset();
      continue;
    }
    field[at] = currentBrick[static_cast<std::size_t>(i)];
    faces[i] = die->Number();
  }
  isMerging = true;
  eng::Ref<GameController_CountDown> self(this);
  Settled settled = [self] {
    if (GameController_CountDown* board = self.get()) board->SettleCheck();
  };
  const Vector2Int c0 = currentBrickCoords[0], c1 = currentBrickCoords[1], c2 = currentBrickCoords[2];
  // Equal dice stacked on each other already form one group, so 3, 3 starts a single merge from
  // the bottom cell. Differing faces need their own starting points: 3, 5 goes to Merge_Two, and
  // 4, 4, 2 goes to Merge_Three although two of them match.
  if (countCurrentBrick == 2 && faces[0] != faces[1])
    Merge_Two({c0}, {c1}, settled);
  else if (countCurrentBrick == 3 && !(faces[0] == faces[1] && faces[1] == faces[2]))
    Merge_Three({c0}, {c1}, {c2}, settled);
  else
    Merge({c0}, settled);
}

// Runs once the merges have reported back, so a stack that was too high but merged down does not
// end the game. On 7 rows the tested row is 5.
void GameController_CountDown::SettleCheck() {
  isFalling = false;
  for (int x = 0; x < bricksCount.x; ++x)
    if (field[{x, bricksCount.y - 2}]) {
      GameOverNow();
      return;
    }
  RunTask(_Defer_UpdateNextBrickObjects());
}

// Leaves isAnimating raised, which holds Update and refuses taps while the continue offer is open.
// isGameOver has to be set before the save, since it is what makes CanResume refuse this record.
void GameController_CountDown::GameOverNow() {
  isAnimating = true;
  isFalling = false;
  isSpawnNext = false;
  isSpawnNextHold = false;
  gameState->isGameOver = true;
  // the record holds the board the game ended on
  SaveGame();
  OnGameOver();
  OpenContinueOffer();
}

// ---- draws, dice and the preview ------------------------------------------------------------

int GameController_CountDown::GetRandomCount_Bricks() {
  const int c = bricksCount.x / 2;
  // The bounds test comes first, so on a board with few rows the missing ones count as empty.
  auto filled = [this, c](int row) { return field.Contains({c, row}) && static_cast<bool>(field[{c, row}]); };
  CountdownRules::PieceSizeInput in;
  in.gameMode = gameMode;
  in.stageLevel = UserProgress::Current().Stage_Level();
  // In the spawn step this is already the size of the piece coming out of the preview, which is
  // how PieceSize avoids two large pieces in a row.
  in.countCurrentBrick = countCurrentBrick;
  in.topFilledBlocks_y = topFilledBlocks_y;
  in.row2 = filled(2);
  in.row3 = filled(3);
  in.row4 = filled(4);
  GameManager* app = App();
  in.journeyGoalKind = app ? app->goal_Journery : kDefaultJourneyGoalKind;
  int fallback = 15;
  // Bound by reference, so a value that PieceSize brings back into range is kept in the app.
  // Without an app the local 15 is used, a chance of 30 in 100, and a change to it is dropped on
  // return.
  int& chance = app ? app->valueDailyChallenge_SpawnProbability_DoubleDice : fallback;
  return CountdownRules::PieceSize(in, chance, Rng());
}

int GameController_CountDown::GetRandomNumber() { return CountdownRules::BottomFace(gameMode, Stars(), Rng()); }
int GameController_CountDown::GetRandomNumber_1() { return CountdownRules::SecondFace(gameMode, Stars(), Rng()); }
int GameController_CountDown::GetRandomNumber_2() { return CountdownRules::TopFace(gameMode, Stars(), Rng()); }

// Makes the three preview dice once; later pieces change their faces and do not replace them. A
// holder that is missing is skipped, so users of nextBrick have to test for null.
void GameController_CountDown::SpawnNextBrick() {
  for (std::size_t i = 0; i < 3; ++i) {
    eng::RectTransform* holder = nextBrickPoint[i].get();
    if (!holder) continue;
    eng::GameObject* go = eng::GameObject::Instantiate(brickPrefab, holder);
    auto* die = go ? go->GetComponent<NumberedBrick>() : nullptr;
    if (!die) continue;
    if (eng::RectTransform* rt = die->Rect()) {
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->anchoredPosition = {0.f, 0.f};
      rt->sizeDelta = holder->sizeDelta;
    }
    // the preview is not a target of anything
    if (eng::Image* tile = die->sprite.get()) tile->raycastTarget = false;
    nextBrick[i] = die;
    // Holders start at scale 0, and ShowNextBricks brings out as many as the next piece has.
    holder->SetLocalScale({0.f, 0.f, 0.f});
  }
}

// Shows the lowest countNextBrick holders by scale, so the unused dice stay alive for later
// pieces. A count outside 1..3 leaves the preview as it was.
void GameController_CountDown::ShowNextBricks() {
  if (countNextBrick < 1 || countNextBrick > 3) return;
  for (int i = 0; i < 3; ++i)
    if (eng::RectTransform* holder = nextBrickPoint[static_cast<std::size_t>(i)].get()) {
      const float s = i < countNextBrick ? 1.f : 0.f;
      holder->SetLocalScale({s, s, s});
    }
}

// Takes a die from the spare pool, or instantiates one when the pool has none, and returns null if
// there is no field or the prefab has no NumberedBrick. It does not enter the die in the grid: the
// caller stores it in a cell or as part of the piece.
NumberedBrick* GameController_CountDown::SpawnBrick(Vector2Int coords, int number) {
  eng::RectTransform* parent = fieldTransform.get();
  if (!parent) return nullptr;
  NumberedBrick* die = spare_.Take(parent);
  const bool made = !die;
  if (made) {
    eng::GameObject* go = eng::GameObject::Instantiate(brickPrefab, parent);
    die = go ? go->GetComponent<NumberedBrick>() : nullptr;
    if (!die) return nullptr;
  }
  if (eng::RectTransform* rt = die->Rect()) {
    // A pooled die carries the place and size of its last use, so these are set for reused dice as
    // well as new ones.
    rt->anchorMin = rt->anchorMax = {0.f, 0.f};
    rt->anchoredPosition = CellPosition(coords);
    rt->sizeDelta = GetBrickSize();
  }
  die->moveDuration = moveDuration;
  die->SetNumber(number);
  die->SetColorIndex(GetColorIndex(number));
  // a die takes taps only while a booster waits for its target
  if (eng::Image* tile = die->sprite.get()) tile->raycastTarget = isBoosterSelected;
  // a pooled die still reports to this board
  if (made) {
    eng::Ref<GameController_CountDown> self(this);
    // Subscribing on every use would make a die that came from the pool report one click several
    // times.
    die->PointerClick.Subscribe([self](Brick* b) {
      if (GameController_CountDown* board = self.get()) board->OnHighlightedTargetClick(b);
    });
  }
  RunTask(_Defer_UpdateBrickScaleUP(die));
  return die;
}

// The piece must let go of the die before it is pooled. Otherwise currentBrick would still point
// to it after SpawnBrick had handed it out for another cell. Grid cells are not searched here, so
// the caller has to clear the die's cell.
void GameController_CountDown::Recycle(NumberedBrick* die) {
  for (eng::Ref<NumberedBrick>& piece : currentBrick)
    if (piece.get() == die) piece.reset();
  spare_.Put(die);
}

// Sets all three marks whatever their value, so a die from the pool does not carry over marks from
// its last use.
NumberedBrick* GameController_CountDown::SpawnBrick_Item_Fixed(Vector2Int coords, int number, bool isItemCoin,
                                                              bool isItemStar, bool isFixed) {
  NumberedBrick* die = SpawnBrick(coords, number);
  if (!die) return nullptr;
  die->SetIsItemCoin(isItemCoin);
  die->SetIsItemStar(isItemStar);
  die->SetIsFixed(isFixed);
  return die;
}

// Pops the die in over 0.21 s: hidden for 0.01, up to 1.05 in 0.15 and back to 1 in 0.05. The die
// is looked up again after each wait, because it can be destroyed or pooled in between, and the
// remaining steps then do nothing.
eng::Task GameController_CountDown::_Defer_UpdateBrickScaleUP(eng::Ref<NumberedBrick> brick) {
  // a die pooled and shown again meanwhile is another die's now
  const int use = brick ? brick->Uses() : 0;
  auto die = [&brick, use]() -> NumberedBrick* {
    NumberedBrick* b = brick.get();
    return b && b->Uses() == use ? b : nullptr;
  };
  if (NumberedBrick* b = die()) {
    // Stops tweens left from an earlier use, which would otherwise work against the new scale.
    eng::Tweens::Kill(b->transform());
    b->transform()->SetLocalScale({0.f, 0.f, 0.f});
  }
  co_await eng::Delay(0.01f);
  if (NumberedBrick* b = die()) eng::DOScale(b->transform(), 1.05f, 0.15f);
  co_await eng::Delay(0.15f);
  if (NumberedBrick* b = die()) eng::DOScale(b->transform(), 1.f, 0.05f);
  co_await eng::Delay(0.05f);
  if (NumberedBrick* b = die()) {
    // Ends on exactly 1 even if the last tween has not quite finished when the wait is over.
    eng::Tweens::Kill(b->transform());
    b->transform()->SetLocalScale({1.f, 1.f, 1.f});
  }
}

// Needs countNextBrick to be set first. The second and third faces are drawn only for pieces that
// have them, so the number of draws depends on the size.
void GameController_CountDown::DrawNewPreview() {
  const int n = countNextBrick;
  int faces[3] = {GetRandomNumber(), 0, 0};
  if (n >= 2) faces[1] = GetRandomNumber_1();
  if (n >= 3) faces[2] = GetRandomNumber_2();
  for (int i = 0; i < n && i < 3; ++i)
    if (NumberedBrick* die = nextBrick[static_cast<std::size_t>(i)].get()) {
      die->SetNumber(faces[i]);
      die->SetColorIndex(GetColorIndex(faces[i]));
    }
}

// Tests the cells of the whole piece before making a die, so a false return leaves no half-placed
// piece behind. Dice already resting in the grid are not affected when the piece's references are
// reset.
bool GameController_CountDown::SpawnPieceFromPreview() {
  for (int i = 0; i < countCurrentBrick && i < 3; ++i) {
    const Vector2Int at = currentBrickCoords[static_cast<std::size_t>(i)];
    if (field.Contains(at) && field[at]) {
      eng::Debug::Log("[" + GameId() + "] The new piece has no room at (" + std::to_string(at.x) + ", " +
                      std::to_string(at.y) + "): the game is over");
      return false;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    currentBrick[k].reset();
    if (i >= countCurrentBrick) continue;
    const NumberedBrick* preview = nextBrick[k].get();
    // Without a preview die the face is drawn on the spot, so a piece still comes out.
    currentBrick[k] = SpawnBrick(currentBrickCoords[k], preview ? preview->Number() : GetRandomNumber());
  }
  return true;
}

// Leads from a settled board to the next falling piece: it moves the preview's size up, waits for
// star payments, does the play type's own step, then spawns the piece and refills the preview. The
// order is what keeps the fall held until the board has stopped changing. Being a coroutine, it
// leaves the flags and the screen blocker to hold input during its waits.
eng::Task GameController_CountDown::_Defer_UpdateNextBrickObjects() {
  BoardScreens& screens = BoardScreens::Current();
  isSpawnNext = true;
  isSpawnNextHold = true;
  screens.SetPanelActive(Panel::ScreenBlocker, true);
  // The two waits add up: a piece of two dice waits 0.35 s, one of three waits 0.85 s.
  if (countCurrentBrick >= 2) co_await eng::Delay(0.35f);
  if (countCurrentBrick >= 3) co_await eng::Delay(0.5f);

  // The preview's count must move up before the new size is drawn, since GetRandomCount_Bricks
  // reads countCurrentBrick as the coming piece. The start cells then follow from that count.
  countCurrentBrick = countNextBrick;
  countNextBrick = GetRandomCount_Bricks();
  PlacePieceCells(countCurrentBrick);
  co_await eng::Delay(0.15f);

  CheckStarBrickObjects();
  {
    auto paid = eng::WaitUntil([this] { return !switchClearStarBricks; });
    co_await paid;
  }
  // Copied before the pauses, so both half-second waits follow the same answer. The test further
  // down reads the flag itself again, as it may have changed meanwhile.
  const bool starDie = switchClearStarBricks_DoubleCheck;
  if (starDie) co_await eng::Delay(0.5f);
  if (switchClearStarBricks || isAnimating || isUsingBooster || isPopup) co_await eng::Delay(1.f);
  if (starDie) co_await eng::Delay(0.5f);
  if (switchClearStarBricks_DoubleCheck) {
    // A second pass over the star dice, followed by its own wait, so a payment it starts is
    // finished before the next piece appears.
    CheckStarBrickObjects();
    co_await eng::Delay(0.1f);
    auto paid = eng::WaitUntil([this] { return !switchClearStarBricks; });
    co_await paid;
  }
  if (switchClearStarBricks || isAnimating || isUsingBooster || isPopup) co_await eng::Delay(1.f);

  if (IsPlayType(PlayType::Journey)) {
    Update_Goal_Journey();
    CheckWin_Journey_Win();
    GameManager* app = App();
    // True on the last step of each round: with stepSpawnMax 5 that is stepSpawn 4, 9, 14. The
    // rise runs as its own task with a second's wait after it, so it comes before the new piece's
    // cells are tested.
    if (app && app->goal_Journery == 5 && stepSpawnMax > 0 && stepSpawn % stepSpawnMax == stepSpawnMax - 1) {
      co_await eng::Delay(0.35f);
      RunTask(_Defer_Update_Rollingboard());
      co_await eng::Delay(1.f);
    }
  } else if (IsPlayType(PlayType::Tutorial)) {
    step_Tutorial += 1;
    ShowLandingLaneImage_Tutorial(step_Tutorial);
    Update_Goal_Tutorial();
    CheckWin_Tutorial_Win();
  }

  // The board may have risen or changed since the settle check, so room for the piece is tested
  // here too. On failure the early return leaves the blocker and the landing flags as they are.
  if (!SpawnPieceFromPreview()) {
    GameOverNow();
    co_return;
  }
  // Must follow the spawn, which reads the faces still shown in the preview; drawn earlier, the
  // new faces would go to the piece instead.
  DrawNewPreview();
  ShowNextBricks();
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  SaveGame();
  Update_Setp_Journey();

  isLanding = false;
  SetImage(LandingLaneImage, false);
  isMerging = false;
  // From here taps are accepted again, while isSpawnNextHold keeps the slow fall waiting for
  // kSpawnHold. A tap in that time drops the piece at once.
  isSpawnNext = false;
  // a completed level keeps the board held for its popup
  if (!isLevelComplete) screens.SetPanelActive(Panel::ScreenBlocker, false);
  if (!isGoingHome) co_await eng::Delay(kSpawnHold);
  isSpawnNextHold = false;
  CheckLandingSpots();
}

// A copy of the faces with 0 for an empty cell. It shares the field's size and index order, and
// changing it does not touch the dice.
Grid<int> GameController_CountDown::Faces() const {
  Grid<int> g(field.width, field.height, 0);
  for (std::size_t i = 0; i < field.cells.size(); ++i)
    if (const NumberedBrick* die = field.cells[i].get()) g.cells[i] = die->Number();
  return g;
}

// Goes column by column, bottom to top, and leaves out cells covered by the current piece. The
// position is the die's transform position at the time of the call, so it goes stale once the die
// moves.
std::vector<ProgressionGameController::BrickAt> GameController_CountDown::NumberedBricks() const {
  std::vector<BrickAt> dice;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (const NumberedBrick* die = field[{x, y}].get(); die && !OnPiece({x, y}))
        dice.push_back({{x, y}, die->Number(), die->transform()->position()});
  return dice;
}
