/*
 * Runs one falling-brick game on a grid of numbered bricks, from laying out the board to losing
 * it. Update counts time and calls MoveDown; a brick that can go no lower is put into field and
 * handed to Merge, which takes turns with Normalize until a round finds no group, and AfterLanding
 * then ends the game or brings in the next brick. Boosters and the last chance empty cells and
 * then join the same chain. Its steps are delayed callbacks, so isAnimating holds the board
 * between them, and each callback compares generation_ with the value it was started under before
 * it acts.
 */
#include "modes/bricks2048/game_controller_2048_bricks.h"

#include <algorithm>
#include <limits>

#include "board/coin_vfx.h"
#include "board/engine_random_source.h"
#include "board/input_controller.h"
#include "board/move_helper.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/saturating.h"
#include "engine/time.h"

namespace {
// Beyond any number a brick reaches, so no brick shows as a star brick.
constexpr int kNoStarNumber = std::numeric_limits<int>::max() / 2;

// Room of the layout, in cells: the preview strip above the board and the gap under it.
constexpr float kPreviewCells = 1.15f;
constexpr float kPreviewGapCells = 0.3f;
constexpr float kSideMargin = 0.03f;
// Share of a board cell that the preview brick covers: with cells of 100 units it is 82 wide.
constexpr float kPreviewBrickShare = 0.82f;

eng::Vector2 CellPoint(Vector2Int c) { return {static_cast<float>(c.x), static_cast<float>(c.y)}; }

// Everything is switched off before the tile is set, so the tile ends up as the one graphic that
// can take a touch. The other order could switch it off again.
void SetTouchable(NumberedBrick* brick, bool on) {
  if (!brick) return;
  for (eng::Graphic* g : brick->gameObject()->GetComponentsInChildren<eng::Graphic>(true)) g->raycastTarget = false;
  if (eng::Image* tile = brick->sprite.get()) tile->raycastTarget = on;
}
}  // namespace

// ---- set-up ----

void GameController_2048Bricks::Start() {
  // The order matters here. The field must exist and have its size before the preview brick takes
  // its measure from GetCellSize, and StartGame needs both the preview brick, to show a number on,
  // and the game state, without which it stops early.
  AllocateField();
  LayoutField();
  if (spawnColumns) SpawnColumns();
  // The handlers hold a Ref and look the board up on every event, so an event that comes after the
  // board is gone does nothing.
  eng::Ref<GameController_2048Bricks> self(this);
  // OnDestroy gives these tokens back by index, so the order left, right, down, move must be the
  // same in both places.
  inputTokens_ = {
      InputController::Left.Subscribe([self] {
        if (auto* b = self.get()) b->OnLeft();
      }),
      InputController::Right.Subscribe([self] {
        if (auto* b = self.get()) b->OnRight();
      }),
      InputController::Down.Subscribe([self] {
        if (auto* b = self.get()) b->OnDown();
      }),
      InputController::Move.Subscribe([self](int column) {
        if (auto* b = self.get()) b->OnTapMove(column);
      }),
  };
  SpawnNextBrick();
  LoadOrCreateGameState();
  StartGame();
}

void GameController_2048Bricks::OnDestroy() {
  // If Start never ran there are no tokens, and indexing the empty list would be out of range.
  if (inputTokens_.size() == 4) {
    InputController::Left.Unsubscribe(inputTokens_[0]);
    InputController::Right.Unsubscribe(inputTokens_[1]);
    InputController::Down.Unsubscribe(inputTokens_[2]);
    InputController::Move.Unsubscribe(inputTokens_[3]);
  }
  inputTokens_.clear();
  // Callbacks still waiting compare their number with this one, so they stop even if the object
  // can still be reached when they fire.
  ++generation_;
  BaseGameControllerT<GameState2048Bricks>::OnDestroy();
}

RandomSource& GameController_2048Bricks::Rng() { return random ? *random : EngineRandomSource::Instance(); }

int GameController_2048Bricks::NumberForStars() const { return kNoStarNumber; }

void GameController_2048Bricks::LayoutField() {
  eng::RectTransform* board = fieldBackGround ? fieldBackGround.get() : fieldTransform.get();
  eng::RectTransform* root = rectTransform();
  if (!board || !root || bricksCount.x <= 0 || bricksCount.y <= 0) return;
  const eng::Vector2 room = root->size();
  if (room.x <= 0.f || room.y <= 0.f) return;
  // Without a preview point no strip is set aside, and the board gets the whole height. With one
  // it is 1.15 + 0.3 = 1.45 cells.
  const float preview = nextBrickPoint ? kPreviewCells + kPreviewGapCells : 0.f;
  const float usableX = room.x * (1.f - 2.f * kSideMargin), usableY = room.y * (1.f - 2.f * kSideMargin);
  // Cells are square, so the tighter direction decides. For 5 by 7 cells in a room of 1000 by
  // 1600, the width allows 940 / 5 = 188 and the height 1504 / 8.45, about 178, so a cell is about
  // 178.
  const float cell = std::min(usableX / bricksCount.x, usableY / (bricksCount.y + preview));
  if (cell <= 0.f) return;
  const eng::Vector2 size{cell * bricksCount.x, cell * bricksCount.y};
  // the board and the preview above it, centred together
  const float fieldY = -preview * cell * 0.5f;
  board->anchorMin = board->anchorMax = {0.5f, 0.5f};
  board->pivot = {0.5f, 0.5f};
  board->sizeDelta = size;
  board->anchoredPosition = {0.f, fieldY};
  if (eng::RectTransform* next = nextBrickPoint.get()) {
    next->anchorMin = next->anchorMax = {0.5f, 0.5f};
    next->pivot = {0.5f, 0.5f};
    // over the middle column, where the next brick will come in
    const float spawnX = (SpawnCell().x + 0.5f) * cell - size.x * 0.5f;
    // Measured from the board's top edge, fieldY + size.y / 2: the gap of 0.3 cells and half the
    // strip, 0.575, put the preview's centre 0.875 cells above it.
    next->anchoredPosition = {spawnX, fieldY + size.y * 0.5f + (kPreviewGapCells + kPreviewCells * 0.5f) * cell};
    next->sizeDelta = {kPreviewCells * cell, kPreviewCells * cell};
  }
}

void GameController_2048Bricks::SpawnColumns() {
  // The old strips go at once rather than at the end of the frame, so they are not among the
  // parent's children when the new ones take their sibling indexes.
  for (const eng::Ref<eng::GameObject>& c : columns_)
    if (eng::GameObject* go = c.get()) eng::Object::DestroyImmediate(go);
  columns_.clear();
  eng::RectTransform* parent = columnsParent.get();
  if (!parent || !columnPrefab) return;
  // Width of one column as a share of the parent: with 5 columns it is 0.2, and column 2 spans 0.4
  // to 0.6.
  const float w = 1.f / static_cast<float>(bricksCount.x);
  for (int i = 0; i < bricksCount.x; ++i) {
    eng::GameObject* go = eng::GameObject::Instantiate(columnPrefab, parent);
    if (!go) continue;
    // the strips' order under their parent is the column a touch on them reports
    go->transform()->SetSiblingIndex(i);
    if (eng::RectTransform* rt = go->rectTransform()) {
      // anchored to the board's share of each column, so they follow any later resize
      rt->anchorMin = {w * static_cast<float>(i), 0.f};
      rt->anchorMax = {w * static_cast<float>(i + 1), 1.f};
      rt->anchoredPosition = {0.f, 0.f};
      rt->sizeDelta = {0.f, 0.f};
    }
    // a strip template that is a brick colours its own image; the others their root's
    eng::Image* image = nullptr;
    if (auto* strip = go->GetComponent<Brick>()) image = strip->sprite.get();
    if (!image) image = go->GetComponent<eng::Image>();
    // Only the alpha is set, so the template keeps its own colour. Neighbouring columns differ: 0,
    // 2 and 4 get 0.2, and 1 and 3 get 0.55.
    if (image) image->color.a = i % 2 == 0 ? kEvenColumnAlpha : kOddColumnAlpha;
    columns_.emplace_back(go);
  }
}

void GameController_2048Bricks::SpawnNextBrick() {
  eng::RectTransform* point = nextBrickPoint.get();
  // A board without a preview still plays: nextBrick stays empty, SetPreviewNumber does nothing
  // and AfterLanding draws the number itself.
  if (!point || !brickTemplate) return;
  eng::GameObject* go = eng::GameObject::Instantiate(brickTemplate, point);
  auto* brick = go ? go->GetComponent<NumberedBrick>() : nullptr;
  if (!brick) {
    eng::Debug::LogWarning("[GameController_2048Bricks] The brick template holds no numbered brick");
    if (go) eng::Object::Destroy(go);
    return;
  }
  if (eng::RectTransform* rt = brick->Rect()) {
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0.f, 0.f};
    // The preview sits under its own point, but its size comes from the board's cells, so the
    // field must be laid out before this.
    const eng::Vector2 cell = GetCellSize();
    rt->sizeDelta = {cell.x * kPreviewBrickShare, cell.y * kPreviewBrickShare};
  }
  SetTouchable(brick, false);
  nextBrick = brick;
}

// The preview brick is where the next number is kept, not just where it is shown: AfterLanding and
// SaveGame read it back from the brick.
void GameController_2048Bricks::SetPreviewNumber(int number) {
  NumberedBrick* brick = nextBrick.get();
  if (!brick) return;
  brick->SetNumber(number);
  brick->SetColorIndex(GetColorIndex(number));
  brick->DoLandingAnimation();
}

// Sets the anchors and the size along with the place, so a new brick and one taken from spare_ end
// up alike.
void GameController_2048Bricks::PlaceOnGrid(NumberedBrick* brick, Vector2Int cell) const {
  eng::RectTransform* rt = brick ? brick->Rect() : nullptr;
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0.f, 0.f};
  rt->anchoredPosition = GetBrickPosition(CellPoint(cell));
  rt->sizeDelta = GetCellSize();
}

// Makes a brick that shows at coords but enters it nowhere: the caller must store the result in
// field or in currentBrick, or DestroyBricks will not find it. Null comes back when there is no
// template or no field, or the template has no numbered brick.
NumberedBrick* GameController_2048Bricks::SpawnBrick(Vector2Int coords, int number) {
  if (!brickTemplate || !fieldTransform) return nullptr;
  if (NumberedBrick* kept = spare_.Take(fieldTransform.get())) {
    PlaceOnGrid(kept, coords);
    kept->SetNumber(number);
    kept->SetColorIndex(GetColorIndex(number));
    // its other graphics were made untouchable with it; it still reports to this board
    if (eng::Image* tile = kept->sprite.get()) tile->raycastTarget = false;
    return kept;
  }
  eng::GameObject* go = eng::GameObject::Instantiate(brickTemplate, fieldTransform.get());
  auto* brick = go ? go->GetComponent<NumberedBrick>() : nullptr;
  if (!brick) {
    eng::Debug::LogWarning("[GameController_2048Bricks] The brick template holds no numbered brick");
    if (go) eng::Object::Destroy(go);
    return nullptr;
  }
  PlaceOnGrid(brick, coords);
  brick->SetNumber(number);
  brick->SetColorIndex(GetColorIndex(number));
  // the touches go to the column strips under the bricks; a brick takes them only as a
  // booster's target
  SetTouchable(brick, false);
  eng::Ref<GameController_2048Bricks> self(this);
  // Done once for each object. A brick taken from spare_ returned above with its first
  // subscription still in place; a second one would make a single tap act twice.
  brick->PointerClick.Subscribe([self](Brick* b) {
    if (auto* board = self.get()) board->OnBrickClick(dynamic_cast<NumberedBrick*>(b));
  });
  return brick;
}

// Not a plain getter: with no falling brick it spawns one, so a call between two bricks would put
// a random number on the board instead of the one the preview announced. It can still return null
// when SpawnBrick fails.
NumberedBrick* GameController_2048Bricks::CurrentBrick() {
  if (!currentBrick) {
    if (!field.Contains(currentBrickCoords)) currentBrickCoords = SpawnCell();
    currentBrick = SpawnBrick(currentBrickCoords, GetRandomNumber());
  }
  return currentBrick.get();
}

int GameController_2048Bricks::GetRandomNumber() { return Bricks2048Rules::GetRandomNumber(Rng()); }

// Builds a new grid on each call, so a result kept in a variable does not follow later changes to
// field. A cell whose brick is gone reads as 0.
Grid<int> GameController_2048Bricks::Numbers() const {
  Grid<int> numbers(field.width, field.height, 0);
  for (std::size_t i = 0; i < field.cells.size(); ++i)
    if (const NumberedBrick* b = field.cells[i].get()) numbers.cells[i] = b->Number();
  return numbers;
}

// Covers the bricks in the grid and the falling one. The preview brick stays, since Start makes it
// once and each new game just gives it another number.
void GameController_2048Bricks::DestroyBricks() {
  for (eng::Ref<NumberedBrick>& b : field.cells) {
    if (NumberedBrick* brick = b.get()) brick->Destroy();
    b.reset();
  }
  if (NumberedBrick* brick = currentBrick.get()) brick->Destroy();
  currentBrick.reset();
}

// ---- games ----

void GameController_2048Bricks::StartGame() {
  // whatever was still settling belongs to the game that is left
  ++generation_;
  DestroyBricks();
  // The callbacks that would have cleared these flags now belong to an old generation and return
  // early, so the flags are reset here; otherwise the new game would stay frozen.
  isAnimating = false;
  isFalling = false;
  timeSinceMoveDown = 0.f;
  if (!gameState) return;  // the board has not started yet
  currentBrickCoords = SpawnCell();
  gameState->SetCurrentBrickCoords(currentBrickCoords);
  gameState->ClearSave();
  // On true the field and the preview are restored and the falling brick is back or on its way, so
  // the steps for a fresh game must not run over them.
  if (LoadGame()) return;
  gameState->SetScore(0);
  // LoadGame refuses a record marked as over, so with the mark left on, the new game could not be
  // resumed.
  gameState->SetIsGameOver(false);
  SpawnStartingBricks();
  SetPreviewNumber(GetRandomNumber());
  SetStartBoosters();
  SaveGame();
}

void GameController_2048Bricks::SpawnStartingBricks() {
  // The falling number is drawn before the opening row and the preview number after it. With a
  // fixed random source, a change in this order gives a different game.
  currentBrickCoords = SpawnCell();
  currentBrick = SpawnBrick(currentBrickCoords, GetRandomNumber());
  const std::vector<int> row = Bricks2048Rules::OpeningRow(field.width, Rng());
  for (int x = 0; x < static_cast<int>(row.size()) && x < field.width; ++x)
    field[{x, 0}] = SpawnBrick({x, 0}, row[static_cast<std::size_t>(x)]);
}

bool GameController_2048Bricks::LoadGame() {
  if (!gameState || gameState->IsGameOver()) return false;
  const std::vector<int> saved = gameState->GetField();
  // Checked before the first brick is spawned, so a record that does not fit leaves the field
  // empty for the new game that StartGame then sets up.
  if (!SavedFieldFits(saved)) return false;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (const int n = saved[field.Index({x, y})]; n > 0) field[{x, y}] = SpawnBrick({x, y}, n);
  currentBrickCoords = gameState->CurrentBrickCoords();
  if (!field.Contains(currentBrickCoords)) currentBrickCoords = SpawnCell();
  const int next = gameState->NextBrick();
  // SaveGame writes 0 when there was no preview brick, and a fresh number is drawn in that case.
  SetPreviewNumber(next > 0 ? next : GetRandomNumber());
  const int current = gameState->CurrentBrick();
  const Grid<int> numbers = Numbers();
  // The game goes straight on only if a falling number was saved, its cell is free and no brick
  // hangs over a gap. If one of these fails, the board was caught between two steps.
  if (current > 0 && Bricks2048Rules::CanEnter(numbers, currentBrickCoords) && Bricks2048Rules::Gravity(numbers).empty()) {
    currentBrick = SpawnBrick(currentBrickCoords, current);
    SaveGame();
    return true;
  }
  // saved in the middle of a landing (a coin or a booster saves at once): the board settles
  // and the game goes on from there, the saved falling number kept
  SettleResumedBoard();
  // True although the settling may still be under way: false would make StartGame build a new game
  // on top of it.
  return true;
}

void GameController_2048Bricks::SettleResumedBoard() {
  isAnimating = true;
  // Read before the chain starts. A coin dropped while the board settles calls SaveGame with no
  // falling brick, which writes 0 over this number in the record.
  const int saved = gameState ? gameState->CurrentBrick() : 0;
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);
  Normalize([self, generation, saved](const std::vector<Vector2Int>&) {
    auto* board = self.get();
    if (!board || !board->Current(generation)) return;
    // Offers Merge all the occupied cells, not just those that fell, because the save may have
    // come before a group that was already touching had merged.
    std::vector<Vector2Int> cells;
    for (int x = 0; x < board->field.width; ++x)
      for (int y = 0; y < board->field.height; ++y)
        if (board->field[{x, y}]) cells.push_back({x, y});
    board->Merge(std::move(cells), [self, generation, saved] {
      if (auto* b = self.get(); b && b->Current(generation)) b->AfterLanding(saved);
    });
  });
}

void GameController_2048Bricks::SaveGame() {
  if (!gameState) return;
  // The grid holds the settled bricks; the falling one is stored apart with its cell, so a brick
  // is never written twice.
  gameState->SetField(Numbers().cells);
  gameState->SetCurrentBrickCoords(currentBrickCoords);
  // 0 while a landing settles: the next brick then comes from the preview
  gameState->SetCurrentBrick(currentBrick ? currentBrick->Number() : 0);
  gameState->SetNextBrick(nextBrick ? nextBrick->Number() : 0);
  UserProgress::Current().SaveGameState(gameObject()->name);
}

void GameController_2048Bricks::SaveGameState() {
  if (!gameState) return;
  gameState->SaveGameState();
  // Erases all but the last entry: of three snapshots the first two go. An empty list is left
  // alone, since end() - 1 would not be valid there.
  auto keepNewest = [](auto& list) {
    if (list.size() > 1) list.erase(list.begin(), list.end() - 1);
  };
  keepNewest(gameState->fieldSaves);
  keepNewest(gameState->saves);
}

// ---- steering and the fall ----

void GameController_2048Bricks::OnLeft() {
  // Input comes as events, which still arrive while the time scale is 0, so a paused game has to
  // turn them away here. Once a fast fall has begun the brick cannot be steered.
  if (IsAnimating() || isFalling || eng::Time::timeScale() <= 0.f) return;
  // No edge check is needed here: at column 0 this asks for -1, and Move leaves it to CanEnter to
  // refuse the cell.
  Move(currentBrickCoords.x - 1);
}

void GameController_2048Bricks::OnRight() {
  if (IsAnimating() || isFalling || eng::Time::timeScale() <= 0.f) return;
  Move(currentBrickCoords.x + 1);
}

void GameController_2048Bricks::OnTapMove(int value) {
  if (IsAnimating() || isFalling || isBoosterSelected || eng::Time::timeScale() <= 0.f) return;
  Move(Bricks2048Rules::TapTarget(Numbers(), currentBrickCoords, value));
}

// Takes a column, not a distance, and keeps the row. Only the cell at the end is tested, so a
// caller that jumps several columns must see to the cells between. The new column is not saved
// until the next step down.
void GameController_2048Bricks::Move(int value) {
  const Vector2Int to{value, currentBrickCoords.y};
  if (!Bricks2048Rules::CanEnter(Numbers(), to)) return;
  NumberedBrick* brick = CurrentBrick();
  currentBrickCoords = to;
  PlaceOnGrid(brick, to);
}

void GameController_2048Bricks::OnDown() {
  if (isBoosterSelected) {
    // Only the undo takes the board itself as its target; the others wait for a brick, and
    // the down key leaves them armed.
    if (boosterType == BoosterType::Undo && !isAnimating) OnHighlightedTargetClick(this);
    return;
  }
  if (IsAnimating() || isFalling || eng::Time::timeScale() <= 0.f) return;
  // Update now uses fallSpeed, and steering stays off until AfterLanding clears the flag. The
  // first row is taken at once, so the drop answers the key without waiting for the clock.
  isFalling = true;
  timeSinceMoveDown = 0.f;
  MoveDown();
}

void GameController_2048Bricks::Update() {
  if (IsAnimating() || isBoosterSelected || !gameState) return;
  const float rate = isFalling ? fallSpeed : speed;
  // A rate of 0 or less leaves the brick hanging, and the check also keeps the division below from
  // dividing by zero.
  if (rate <= 0.f) return;
  timeSinceMoveDown += eng::Time::deltaTime();
  // Seconds for one row: 1 at the default speed, about 0.033 at the default fallSpeed of 30.
  const float step = 1.f / rate;
  if (timeSinceMoveDown < step) return;
  // The time left over counts towards the next row: with a step of 1, a clock at 1.02 goes on from
  // 0.02. One call moves the brick one row at most, so at a low frame rate a fast fall is slower
  // than fallSpeed.
  timeSinceMoveDown -= step;
  MoveDown();
}

void GameController_2048Bricks::MoveDown() {
  NumberedBrick* brick = CurrentBrick();
  if (!brick) return;
  const Vector2Int below{currentBrickCoords.x, currentBrickCoords.y - 1};
  // A brick on row 0, or one with a taken cell below it, lands where it is; otherwise it goes down
  // one row and the step is saved.
  if (currentBrickCoords.y > 0 && Bricks2048Rules::CanEnter(Numbers(), below)) {
    currentBrickCoords = below;
    PlaceOnGrid(brick, below);
    SaveGame();
    return;
  }
  // the undo step is the board as last saved, without the landing brick
  SaveGameState();
  isAnimating = true;
  PlaySound(SoundId::Landing);
  // The cell, the generation and the brick are captured now because the rest runs after the
  // landing animation. If a new game starts in that time, the callback finds another generation
  // and leaves its board alone.
  const Vector2Int cell = currentBrickCoords;
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);
  eng::Ref<NumberedBrick> landed(brick);
  brick->DoLandingAnimation();
  MoveHelper::DelayedCall(this, NumberedBrick::kAnimationDelay, [self, generation, cell, landed] {
    auto* board = self.get();
    if (!board || !board->Current(generation)) return;
    board->isAnimating = false;
    if (!landed || board->field[cell]) {
      // nothing to land (or no room for it): the next brick comes in
      board->currentBrick.reset();
      board->AfterLanding();
      return;
    }
    board->field[cell] = landed;
    // From here the brick belongs to field alone. Kept in both places, it would be saved as landed
    // and as falling, and DestroyBricks would destroy it twice.
    board->currentBrick.reset();
    board->Merge({cell}, [self, generation] {
      if (auto* b = self.get(); b && b->Current(generation)) b->AfterLanding();
    });
  });
}

void GameController_2048Bricks::AfterLanding(int savedCurrent) {
  isFalling = false;
  timeSinceMoveDown = 0.f;
  currentBrickCoords = SpawnCell();
  // Asked before the next brick is spawned. Numbers leaves the falling brick out, so a taken spawn
  // cell can only mean a settled brick.
  if (Bricks2048Rules::IsGameOver(Numbers())) {
    EndGame();
    return;
  }
  if (savedCurrent > 0) {
    currentBrick = SpawnBrick(currentBrickCoords, savedCurrent);
  } else {
    // The preview's number has to be read before SetPreviewNumber replaces it below. With no
    // preview, or a number of 0 on it, a random one is used.
    const int next = nextBrick ? nextBrick->Number() : GetRandomNumber();
    currentBrick = SpawnBrick(currentBrickCoords, next > 0 ? next : GetRandomNumber());
    SetPreviewNumber(GetRandomNumber());
  }
  // Released only once the new brick is there: with the flag off and no falling brick, a step down
  // would make CurrentBrick spawn a random one.
  isAnimating = false;
  SaveGame();
}

void GameController_2048Bricks::EndGame() {
  // frozen until a last chance or a new game
  isAnimating = true;
  if (!gameState) return;
  // Marked and saved before OnGameOver, so a quit from that point on cannot resume the lost board:
  // LoadGame turns the record down.
  gameState->SetIsGameOver(true);
  SaveGame();
  OnGameOver();
}

// ---- merging ----

void GameController_2048Bricks::Merge(std::vector<Vector2Int> toMerge, std::function<void()> onComplete) {
  // One call is one round: each cell in toMerge looks for its group, the groups slide in together,
  // gravity closes the gaps, and Merge calls itself with the changed cells and the same
  // onComplete. The round that finds no group ends the chain and clears isAnimating.
  isAnimating = true;
  struct Step {
    std::vector<Vector2Int> newCoords;
    int animationsLeft = 1;  // the groups in flight, and this call until it has started them all
    // Each group writes these two when its walk ends, so they hold the group that finished last.
    eng::Ref<NumberedBrick> lastTarget;
    int lastAreaSize = 0;
    std::function<void()> onComplete;
  };
  auto step = std::make_shared<Step>();
  step->onComplete = std::move(onComplete);
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);

  // When the last group has slid in, only its target grows and scores.
  auto release = [self, generation, step] {
    auto* board = self.get();
    // The count goes down only for the current game, and all but the last release stop here.
    if (!board || !board->Current(generation) || --step->animationsLeft > 0) return;
    // No coordinates means that no cell of this round had a group, so the board is at rest.
    if (step->newCoords.empty()) {
      board->isAnimating = false;
      if (step->onComplete) step->onComplete();
      return;
    }
    NumberedBrick* target = step->lastTarget.get();
    auto cascade = [self, generation, step] {
      auto* b = self.get();
      if (!b || !b->Current(generation)) return;
      b->Normalize([self, generation, step](const std::vector<Vector2Int>& normalized) {
        auto* bb = self.get();
        if (!bb || !bb->Current(generation)) return;
        // Both the merged areas and the cells that bricks fell into are looked at again: the grown
        // target may now match a neighbour, and so may a fallen brick. Cells that are empty by
        // then are skipped.
        std::vector<Vector2Int> next = step->newCoords;
        next.insert(next.end(), normalized.begin(), normalized.end());
        bb->Merge(std::move(next), step->onComplete);
      });
    };
    board->PlaySound(SoundId::Merging);
    // If the target is gone there is nothing to grow or score, but the gaps must still close and
    // the chain must still reach onComplete.
    if (!target) {
      cascade();
      return;
    }
    // Five bricks of 8: the power of two closest to 5 is 4, so the target becomes 8 * 4 = 32.
    const int number = Bricks2048Rules::MergedNumber(target->Number(), step->lastAreaSize);
    target->SetNumber(number);
    target->SetColorIndex(GetColorIndex(number));
    // over its neighbours while it pulses
    board->spare_.Raise(target->transform());
    target->DoMergingAnimation();
    // The score grows by the new number, not by the number of bricks: 100 becomes 132 for that 32.
    // The addition stops at the type's limit instead of wrapping round.
    if (board->gameState) board->gameState->SetScore(eng::SatAdd(board->gameState->Score(), number));
    eng::Ref<NumberedBrick> grown(target);
    MoveHelper::DelayedCall(board, NumberedBrick::kAnimationDelay, [self, generation, grown, cascade] {
      auto* b = self.get();
      if (!b || !b->Current(generation)) return;
      b->DropCoin(grown.get());
      cascade();
    });
  };

  const auto neighbours = [this](Vector2Int c) { return GetAdjacentCoords(c); };
  for (const Vector2Int& a : toMerge) {
    // An earlier group in this same loop may have taken the brick from this cell, so an empty cell
    // is normal here and a cell listed twice does no harm.
    if (!field.Contains(a) || !field[a]) continue;
    // Numbers is read anew for every cell, because the groups found before have already left the
    // grid; an older copy would use their bricks a second time.
    const std::optional<Bricks2048Rules::Group> group = Bricks2048Rules::FindGroup(Numbers(), a, neighbours);
    if (!group) continue;
    step->newCoords.insert(step->newCoords.end(), group->area.begin(), group->area.end());
    std::vector<BrickPath> paths;
    // The bricks are collected before the cells are reset below, since afterwards the grid no
    // longer knows them.
    for (const Bricks2048Rules::Walk& walk : group->walks) paths.push_back({field[walk.from], walk.path});
    // the others leave the grid now; their objects show until they reach the target
    for (const Bricks2048Rules::Walk& walk : group->walks) field[walk.from].reset();
    // Counted before the walk starts, so a walk that ends at once still finds its own entry to
    // give back.
    ++step->animationsLeft;
    eng::Ref<NumberedBrick> target = field[a];
    const int areaSize = static_cast<int>(group->area.size());
    AnimateMerge(std::move(paths), [step, target, areaSize, release] {
      step->lastTarget = target;
      step->lastAreaSize = areaSize;
      release();
    });
  }
  // Gives back the entry that Step starts with, which keeps the round open until all its groups
  // are under way. With no group found this ends the merge on the spot, so onComplete can run
  // before Merge returns.
  release();
}

void GameController_2048Bricks::AnimateMerge(std::vector<BrickPath> brickPaths, std::function<void()> onComplete) {
  // a new game or an undo ends the walk of the game before it
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);
  WalkPaths(
      std::move(brickPaths), std::move(onComplete), [this, generation] { return Current(generation); },
      [self](NumberedBrick* brick) {
        // Bricks that have arrived wait in spare_ until SpawnBrick takes them. With no board left
        // to keep them, they are destroyed.
        if (auto* board = self.get())
          board->spare_.Put(brick);
        else
          brick->Destroy();
      });
}

void GameController_2048Bricks::Normalize(CellsCompletion onComplete) {
  const std::vector<Bricks2048Rules::Fall> falls = Bricks2048Rules::Gravity(Numbers());
  if (falls.empty()) {
    // Nothing to wait for: the callback runs inside this call and gets an empty list.
    if (onComplete) onComplete({});
    return;
  }
  auto normalized = std::make_shared<std::vector<Vector2Int>>();
  // The grid takes its final state before any brick moves on screen, so a save during the slide
  // stores the settled board.
  for (const Bricks2048Rules::Fall& f : falls) {
    // The order of falls counts: with row 0 empty and bricks on rows 1 and 2, the lower one must
    // go to 0 before the upper goes to 1, or it would be overwritten.
    field[f.to] = field[f.from];
    field[f.from].reset();
    normalized->push_back(f.to);
  }
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);
  bool isFirst = true;
  for (const Bricks2048Rules::Fall& f : falls) {
    NumberedBrick* brick = field[f.to].get();
    if (!brick) continue;
    eng::Ref<NumberedBrick> ref(brick);
    if (!isFirst) {
      brick->DoLocalMove(GetBrickPosition(CellPoint(f.to)), [ref] {
        if (NumberedBrick* b = ref.get()) b->DoLandingAnimation();
      });
      continue;
    }
    isFirst = false;
    // every fall takes the same time, so the first brick's landing ends them all
    brick->DoLocalMove(GetBrickPosition(CellPoint(f.to)), [self, generation, ref, normalized, onComplete] {
      auto* board = self.get();
      if (!board || !board->Current(generation)) return;
      // Played by the first brick alone, so a board full of falling bricks makes one landing
      // sound.
      board->PlaySound(SoundId::Landing);
      if (NumberedBrick* b = ref.get()) b->DoLandingAnimation();
      MoveHelper::DelayedCall(board, NumberedBrick::kAnimationDelay, [self, generation, normalized, onComplete] {
        if (auto* bb = self.get(); bb && bb->Current(generation) && onComplete) onComplete(*normalized);
      });
    });
  }
}

void GameController_2048Bricks::DropCoin(NumberedBrick* target) {
  // With coinProbability at 0.1, a draw of 0.05 earns a coin and a draw of 0.1 does not.
  if (Rng().Value() >= coinProbability) return;
  {
    // the merge that earned the coin is stored with it, so no quit can keep the one and undo
    // the other (or earn it twice)
    eng::PrefsBatch batch("the coin of a merge");
    SaveGame();
    UserProgress& progress = UserProgress::Current();
    progress.SetCoins(eng::SatAdd(progress.Coins(), 1));
  }
  eng::RectTransform* board = fieldTransform.get();
  eng::Transform* parent = board ? board->parent() : nullptr;
  // The coin is already counted and stored by now; without a parent or a target, just the effect
  // is left out.
  if (!parent || !target) return;
  CoinVfx::SpawnAt(parent, target->transform()->position(), GetCellSize());
}

// ---- boosters and the last chance ----

void GameController_2048Bricks::OnBrickClick(NumberedBrick* brick) {
  // a booster never acts on bricks that are still on their way
  if (!brick || isAnimating) return;
  OnHighlightedTargetClick(brick);
}

void GameController_2048Bricks::HighlightBoosterTarget(BoosterType type, bool active) {
  // Update and OnTapMove stand still while this is set, and OnDown turns to the armed booster
  // instead of dropping the brick.
  isBoosterSelected = active;
  boosterType = type;
  switch (type) {
    case BoosterType::Undo: HighlightField(active); break;
    case BoosterType::ClearBrick:
    case BoosterType::ClearNumber:
    case BoosterType::Explosion:
    case BoosterType::ClearHorizontalLine:
    case BoosterType::ClearVerticalLine: HighlightBricks(active); break;
    case BoosterType::RemoveFigure: break;
  }
  // whatever was armed, its disarming gives the board back
  if (!active && fieldHighlighted_) HighlightField(false);
}

void GameController_2048Bricks::HighlightField(bool active) {
  fieldHighlighted_ = active;
  if (eng::RectTransform* rt = fieldBackGround.get()) SetSortingOrder(rt->gameObject(), active);
}

void GameController_2048Bricks::HighlightBricks(bool active) {
  BaseGameControllerT<GameState2048Bricks>::HighlightBricks(active);
  // Just the bricks in the grid can become targets. The falling brick and the preview are not in
  // field, so they stay out of reach of a booster's tap.
  for (const eng::Ref<NumberedBrick>& b : field.cells) SetTouchable(b.get(), active);
}

void GameController_2048Bricks::BoosterExecute(eng::Component* target) {
  // An undo may change the numbers too, and the comparison below would then hold a restored board
  // that has nothing to settle.
  if (boosterType == BoosterType::Undo) {
    BaseGameControllerT<GameState2048Bricks>::BoosterExecute(target);
    return;
  }
  // Comparing the numbers before and after shows whether cells were cleared, whichever booster
  // ran. If nothing changed, the fall is not held up.
  const Grid<int> before = Numbers();
  BaseGameControllerT<GameState2048Bricks>::BoosterExecute(target);
  // the cells are emptied at once and their bricks go a moment later; nothing falls or steers
  // into them meanwhile
  if (Numbers() != before) isAnimating = true;
}

void GameController_2048Bricks::OnBoostersComplete() {
  isAnimating = true;
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);
  Normalize([self, generation](const std::vector<Vector2Int>& normalized) {
    auto* board = self.get();
    if (!board || !board->Current(generation)) return;
    // Bricks that did not move cannot have gained a match, so the fallen ones are enough. If none
    // fell the list is empty and Merge ends at once, which also clears isAnimating.
    board->Merge(normalized, [self, generation] {
      auto* b = self.get();
      if (!b || !b->Current(generation)) return;
      b->SaveGame();
      b->BaseGameControllerT<GameState2048Bricks>::OnBoostersComplete();
    });
  });
}

void GameController_2048Bricks::OnClearGame() {
  // The falling brick is not in field, so it has to be removed separately here.
  if (NumberedBrick* brick = currentBrick.get()) brick->Destroy();
  currentBrick.reset();
}

void GameController_2048Bricks::LastChance(const ::LastChance& lastChance) {
  // a brick still falling joins the board and is cleared with it
  if (NumberedBrick* brick = currentBrick.get()) {
    if (field.Contains(currentBrickCoords) && !field[currentBrickCoords])
      field[currentBrickCoords] = currentBrick;
    else
      brick->Destroy();
    currentBrick.reset();
  }
  isAnimating = true;
  isFalling = false;
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);
  Completion done = BoostersHelper::Once([self, generation] {
    if (auto* board = self.get(); board && board->Current(generation)) board->OnLastChanceCompleted();
  });
  // Between 1 and the shorter side of the board: on 5 by 7 cells, 0 becomes 1 and 9 becomes 5. The
  // inner max keeps the upper bound from dropping below 1, which std::clamp does not allow.
  const int lines = std::clamp(lastChance.LinesCount, 1, std::max(1, std::min(bricksCount.x, bricksCount.y)));
  switch (lastChance.LastChanceType) {
    case LastChanceType::Numbers: ClearNumbers::Execute(field, lastChance.MaxNumber, done); return;
    case LastChanceType::CrossLines: ClearCrossLines::Execute(field, done); return;
    case LastChanceType::LinesHorizontal:
      // the top rows, where the game was lost
      ClearHorizontalLines::Execute(field, bricksCount.y - lines, lines, done);
      return;
    case LastChanceType::LinesVertical:
      // Centres the strip, rounding to the left: on 5 columns, 1 line takes column 2, 2 lines take
      // 1 and 2, and 3 lines take 1 to 3. The middle column, where bricks come in, is among them
      // each time.
      ClearVerticalLines::Execute(field, (bricksCount.x - lines) / 2, lines, done);
      return;
    case LastChanceType::Explosion: AnimateDestroy({bricksCount.x / 2, bricksCount.y / 2}, done); return;
  }
  eng::Debug::LogWarning("[GameController_2048Bricks] Unknown last chance type " +
                         std::to_string(static_cast<int>(lastChance.LastChanceType)));
  // An unknown type clears nothing but still completes; without this call isAnimating would stay
  // set and the board would remain frozen.
  done();
}

void GameController_2048Bricks::OnLastChanceCompleted() {
  isAnimating = true;
  const int generation = generation_;
  eng::Ref<GameController_2048Bricks> self(this);
  Normalize([self, generation](const std::vector<Vector2Int>& normalized) {
    auto* board = self.get();
    if (!board || !board->Current(generation)) return;
    board->Merge(normalized, [self, generation] {
      auto* b = self.get();
      if (!b || !b->Current(generation)) return;
      if (b->gameState) {
        // Has to come before AfterLanding, which saves the board: stored with the mark still on,
        // the rescued game could not be resumed.
        b->gameState->SetIsGameOver(false);
        b->gameState->ClearSave();
      }
      // a spawn cell the last chance did not free ends the game again rather than let the
      // next brick come in on top of a brick
      b->AfterLanding();
    });
  });
}
