/*
 * Runs the play of the 1010 board by turning bricks, slots and saved records into a Block1010Rules
 * board, letting those rules settle a drop, and playing the result back with delayed steps.
 * StartGame resumes a record or deals a new game. A released figure goes through FigureOnPointerUp
 * to PlaceFigure, which stores the settled board; BeginPlayback then animates it, and EndOfMove
 * deals figures and checks for a win or the end. The slot list, figures and figureRotations share
 * one index. isAnimating blocks drops during playback, and raising epoch_ voids delayed steps
 * still pending.
 */
#include "modes/block1010/game_controller_1010.h"

#include <algorithm>
#include <memory>

#include "board/board_screens.h"
#include "board/boosters_helper.h"
#include "board/engine_random_source.h"
#include "board/move_helper.h"
#include "board/piece_pointer.h"
#include "board/scene_instance.h"
#include "board/theme_controller.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/graphic.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "modes/block1010/block1010_look.h"

namespace {
using namespace Block1010Rules;
using Panel = BoardScreens::Panel;

// Callers test the result, since the board also has to work without a GameManager.
GameManager* App() { return GameManager::Instance(); }

// The room of the board object, in cells: the grid, a gap, and the slots below it, whose
// figures rest at half size.
constexpr float kGapCells = 0.5f;
constexpr float kSlotScale = 0.6f;
constexpr float kSlotRowCells = 2.5f;  // a bar of four upright, at rest
// At the resting scale of 0.6 a bar of four is 2.4 cells long. Upright it fits the row of 2.5, and
// lying flat it leaves 0.55 of a cell before the next slot's bar.
constexpr float kSlotPitchCells = 2.95f;
constexpr float kMargin = 0.03f;

}  // namespace

GameController1010* GameController1010::instance() { return CachedSceneInstance<GameController1010>(); }

// ---- start-up ----

void GameController1010::Start() {
  BoardScreens::Current().Open_ScreenTapToPlay();
  ReadPlayType();
  AllocateField();
  LayoutField();
  SpawnEmptyBricks();
  // The lines below read gameState without a test, so the record has to exist from here on.
  LoadOrCreateGameState();

  GameManager* app = App();
  if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
  // SaveBoard copies continue_no and the stars of UserProgress back into the record. Both are
  // filled from the record here, before StartGame can save, or the first save would overwrite them
  // with stale values.
  if (app) app->continue_no = gameState->countContinue;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(gameState->stars);
  progress.SetGamePhase(0);

  SubscribeSlots();
  // StartGame returns at once while this is false, so it is set before the call.
  started_ = true;
  StartGame();

  BoardScreens::Current().ShowCoinGem();
  if (app) {
    app->LogEvent_FirebaseAnalytics_Event_level_play_type(gameMode);
    ThemeController::Instance().SetCurrentTheme(app->skin_theme);
  }
}

// The new epoch keeps delayed steps from running on a board that is being torn down.
void GameController1010::OnDestroy() {
  ++epoch_;
  BaseGameControllerT::OnDestroy();
}

// Finds the largest square cell at which the grid, the gap and the slot row all fit. For a 10 by
// 10 grid and three slots that is 10 cells wide (the slots need 8.85) and 13 tall. A room of 1000
// by 1040 gives a cell of 80, so top is 520, the grid's centre is at 120 and the slot row's at
// -420, with 40 units between them. It needs figureControllers filled, as their count sets the
// width.
void GameController1010::LayoutField() {
  eng::RectTransform* board = fieldTransform.get();
  eng::RectTransform* root = rectTransform();
  if (!board || !root || bricksCount.x <= 0 || bricksCount.y <= 0) return;
  const eng::Vector2 room = root->size() * (1.f - 2.f * kMargin);
  if (room.x <= 0.f || room.y <= 0.f) return;
  const int slots = std::max<int>(1, static_cast<int>(figureControllers.size()));
  const float wideCells = std::max<float>(static_cast<float>(bricksCount.x), slots * kSlotPitchCells);
  const float tallCells = bricksCount.y + kGapCells + kSlotRowCells;
  const float cell = std::min(room.x / wideCells, room.y / tallCells);
  const float top = tallCells * cell * 0.5f;
  board->anchorMin = board->anchorMax = {0.5f, 0.5f};
  board->pivot = {0.5f, 0.5f};
  board->sizeDelta = {cell * bricksCount.x, cell * bricksCount.y};
  board->anchoredPosition = {0.f, top - bricksCount.y * 0.5f * cell};
  // the slot's own graphic (four cells wide) catches the finger over the whole figure at rest
  LayoutSlots(cell, -top + kSlotRowCells * cell * 0.5f, kSlotPitchCells, 4.f, kSlotScale, 1.6f);
}

// This changes state as well as looks: the number set here is what Numbers() reads back as the
// cell's content. Numbers below MaxNumber serve as their own colour index, higher ones go through
// GetColorIndex, and a stone gets -1. The look component is optional.
void GameController1010::Paint(NumberedBrick* brick, int number) {
  if (!brick) return;
  brick->SetNumber(number);
  if (IsStone(number))
    brick->SetColorIndex(-1);
  else
    brick->SetColorIndex(number >= MaxNumber ? GetColorIndex(number) : number);
  if (auto* look = brick->gameObject()->GetComponent<Block1010Look>()) look->Show(number);
}

// Returns null and leaves the cell as it was when no brick can be made. The coordinates must lie
// on the grid, as they are used to index the field unchecked.
NumberedBrick* GameController1010::SpawnBrick(Vector2Int coords, int number) {
  NumberedBrick* brick = InstantiateBrick(coords);
  if (!brick) return nullptr;
  Paint(brick, number);
  // a cell holds one brick: one put over another takes its place
  if (NumberedBrick* old = field[coords].get(); old && old != brick) eng::Object::Destroy(old->gameObject());
  field[coords] = brick;
  SubscribeTap(brick);
  return brick;
}

// Builds a fresh copy for the rules to work on, so changing it leaves the field alone. A brick
// marked destroyed counts as empty even while the field still refers to it. Both grids have the
// same size, so one flat index serves both.
Board GameController1010::Numbers() const {
  Board numbers(field.width, field.height, kEmpty);
  for (std::size_t i = 0; i < field.cells.size(); ++i)
    if (const NumberedBrick* b = field.cells[i].get(); b && !b->IsDestroyed()) numbers.cells[i] = b->Number();
  return numbers;
}

// ---- games ----

void GameController1010::ClearBoard() {
  DestroyFieldBricks();
  // Bricks being played out have already left the field, so DestroyFieldBricks cannot reach them.
  for (eng::Ref<NumberedBrick>& b : leaving_)
    if (NumberedBrick* brick = b.get()) eng::Object::Destroy(brick->gameObject());
  leaving_.clear();
}

// Adds bricks without removing any, so the callers that restore a board clear it first. Cells
// outside either grid are skipped.
void GameController1010::ApplySetUp(const Board& board) {
  for (int x = 0; x < board.width && x < field.width; ++x)
    for (int y = 0; y < board.height && y < field.height; ++y)
      if (!IsEmpty(board[{x, y}])) SpawnBrick({x, y}, board[{x, y}]);
}

// The rules pick the cells and write the numbers into a copy; the bricks are then made from that
// copy. Since it starts from the current field, bricks already laid keep their cells.
void GameController1010::SpawnStartingBricks() {
  Board board = Numbers();
  const std::vector<Vector2Int> cells = Block1010Rules::SpawnStartingBricks(board, Rng(), kStartingBricks, maxColorIndex);
  for (const Vector2Int& c : cells) SpawnBrick(c, board[c]);
}

void GameController1010::StartGame() {
  if (!started_ || !gameState) return;  // the board has not started yet
  // Steps scheduled by the previous game would otherwise act on the new board.
  ++epoch_;
  isAnimating = false;
  // The undo puts the board back as it was before the last move, in every play type: the
  // record it restored is resumed, never a new level set up over it.
  const bool undoing = restoringUndo_;
  restoringUndo_ = false;
  if (IsClassic()) gameState->SetTopScore(std::max(GameData::BestScore(), gameState->score));
  // Classic play tries its record whenever it starts, the other play types only on an undo. If
  // LoadGame refuses the record, a new game is set up below, even for an undo.
  if ((IsClassic() || undoing) && LoadGame()) return;

  ClearBoard();
  ClearSlots();
  gameState->SetScore(0);
  if (PlayManager* play = PlayManager::Instance()) play->score = 0;
  UserProgress& progress = UserProgress::Current();
  progress.SetStars(0);
  gameState->SetIsGameOver(false);
  // the last game's undo steps belong to it
  gameState->ClearSave();
  isLevelComplete = false;
  isLevelComplete_Popup = false;
  count_Stone = goal_Stone = 0;
  if (eng::GameObject* stone = Goal_Stone.get()) stone->SetActive(false);

  switch (static_cast<PlayType>(gameMode)) {
    case PlayType::Classic: SpawnStartingBricks(); break;
    case PlayType::DailyChallenge:
      // The fixed bricks go first so that the random ones are drawn from the cells still empty;
      // the tutorial keeps the same order.
      SpawnStartingBricks_DailyChallenge_Fixed();
      SpawnStartingBricks();
      break;
    case PlayType::Journey: LoadLevel(); break;
    case PlayType::Tutorial:
      SpawnStartingBricks_Tutorial();
      SpawnStartingBricks();
      eng::Debug::Log(" SpawnStartingBricks_Tutorial() ");
      break;
  }
  BeginPlayTypeGame();

  // Figures are dealt before SaveGame, because the record holds the board and the waiting figures
  // together.
  SpawnNewFigures();
  SetStartBoosters();
  SaveGame();
  SetInitialStateGameMode();
  SetStateGameMode();
  if (IsPlayType(PlayType::Journey)) Update_Goal_Journey();
}

// Answers false, with the board and slots untouched, when there is no record, its game is over, or
// its field or figure lists do not match the sizes here. StartGame then builds a new game. Single
// damaged cells are tolerated and become empty.
bool GameController1010::LoadGame() {
  if (!gameState || gameState->IsGameOver()) return false;
  Board saved;
  int damaged = 0;
  if (!DecodeBoard(gameState->GetField(), field.width, field.height, saved, &damaged)) {
    if (!gameState->GetField().empty())
      eng::Debug::LogWarning("[GameController1010] The saved board of '" + gameObject()->name +
                             "' does not fit the grid; a new game starts");
    return false;
  }
  if (damaged > 0)
    eng::Debug::LogWarning("[GameController1010] " + std::to_string(damaged) + " damaged cells of '" +
                           gameObject()->name + "' are read as empty");
  const std::vector<int> shapes = gameState->GetFigures();
  const std::vector<float> rotations = gameState->GetFigureRotations();
  const std::vector<int> starts = gameState->GetFigureIndexes();
  if (shapes.size() != figureControllers.size() || starts.size() != shapes.size()) {
    eng::Debug::LogWarning("[GameController1010] The saved figures of '" + gameObject()->name +
                           "' do not match the slots; a new game starts");
    return false;
  }
  // Clearing waits until both size checks have passed, so a refused record costs nothing on the
  // board.
  ClearBoard();
  ClearSlots();
  ApplySetUp(saved);
  RestoreFigures(
      shapes, rotations, [](int shape) { return IsShape(shape); },
      [this, &shapes, &starts](std::size_t i) {
        // Passing the saved start number makes SpawnFigure skip its random draw and rebuild the
        // same run of numbers.
        SpawnFigure(figureControllers[i].get(), shapes[i], figureRotations[i], &starts[i]);
      },
      [this] { SpawnNewFigures(); });
  SetStateGameMode();
  if (IsPlayType(PlayType::Journey)) Update_Goal_Journey();
  // a board saved with no room whose end was never recorded ends now
  CheckGameOver();
  return true;
}

void GameController1010::SaveGame() {
  if (!gameState) return;
  SaveBoard(Numbers());
}

// Takes the board as an argument so that a drop can store its settled state while the bricks on
// screen still show the old one. Of a figure's numbers only the first is stored, since
// FigureNumbers derives the rest: with four colours a start of 2 gives 2, 3, 0, 1. An empty slot
// stores 0 as its start, and its -1 in figures tells it apart.
void GameController1010::SaveBoard(const Board& board) {
  gameState->SetField(EncodeBoard(board));
  std::vector<int> starts;
  for (const eng::Ref<FigureController>& f : figureControllers) {
    int start = 0;
    if (const FigureController* slot = f.get(); slot && !slot->bricks.empty())
      if (const auto* brick = dynamic_cast<const NumberedBrick*>(slot->bricks.front().get())) start = brick->Number();
    starts.push_back(start);
  }
  gameState->SetFigures(figures, starts, figureRotations);
  if (GameManager* app = App()) gameState->countContinue = app->continue_no;
  gameState->stars = UserProgress::Current().Stars();
  UserProgress::Current().SaveGameState(gameObject()->name);
}

// ---- figures ----

void GameController1010::SpawnNewFigures() {
  const std::size_t count = figureControllers.size();
  // -1 marks a slot without a figure.
  figures.assign(count, -1);
  figureRotations.assign(count, 0.f);
  for (std::size_t i = 0; i < count; ++i) SpawnNewFigures_Index(static_cast<int>(i));
}

void GameController1010::SpawnNewFigures_Index(int slot) {
  if (slot < 0 || slot >= static_cast<int>(figureControllers.size())) return;
  figures.resize(figureControllers.size(), -1);
  figureRotations.resize(figureControllers.size(), 0.f);
  const int shape = Rng().Range(0, kShapeCount);
  // The turn is a multiple of 90, as ShapeOffsets requires.
  const float rotation = static_cast<float>(Rng().Range(0, 4) * 90);
  figures[static_cast<std::size_t>(slot)] = shape;
  figureRotations[static_cast<std::size_t>(slot)] = rotation;
  SpawnFigure(figureControllers[static_cast<std::size_t>(slot)].get(), shape, rotation);
}

// Rebuilds a slot's figure from scratch; a null start draws a random first number. The slot is set
// upright before the bricks are added, because their places are worked out for the unturned shape,
// and the whole slot is turned at the end. An old turn left in place would put the bricks out of
// line with ShapeOffsets.
void GameController1010::SpawnFigure(FigureController* slot, int figureIndex, float rotation, const int* start) {
  if (!slot || !brickPrefab) return;
  RemoveFigure::Execute(slot);
  slot->Rotate(0.f);
  const FigureShape& shape = Shape(figureIndex);
  const int first = start ? *start : Rng().Range(0, maxColorIndex);
  const std::vector<int> numbers = FigureNumbers(shape, first, maxColorIndex);
  const eng::Vector2 cell = GetBrickSize();
  // Bottom-up order matches the order of FigureNumbers, so the brick at k gets the number at k,
  // and the front brick carries the start number that SaveBoard reads.
  const std::vector<Vector2Int> places = shape.BricksBottomUp();
  for (std::size_t k = 0; k < places.size() && k < numbers.size(); ++k)
    Paint(AddFigureBrick(slot, cell, places[k], shape.rows, shape.columns, spare_.Take(slot->transform())), numbers[k]);
  slot->Rotate(rotation);
  slot->ResetPosition();
}

// The cells come from the stored shape and turn, not from where the bricks are on screen. An empty
// or unknown slot gives an empty list.
std::vector<Vector2Int> GameController1010::FigureCells(int x, int y, FigureController* slot) const {
  const int index = SlotIndex(slot);
  if (index < 0 || index >= static_cast<int>(figures.size()) || !HasFigure(slot)) return {};
  const int shape = figures[static_cast<std::size_t>(index)];
  if (!IsShape(shape)) return {};
  const float rotation =
      index < static_cast<int>(figureRotations.size()) ? figureRotations[static_cast<std::size_t>(index)] : 0.f;
  return Block1010Rules::FigureCells({x, y}, ShapeOffsets(shape, rotation));
}

bool GameController1010::IsCanPlaceFigure(int x, int y, FigureController* slot) const {
  return CanPlace(Numbers(), FigureCells(x, y, slot));
}

// ---- the drop ----

bool GameController1010::TakesDrops() const {
  return started_ && gameState && !isAnimating && !isBoosterSelected && !gameState->IsGameOver() &&
         !isLevelComplete && !isLevelComplete_Popup;
}

void GameController1010::FigureOnPointerUp(FigureController* slot) {
  if (!slot || !TakesDrops()) return;
  std::vector<Vector2Int> coords;
  if (!TryGetCoords(slot->bricks, coords)) return;
  PlaceFigure(slot, coords);
}

// coords[k] is the cell for slot->bricks[k], so the two lists must agree in order and length.
// False means that nothing has changed: the refusals come before the undo step is stored and
// before a brick is moved.
bool GameController1010::PlaceFigure(FigureController* slot, const std::vector<Vector2Int>& coords) {
  const int index = SlotIndex(slot);
  if (index < 0 || !TakesDrops() || coords.empty() || coords.size() != slot->bricks.size()) return false;
  const Board before = Numbers();
  if (!CanPlace(before, coords)) return false;
  std::vector<int> numbers;
  std::vector<eng::Ref<NumberedBrick>> placed;
  for (const eng::Ref<Brick>& b : slot->bricks) {
    auto* brick = dynamic_cast<NumberedBrick*>(b.get());
    if (!brick) return false;
    numbers.push_back(brick->Number());
    placed.push_back(brick);
  }

  // Taken after the checks, so a refused drop adds no undo step, and before anything below alters
  // the record.
  SaveGameState();  // the undo step: the record as it was saved at the end of the last move
  Board board = before;
  Rules rules;
  rules.numberForStars = Block1010Rules::kNumberForStars;
  rules.bricksToMerge = bricksToMerge;
  const DropResult result = Drop(board, coords, numbers, rules);

  for (std::size_t k = 0; k < placed.size(); ++k) {
    NumberedBrick* brick = placed[k].get();
    // In the slot the brick was turned and scaled with its figure. Under the field it needs its
    // own rotation and scale reset to stand upright and fill a cell.
    brick->transform()->SetParent(fieldTransform.get(), false);
    brick->transform()->SetLocalRotation(0.f);
    brick->transform()->SetLocalScale(eng::Vector3::one());
    PlaceOnGrid(brick->Rect(), coords[k]);
    if (eng::Image* tile = brick->sprite.get()) tile->raycastTarget = true;
    field[coords[k]] = brick;
    // a brick dealt again from the spares still reports its taps to this board
    if (brick->PointerClick.Count() == 0) SubscribeTap(brick);
    brick->DoLandingAnimation();
  }
  PlaySound(SoundId::Landing);
  // The slot is emptied before SaveBoard runs, or the record would hold the figure both in its
  // slot and on the board.
  figures[static_cast<std::size_t>(index)] = -1;
  slot->bricks.clear();
  slot->ResetPosition();

  // The grid holds the settled board from now on; the bricks that leave it are played out.
  Grid<eng::Ref<NumberedBrick>> at(field.width, field.height);
  // The copy is made after the placed bricks enter the field and before the leaving ones are taken
  // out, so playback can still find by cell the bricks that the settled board no longer has.
  at.cells = field.cells;
  leaving_.clear();
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (IsEmpty(board[{x, y}]) && field[{x, y}]) {
        leaving_.push_back(field[{x, y}]);
        field[{x, y}].reset();
      }

  {
    // the settled board, the points, the stars and their records are stored together
    eng::PrefsBatch batch("the drop");
    UserProgress::DeferredSave once(UserProgress::Current());
    // The points already include those of the stars, so the loop below must not add them to the
    // score a second time.
    gameState->SetScore(gameState->Score() + result.points);
    if (PlayManager* play = PlayManager::Instance()) play->score = gameState->score;
    count_Stone += result.stonesBroken;
    const std::vector<float> arrivals = MergeArrivals(result, moveDuration);
    for (std::size_t i = 0; i < result.merges.size(); ++i) {
      const MergeStep& m = result.merges[i];
      if (m.stars <= 0) continue;
      RecordMultipleStars(m.stars);
      // the stars fly off a step after the merge and land a second later
      UpdateGetStars(m.stars, arrivals[i] + kStep + kStarLandDelay);
    }
    // Numbers() would be wrong here: a merge target keeps its old number until playback paints the
    // new one, while `board` already holds the result.
    SaveBoard(board);
  }
  isAnimating = true;
  BeginPlayback(result, std::move(at));
  return true;
}

// Runs the step later only if this object still exists and the epoch is the one in force when it
// was scheduled. Raising epoch_ therefore cancels everything pending without keeping a list.
// Negative delays count as zero.
void GameController1010::After(float delay, std::function<void()> step) {
  const int epoch = epoch_;
  eng::Ref<GameController1010> self(this);
  MoveHelper::DelayedCall(this, std::max(0.f, delay), [self, epoch, step = std::move(step)] {
    if (auto* board = self.get(); board && board->epoch_ == epoch) step();
  });
}

// Gives the time at which each merge's bricks reach their target, counted from the start of
// playback. With longest paths of 3 and 1 cells, the arrivals are 3 moves, then 3 moves + kStep +
// 1 move. BeginPlayback advances its own clock the same way, so a change to one must be made in
// both, or the stars would land out of time with their merges.
std::vector<float> GameController1010::MergeArrivals(const DropResult& result, float moveDuration) {
  std::vector<float> arrivals;
  float t = 0.f;
  for (const MergeStep& m : result.merges) {
    std::size_t longest = 0;
    for (const auto& p : m.paths) longest = std::max(longest, p.size());
    t += static_cast<float>(longest) * moveDuration;
    arrivals.push_back(t);
    t += kStep;  // the merged brick's clip, then the next placed brick
  }
  return arrivals;
}

// Schedules the whole playback in one pass: the cells cleared by lines start at once, and the
// merges follow one after another along the clock t. `at` tracks the bricks as the plan goes,
// while the delayed steps hold their own references to bricks and test them before use.
void GameController1010::BeginPlayback(const DropResult& result, Grid<eng::Ref<NumberedBrick>> at) {

  if (!result.cleared.empty()) PlaySound(SoundId::Merging);
  for (const Vector2Int& c : result.cleared)
    if (NumberedBrick* brick = at[c].get()) {
      brick->DoMergingAnimation(Recycler(brick));
      at[c].reset();
    }

  float t = 0.f;
  for (const MergeStep& m : result.merges) {
    std::size_t longest = 0;
    for (const auto& p : m.paths) longest = std::max(longest, p.size());
    const float walk = static_cast<float>(longest) * moveDuration;
    const eng::Ref<NumberedBrick> target = at[m.target];
    for (std::size_t i = 0; i < m.absorbed.size(); ++i) {
      eng::Ref<NumberedBrick> walker = at[m.absorbed[i]];
      // Taken out when the walk is scheduled, not when it ends, so that a later merge does not
      // pick up this brick again.
      at[m.absorbed[i]].reset();
      std::vector<eng::Vector2> positions;
      for (const Vector2Int& c : m.paths[i])
        positions.push_back(GetBrickPosition({static_cast<float>(c.x), static_cast<float>(c.y)}));
      // the farthest start first, so all arrive together
      const float wait = t + static_cast<float>(longest - m.paths[i].size()) * moveDuration;
      // With paths of 3 and 1 cells, the short walker waits 2 moves and both reach the target
      // after 3.
      After(wait, [this, walker, positions] {
        NumberedBrick* brick = walker.get();
        if (!brick) return;
        brick->DisableNumber();
        brick->DoLocalPath(positions, Recycler(brick));
      });
    }
    // Stones next to an absorbed brick break early in the merge. Those touching only a target that
    // goes away wait until it has gone. With (2,3) absorbed into a cleared target at (3,3), a
    // stone at (2,4) is 1 from the absorbed cell and breaks early, while one at (4,3) is 2 away
    // and breaks late. If the target stays, its stones all belong to the early group.
    std::vector<Vector2Int> stonesBesideAbsorbed, stonesBesideTarget;
    for (const Vector2Int& s : m.stonesBroken) {
      bool byTarget = m.targetCleared;
      for (const Vector2Int& a : m.absorbed)
        if (std::abs(a.x - s.x) + std::abs(a.y - s.y) == 1) byTarget = false;
      (byTarget ? stonesBesideTarget : stonesBesideAbsorbed).push_back(s);
    }
    // Capturing `at` by reference is sound because this runs during scheduling; the delayed step
    // captures just the stone.
    auto breakStones = [this, &at](const std::vector<Vector2Int>& cells, float when) {
      for (const Vector2Int& c : cells) {
        eng::Ref<NumberedBrick> stone = at[c];
        at[c].reset();
        After(when, [this, stone] { BreakStone(stone.get()); });
      }
    };
    // This delay counts from the start of the merge, not from the arrival, so it does not depend
    // on how long the walk is.
    breakStones(stonesBesideAbsorbed, t + 2.f * kStep);
    const float arrive = t + walk;
    // Copied out of the merge because the result is local to PlaceFigure and no longer exists when
    // the delayed steps run.
    const int after = m.after;
    const int stars = m.stars;
    const bool cleared = m.targetCleared;
    After(arrive, [this, target, after] {
      PlaySound(SoundId::Merging);
      if (NumberedBrick* brick = target.get()) {
        Paint(brick, after);
        brick->transform()->SetAsLastSibling();
        brick->DoMergingAnimation();
      }
    });
    if (cleared) {
      // The stars start from the brick's position, so they are shown before the brick is sent off.
      After(arrive + kStep, [this, target, stars] {
        NumberedBrick* brick = target.get();
        if (!brick) return;
        ShowStars(stars, brick->transform()->position());
        brick->DoDestroyAnimation({}, Recycler(brick));
      });
      breakStones(stonesBesideTarget, arrive + 2.f * kStep);
    }
    t = arrive + kStep;
  }
  // One step after the last merge has had its clip. Without merges the move still ends after a
  // single step.
  const float end = t + kStep;
  After(end, [this] { EndOfMove(); });
}

// The flying stars are left out in journey play, and in the daily challenge they appear only when
// the merge reaches goalStars_Daily; with a goal of 3, a merge of 2 shows just the comment. The
// comment appears in every play type. Nothing is recorded here, as callers do that themselves.
void GameController1010::ShowStars(int stars, eng::Vector3 at) {
  if (stars <= 0) return;
  RewardsServices& rewards = RewardsServices::Current();
  BoardScreens& screens = BoardScreens::Current();
  const bool effect = IsPlayType(PlayType::Journey) ? false
                      : IsPlayType(PlayType::DailyChallenge) ? stars >= goalStars_Daily
                                                              : true;
  if (effect) {
    if (stars == 1)
      rewards.GetItemStars_Game(1, at);
    else
      rewards.GetItemStars_Multiple(stars, at);
  }
  screens.ShowScoreComment(stars);
}

void GameController1010::Recycle(NumberedBrick* brick) { spare_.Put(brick); }

// The callback holds references rather than raw pointers, because an animation may end after the
// board or the brick is gone. Without a board there is no spare pool to return to, so the brick is
// destroyed.
std::function<void()> GameController1010::Recycler(NumberedBrick* brick) {
  return [self = eng::Ref<GameController1010>(this), ref = eng::Ref<NumberedBrick>(brick)] {
    NumberedBrick* b = ref.get();
    if (!b) return;
    if (GameController1010* board = self.get())
      board->Recycle(b);
    else
      eng::Object::Destroy(b->gameObject());
  };
}

void GameController1010::BreakStone(NumberedBrick* stone) {
  if (!stone) return;
  RewardsServices::Current().GetItemStone_Game(1, stone->transform()->position());
  stone->DoDestroyAnimation({}, Recycler(stone));
}

void GameController1010::FinishPlayback() {
  if (!isAnimating) return;
  // Voids the walks, breaks and scheduled end of this drop, so that EndOfMove runs once, from the
  // call below.
  ++epoch_;
  for (eng::Ref<NumberedBrick>& b : leaving_)
    if (NumberedBrick* brick = b.get()) eng::Object::Destroy(brick->gameObject());
  leaving_.clear();
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (NumberedBrick* brick = field[{x, y}].get()) {
        PlaceOnGrid(brick->Rect(), {x, y});
        Paint(brick, brick->Number());
      }
  EndOfMove();
}

// New figures come before the end check, which looks at the waiting figures. The win check comes
// before it too, because CheckGameOver gives way only to a level already marked complete.
void GameController1010::EndOfMove() {
  isAnimating = false;
  leaving_.clear();
  // the drop stored the settled board already; only new figures are news to the record
  if (AllSlotsUsed()) {
    SpawnNewFigures();
    SaveGame();
  }
  if (IsPlayType(PlayType::Journey)) CheckWin_Journey_Win();
  CheckGameOver();
}

// ---- game over ----

void GameController1010::OnLevelCompletePopupHidden() {
  ProgressionGameController::OnLevelCompletePopupHidden();
  // play goes on at the next stage: on a board with room
  if (!isLevelComplete) CheckGameOver();
}

// The game goes on as soon as one waiting figure fits somewhere in its stored turn. Call this with
// figures dealt: with every slot empty no fit is found and the game ends. The flag is stored
// before the offer opens, and it makes repeated calls return early.
void GameController1010::CheckGameOver() {
  // a won level ends with its own popup
  if (!gameState || gameState->IsGameOver() || isLevelComplete) return;
  const Board board = Numbers();
  for (std::size_t i = 0; i < figureControllers.size(); ++i) {
    FigureController* slot = figureControllers[i].get();
    if (!HasFigure(slot) || i >= figures.size() || !IsShape(figures[i])) continue;
    if (FitsAnywhere(board, ShapeOffsets(figures[i], i < figureRotations.size() ? figureRotations[i] : 0.f))) return;
  }
  gameState->SetIsGameOver(true);
  UserProgress::Current().SaveGameState(gameObject()->name);
  OnGameOver();
  OpenContinueOffer();
}

// ---- boosters, the last chance and the continue ----

void GameController1010::OnBoostersComplete() {
  SaveGame();
  BaseGameControllerT::OnBoostersComplete();
  // a booster can take the last stone
  if (IsPlayType(PlayType::Journey)) CheckWin_Journey_Win();
}

// The freed slot is marked empty, refilled and saved before the end check, so the new figure
// counts. A figure that belongs to no slot gives a negative index, which SpawnNewFigures_Index
// ignores.
void GameController1010::OnFigureRemoved(FigureController* figure) {
  const int index = SlotIndex(figure);
  if (index >= 0 && index < static_cast<int>(figures.size())) figures[static_cast<std::size_t>(index)] = -1;
  CheckMergingAfterUsingBooster();
  SpawnNewFigures_Index(index);
  SaveGame();
  CheckGameOver();
}

void GameController1010::OnClearGame() {
  ++epoch_;
  isAnimating = false;
  leaving_.clear();
  ClearSlots();
  // Tells the next StartGame to resume the restored record in any play type; StartGame resets it.
  restoringUndo_ = true;
}

void GameController1010::OnLastChanceCompleted() {
  if (gameState) {
    // CheckGameOver returns at once while this flag is set, so it has to be lowered before the
    // board is judged again.
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
  }
  SaveGame();
  CheckGameOver();
}

// Works out the pay on a copy of the board, then removes the paying bricks from the field. A brick
// numbered 6 pays 6 + 2 - 6 = 2 stars, worth 200 points. Its position is read before it is
// destroyed, and SaveGame comes last so that the record has the cells empty.
void GameController1010::CheckStarBrickObjects() {
  Board board = Numbers();
  const std::vector<StarPay> paid = StarCheck(board, Block1010Rules::kNumberForStars);
  if (paid.empty()) {
    switchClearStarBricks = false;
    return;
  }
  eng::PrefsBatch batch("the star check");
  UserProgress::DeferredSave once(UserProgress::Current());
  int total = 0;
  for (const StarPay& p : paid) {
    NumberedBrick* brick = field[p.cell].get();
    if (brick) ShowStars(p.stars, brick->transform()->position());
    RecordMultipleStars(p.stars);
    total += p.stars;
    BoostersHelper::DestroyBrick(field, p.cell);
  }
  if (gameState) gameState->SetScore(gameState->Score() + total * kPointsPerStar);
  UpdateGetStars(total);
  switchClearStarBricks = false;
  switchClearStarBricks_DoubleCheck = false;
  SaveGame();
}

void GameController1010::ContinueGame() {
  if (!gameState) return;
  isBoosterSelected = false;
  isUsingBooster = false;
  isTapToPlay = false;
  isPopup = false;
  GameManager* app = App();
  const bool journey = IsPlayType(PlayType::Journey);
  // The cells are listed before any brick goes, and stones are not among them. Journey play has
  // its own bounds for the cross.
  const std::vector<Vector2Int> cells =
      ContinueCells(Numbers(), journey ? kContinueFirst_Journey : kContinueFirst, journey ? kContinueLast_Journey : kContinueLast);
  {
    // the paid continue and the cleared cross are one change of the record
    eng::PrefsBatch batch("the continue");
    gameState->SetIsGameOver(false);
    gameState->SetCountContinue(gameState->CountContinue() + 1);
    // SaveBoard writes continue_no back into the record, so it must be raised before SaveGame or
    // the count just stored would be undone.
    if (app) app->continue_no = gameState->CountContinue();
    for (const Vector2Int& c : cells) BoostersHelper::DestroyBrick(field, c);
    SaveGame();
  }
  OnGameContinue();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("sound_play_sfx_allclearbonus0");
  BoardScreens& screens = BoardScreens::Current();
  screens.ShowCoinGem();
  screens.UpdateBoosters();
  screens.GameContinue_LastChanceComplete();
  screens.SetPanelActive(Panel::ScreenBlocker, false);
  // a cross that leaves no room for any waiting figure ends the game again
  After(kStep + 0.05f, [this] { CheckGameOver(); });
}
