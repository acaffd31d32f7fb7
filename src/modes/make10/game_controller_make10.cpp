/*
 * Runs one make-ten board from layout to game over. A drop passes through PlaceFigure and
 * CheckLines, then alternates between Merge and CheckBoard until no line is left, and AfterDrop
 * closes it. Those steps run partly in delayed callbacks, so each holds an eng::Ref to the board
 * and stops if the board is gone. The live state is the grid, the slots' brick lists, figures and
 * figureRotations; gameState is a record that SaveGame refills and LoadGame reads back.
 * isAnimating is set before a chain starts and released by its completion.
 */
#include "modes/make10/game_controller_make10.h"

#include <algorithm>
#include <memory>

#include "board/coin_vfx.h"
#include "board/boosters_helper.h"
#include "board/engine_random_source.h"
#include "board/figures.h"
#include "board/move_helper.h"
#include "board/piece_pointer.h"
#include "board/wave_algorithm.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"

namespace {
// Beyond any colour index a brick can reach, so the star-sprite labels never show.
constexpr int kNoStarNumber = 64;

// The room of the board object, in cells: the column sums above the grid, the row sums on its
// right, and the figures below it, shown smaller than on the board.
constexpr float kCounterCells = 0.75f;
constexpr float kGapCells = 0.45f;
// A slot is two cells wide at full size, so it shows 2 * 0.6 = 1.2 cells wide. Three slots at the
// spacing below take 3 * 1.2 * 1.75 = 6.3 cells.
constexpr float kSlotScale = 0.6f;
constexpr float kSlotSpacing = 1.75f;  // slot pitch against a slot's shown width: room for a bar of three
// Share of the root left free on each side: the layout gets 1 - 2 * 0.04 = 92 percent of the width
// and the height.
constexpr float kMargin = 0.04f;
}  // namespace

// ---- set-up ----

int GameController_Make10::NumberForStars() const { return kNoStarNumber; }

// The order matters: SpawnNumbersText reads the board and brick sizes that LayoutField settles,
// and StartGame returns at once unless started_ is set and a game state is there.
void GameController_Make10::Start() {
  AllocateField();
  LayoutField();
  SpawnEmptyBricks();
  SpawnNumbersText();
  LoadOrCreateGameState();
  SubscribeSlots();
  started_ = true;
  StartGame();
}

// Picks the largest cell that fits both ways. For a 6 x 6 grid with three slots the width needs
// max(6.75, 6.3) = 6.75 cells and the height 6 + 0.75 + 0.45 + 1.2 = 8.4. A room of 675 x 1000
// gives min(100, 119) = 100 units per cell.
void GameController_Make10::LayoutField() {
  eng::RectTransform* board = fieldTransform.get();
  eng::RectTransform* root = rectTransform();
  if (!board || !root || bricksCount.x <= 0 || bricksCount.y <= 0) return;
  const eng::Vector2 room = root->size() * (1.f - 2.f * kMargin);
  if (room.x <= 0.f || room.y <= 0.f) return;
  const float slotCells = 2.f * kSlotScale;
  const int slots = std::max<int>(1, static_cast<int>(figureControllers.size()));
  const float wideCells = std::max(bricksCount.x + kCounterCells, slots * slotCells * kSlotSpacing);
  const float tallCells = bricksCount.y + kCounterCells + kGapCells + slotCells;
  const float cell = std::min(room.x / wideCells, room.y / tallCells);
  const float top = tallCells * cell * 0.5f;
  board->anchorMin = board->anchorMax = {0.5f, 0.5f};
  board->pivot = {0.5f, 0.5f};
  board->sizeDelta = {cell * bricksCount.x, cell * bricksCount.y};
  // Centres the grid together with its sums, not the grid alone. With cells of 100 units, top is
  // 420 and the 6 x 6 grid's centre lands at x = -37.5, y = 420 - 375 = 45; the slots then centre
  // on y = -420 + 60 = -360.
  board->anchoredPosition = {-kCounterCells * cell * 0.5f, top - (kCounterCells + bricksCount.y * 0.5f) * cell};
  // the panel under the cells takes the sums in too
  if (eng::Transform* panel = board->Find("Panel"))
    if (auto* prt = dynamic_cast<eng::RectTransform*>(panel)) {
      // An anchor above 1 reaches past the parent's edge: for six columns 1 + 0.75 / 6 = 1.125,
      // the grid plus the strip of sums.
      prt->anchorMin = {0.f, 0.f};
      prt->anchorMax = {1.f + kCounterCells / bricksCount.x, 1.f + kCounterCells / bricksCount.y};
    }
  // a figure brick is half the slot (two cells wide): one board cell
  LayoutSlots(cell, -top + slotCells * cell * 0.5f, slotCells * kSlotSpacing, 2.f, kSlotScale, 1.2f);
}

void GameController_Make10::SpawnNumbersText() {
  rawNumbers.clear();
  columnNumbers.clear();
  eng::RectTransform* board = fieldTransform.get();
  if (!board || !numberCounterPrefab || !numbersParent) return;
  const eng::Vector2 size = board->size();
  const eng::Vector2 brick = GetBrickSize();
  auto spawn = [this, brick](eng::Vector2 position) -> eng::Ref<NumberCounter> {
    eng::GameObject* go = eng::GameObject::Instantiate(numberCounterPrefab, numbersParent.get());
    auto* counter = go ? go->GetComponent<NumberCounter>() : nullptr;
    // A counter that could not be made still gives an empty entry, so list indexes keep matching
    // columns and rows; UpdateCounters skips such entries.
    if (!counter) {
      if (go) eng::Object::Destroy(go);
      return {};
    }
    if (eng::RectTransform* rt = go->rectTransform()) {
      // Anchored to the parent's lower-left corner, so the positions below count from the grid's
      // corner.
      rt->anchorMin = rt->anchorMax = {0.f, 0.f};
      rt->anchoredPosition = position;
      rt->sizeDelta = {brick.x * 0.9f, brick.y * 0.6f};
    }
    return counter;
  };
  for (int i = 0; i < field.width; ++i)
    columnNumbers.push_back(spawn({GetBrickPosition({static_cast<float>(i), 0.f}).x, size.y + 0.3f * brick.y}));
  for (int i = 0; i < field.height; ++i)
    rawNumbers.push_back(spawn({size.x + 0.35f * brick.x, GetBrickPosition({0.f, static_cast<float>(i)}).y}));
}

// Overwrites the cell without looking at it, so the caller has to empty it first, as LoadGame does
// with ClearBoard. Returns null and leaves the cell alone when no brick can be made.
NumberedBrick* GameController_Make10::SpawnBrick(Vector2Int coords, int number) {
  NumberedBrick* brick = InstantiateBrick(coords);
  if (!brick) return nullptr;
  brick->SetNumber(number);
  brick->SetColorIndex(GetColorIndex(number));
  field[coords] = brick;
  SubscribeTap(brick);
  return brick;
}

// ---- games ----

void GameController_Make10::ClearBoard() { DestroyFieldBricks(); }

// Resumes the saved game if LoadGame accepts it, otherwise sets up a new one and saves it at once.
void GameController_Make10::StartGame() {
  if (!started_ || !gameState) return;  // the board has not started yet
  // CheckGameOver leaves this flag set, so without the reset a game started after a lost one would
  // take no drops.
  isAnimating = false;
  if (LoadGame()) return;
  // A new game keeps the board only when a saved board was resumed without its figures.
  if (gameState->IsGameOver() || gameState->GetField().size() != field.cells.size()) ClearBoard();
  ClearSlots();
  gameState->SetScore(0);
  // Comes after the test above has read the old flag. Left set, it would make LoadGame refuse this
  // game next time.
  gameState->SetIsGameOver(false);
  // the last game's undo steps belong to it
  gameState->ClearSave();
  SpawnNewFigures();
  UpdateCounters();
  SetStartBoosters();
  SaveGame();
}

// False means the caller has to deal, but what is left behind differs. A finished game or a board
// of the wrong size leaves the grid untouched; figures that do not match the slots are noticed
// only after the saved bricks are back on the grid, with the slots empty. True can also mean that
// the resumed game ended right here in CheckGameOver.
bool GameController_Make10::LoadGame() {
  if (!gameState || gameState->IsGameOver()) return false;
  const std::vector<int> saved = gameState->GetField();
  if (saved.size() != field.cells.size()) {
    if (!saved.empty())
      eng::Debug::LogWarning("[GameController_Make10] The saved board of '" + gameObject()->name +
                             "' does not fit the grid; a new game starts");
    return false;
  }
  ClearBoard();
  ClearSlots();
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (const int n = saved[field.Index({x, y})]; n > 0) SpawnBrick({x, y}, n);
  UpdateCounters();
  const std::vector<int> shapes = gameState->GetFigures();
  const std::vector<float> rotations = gameState->GetFigureRotations();
  const std::vector<FigureState> states = gameState->GetFiguresIndexes();
  // The restore below reads shapes and states by slot index, so both need exactly one entry per
  // slot.
  if (shapes.size() != figureControllers.size() || states.size() != shapes.size()) {
    eng::Debug::LogWarning("[GameController_Make10] The saved figures of '" + gameObject()->name +
                           "' do not match the slots; new figures are dealt");
    return false;
  }
  RestoreFigures(
      shapes, rotations, [](int shape) { return Make10Rules::IsShape(shape); },
      [this, &shapes, &states](std::size_t i) {
        SpawnFigure(figureControllers[i].get(), shapes[i], figureRotations[i], &states[i].State);
      },
      [this] { SpawnNewFigures(); });
  // a board saved with no room whose end was never recorded ends now
  CheckGameOver();
  return true;
}

// Copies the live grid and slots into gameState and then has the record stored. Call it after the
// board, figures and score have their final values for the step.
void GameController_Make10::SaveGame() {
  if (!gameState) return;
  gameState->SetField(Numbers().cells);
  std::vector<FigureState> states;
  // Each slot adds an entry, even a null or used one, whose list stays empty. LoadGame relies on
  // this when it compares the list sizes with the slot count.
  for (const eng::Ref<FigureController>& f : figureControllers) {
    FigureState state;
    if (const FigureController* slot = f.get())
      for (const eng::Ref<Brick>& b : slot->bricks)
        if (const auto* brick = dynamic_cast<const NumberedBrick*>(b.get())) state.State.push_back(brick->Number());
    states.push_back(std::move(state));
  }
  gameState->SetFigures(figures, states, figureRotations);
  UserProgress::Current().SaveGameState(gameObject()->name);
}

Grid<int> GameController_Make10::Numbers() const {
  Grid<int> numbers(field.width, field.height, 0);
  for (std::size_t i = 0; i < field.cells.size(); ++i)
    if (const NumberedBrick* b = field.cells[i].get()) numbers.cells[i] = b->Number();
  return numbers;
}

// ---- counters ----

void GameController_Make10::UpdateCounters() {
  // Both loops stop at the shorter list, so a board without counters passes through without
  // effect.
  const Grid<int> numbers = Numbers();
  const std::vector<int> columns = Make10Rules::ColumnSums(numbers);
  const std::vector<int> rows = Make10Rules::RowSums(numbers);
  for (std::size_t x = 0; x < columns.size() && x < columnNumbers.size(); ++x)
    if (NumberCounter* c = columnNumbers[x].get()) c->UpdateValue(columns[x], maxNumber);
  for (std::size_t y = 0; y < rows.size() && y < rawNumbers.size(); ++y)
    if (NumberCounter* c = rawNumbers[y].get()) c->UpdateValue(rows[y], maxNumber);
}

// ---- figures ----

void GameController_Make10::SpawnNewFigures() {
  // Replaces the figures of all slots and stores nothing; StartGame, AfterDrop and OnFigureRemoved
  // save after calling it.
  const std::size_t count = figureControllers.size();
  figures.assign(count, -1);
  figureRotations.assign(count, 0.f);
  for (std::size_t i = 0; i < count; ++i) {
    const int shape = Rng().Range(0, Make10Rules::kShapeCount);
    // Turns are multiples of 90 degrees, which keeps a turned figure's bricks in line with the
    // grid.
    const float rotation = static_cast<float>(Rng().Range(0, 4) * 90);
    figures[i] = shape;
    figureRotations[i] = rotation;
    SpawnFigure(figureControllers[i].get(), shape, rotation);
  }
}

// Builds the bricks with the slot unturned and rotates the slot as a whole afterwards, so brick
// positions inside a slot are those of the unturned shape. FigureCells depends on that when it
// applies the rotation itself.
void GameController_Make10::SpawnFigure(FigureController* slot, int figureIndex, float rotation,
                                        const std::vector<int>* indexes) {
  if (!slot || !brickPrefab) return;
  RemoveFigure::Execute(slot);
  slot->Rotate(0.f);
  const FigureShape& shape = Make10Rules::Shape(figureIndex);
  static const std::vector<int> kNone;
  // Without saved numbers an empty list goes to DealNumbers. kNone is static so that both branches
  // name an existing vector and neither is copied.
  const std::vector<int> numbers =
      Make10Rules::DealNumbers(shape, indexes ? *indexes : kNone, minValue, maxValue, maxNumber, Rng());
  eng::RectTransform* slotRect = slot->rectTransform();
  // a figure brick is half its slot
  const eng::Vector2 cell = (slotRect ? slotRect->sizeDelta : eng::Vector2{200.f, 200.f}) * 0.5f;
  const std::vector<Vector2Int> places = shape.BricksBottomUp();
  for (std::size_t k = 0; k < places.size() && k < numbers.size(); ++k)
    if (NumberedBrick* brick =
            AddFigureBrick(slot, cell, places[k], shape.rows, shape.columns, spare_.Take(slot->transform()))) {
      // A brick from the spares was recoloured by the merge that retired it, so number and colour
      // are both set for this deal.
      brick->SetNumber(numbers[k]);
      brick->SetColorIndex(GetColorIndex(numbers[k]));
    }
  slot->Rotate(rotation);
  slot->ResetPosition();
}

// Takes the bricks' unturned positions and the slot's entry in figureRotations, lets
// LandingOffsets turn them into whole-cell offsets, and shifts these by (x, y). The cells may lie
// outside the grid or be taken; the result is empty if the slot is null or has no usable bricks.
std::vector<Vector2Int> GameController_Make10::FigureCells(int x, int y, FigureController* slot) const {
  std::vector<Vector2Int> cells;
  if (!slot) return cells;
  const int index = SlotIndex(slot);
  const float rotation =
      index >= 0 && index < static_cast<int>(figureRotations.size()) ? figureRotations[static_cast<std::size_t>(index)] : 0.f;
  std::vector<eng::Vector2> positions;
  eng::Vector2 brickSize{1.f, 1.f};
  for (const eng::Ref<Brick>& b : slot->bricks)
    if (const Brick* brick = b.get())
      if (const eng::RectTransform* rt = brick->Rect()) {
        positions.push_back(rt->anchoredPosition);
        brickSize = rt->sizeDelta;
      }
  if (positions.empty() || brickSize.x <= 0.f || brickSize.y <= 0.f) return cells;
  for (const Vector2Int& o : Figures::LandingOffsets(positions, rotation, brickSize)) cells.push_back({x + o.x, y + o.y});
  return cells;
}

bool GameController_Make10::IsCanPlaceFigure(int x, int y, FigureController* slot) const {
  const std::vector<Vector2Int> cells = FigureCells(x, y, slot);
  // Needed because all_of is true for an empty range: a slot without bricks would otherwise fit
  // everywhere.
  if (cells.empty()) return false;
  return std::all_of(cells.begin(), cells.end(), [this](Vector2Int c) { return field.Contains(c) && !field[c]; });
}

// ---- the drop ----

void GameController_Make10::FigureOnPointerUp(FigureController* slot) {
  // The booster test exists only here; PlaceFigure checks isAnimating itself but not a selected
  // booster.
  if (!slot || isAnimating || isBoosterSelected) return;
  std::vector<Vector2Int> coords;
  if (!TryGetCoords(slot->bricks, coords)) return;
  PlaceFigure(slot, coords);
}

bool GameController_Make10::PlaceFigure(FigureController* slot, const std::vector<Vector2Int>& coords) {
  const int index = SlotIndex(slot);
  if (index < 0 || isAnimating || !gameState) return false;
  if (coords.size() != slot->bricks.size() || coords.empty()) return false;
  // All cells are checked before any brick moves, since the landing loop below has no way back.
  for (std::size_t i = 0; i < coords.size(); ++i) {
    if (!field.Contains(coords[i]) || field[coords[i]] || !slot->bricks[i]) return false;
    // Two bricks aimed at the same free cell, say (2, 3) twice, would both pass the test above,
    // because the grid is filled only later.
    for (std::size_t j = 0; j < i; ++j)
      if (coords[j] == coords[i]) return false;
  }
  // Placed after the last refusal and before the first change, so a refused drop leaves no
  // snapshot and an accepted one is captured as it was before landing.
  SaveGameState();
  std::vector<Vector2Int> placed;
  for (std::size_t i = 0; i < coords.size(); ++i) {
    auto* brick = dynamic_cast<NumberedBrick*>(slot->bricks[i].get());
    if (!brick) continue;
    // Rotation, scale and place were relative to the slot, so all three are set anew for the grid;
    // bricks of a figure turned by 90 degrees land upright.
    brick->transform()->SetParent(fieldTransform.get(), false);
    brick->transform()->SetLocalRotation(0.f);
    brick->transform()->SetLocalScale(eng::Vector3::one());
    PlaceOnGrid(brick->Rect(), coords[i]);
    // In the slot the slot's own graphic takes the touches; on the grid each tile has to take its
    // own taps.
    if (eng::Image* tile = brick->sprite.get()) tile->raycastTarget = true;
    field[coords[i]] = brick;
    // a brick dealt again from the spares still reports its taps to this board
    if (brick->PointerClick.Count() == 0) SubscribeTap(brick);
    brick->DoLandingAnimation();
    // One point per landed brick: a figure of three adds 3, before any merge.
    gameState->SetScore(gameState->Score() + 1);
    placed.push_back(coords[i]);
  }
  PlaySound(SoundId::Landing);
  figures[static_cast<std::size_t>(index)] = -1;
  // The bricks belong to the grid now. If they stayed in the list, SaveGame would also write their
  // numbers as this slot's figure.
  slot->bricks.clear();
  slot->ResetPosition();
  // Must be set before CheckLines. With no line to merge, the completion runs inside that call and
  // AfterDrop clears the flag; setting it afterwards would lock the board.
  isAnimating = true;
  savedSinceDrop_ = false;
  eng::Ref<GameController_Make10> self(this);
  CheckLines(std::move(placed), [self] {
    if (auto* board = self.get()) board->AfterDrop();
  });
  return true;
}

// Deals before saving and before the game-over test, so both see the new figures. The busy flag is
// cleared before CheckGameOver, which sets it again if the game ends.
void GameController_Make10::AfterDrop() {
  const bool deal = AllSlotsUsed();
  if (deal) SpawnNewFigures();
  UpdateCounters();
  isAnimating = false;
  // the last merge stored the board as it stands; new figures or a drop without merges are news
  if (deal || !savedSinceDrop_) SaveGame();
  CheckGameOver();
}

// ---- lines ----

void GameController_Make10::CheckLines(std::vector<Vector2Int> placed, Completion completion) {
  // The placed cells steer only the first merge, which starts without a pause. Later ones come
  // from CheckBoard, which looks at the whole grid and waits kCheckDelay first.
  const std::optional<Make10Rules::MergeChoice> choice = Make10Rules::ChooseMerge(Numbers(), placed, maxNumber);
  if (choice) {
    Merge(*choice, std::move(completion));
    return;
  }
  CheckBoard(std::move(completion));
}

// One link of the chain: it either starts one more merge, which comes back here, or runs the
// completion, at once and inside the call if no line is found.
void GameController_Make10::CheckBoard(Completion completion) {
  const std::optional<Make10Rules::MergeChoice> choice = Make10Rules::ChooseBoardMerge(Numbers(), maxNumber);
  if (!choice) {
    if (completion) completion();
    return;
  }
  eng::Ref<GameController_Make10> self(this);
  MoveHelper::DelayedCall(this, kCheckDelay, [self, choice = *choice, completion = std::move(completion)] {
    auto* board = self.get();
    if (!board) return;
    // the board may have changed in the pause (a new game, an undo): look again
    const auto again = Make10Rules::ChooseBoardMerge(board->Numbers(), board->maxNumber);
    if (!again) {
      if (completion) completion();
      return;
    }
    board->Merge(*again, completion);
  });
}

// Empties the line's cells right away and animates afterwards, so Numbers() already reads 0 there
// while the bricks still walk. The target brick is kept alive by its own reference until the coin
// is paid.
void GameController_Make10::Merge(const Make10Rules::MergeChoice& choice, Completion completion) {
  eng::Ref<NumberedBrick> target = field[choice.target];
  if (!target) {
    if (completion) completion();
    return;
  }
  field[choice.target].reset();
  target->SetNumber(maxNumber);
  target->SetColorIndex(GetColorIndex(maxNumber));
  // Last among its siblings the target is drawn on top, so the arriving bricks slide beneath it.
  target->transform()->SetAsLastSibling();
  std::vector<BrickPath> paths;
  for (const Vector2Int& c : choice.cells) {
    NumberedBrick* brick = field[c].get();
    if (!brick) continue;
    brick->SetColorIndex(GetColorIndex(maxNumber));
    field[c].reset();
    paths.push_back({brick, {}});
  }
  // the whole line is off the grid now, so each way runs straight along it
  const Grid<int> empty(field.width, field.height, 0);
  for (std::size_t i = 0; i < paths.size(); ++i)
    paths[i].path = WaveAlgorithm::GetPath(
        empty, choice.cells[i], choice.target, [this](Vector2Int c) { return GetAdjacentCoords(c); },
        [](int n) { return n == 0; });
  eng::Ref<GameController_Make10> self(this);
  const Vector2Int t = choice.target;
  AnimateMerge(std::move(paths), [self, target, t, completion = std::move(completion)] {
    auto* board = self.get();
    if (!board) return;
    NumberedBrick* brick = target.get();
    // If the target is gone by now, nothing is paid, but the chain goes on so that its completion
    // still runs.
    if (!brick) {
      board->CheckBoard(completion);
      return;
    }
    board->PlaySound(SoundId::Merging);
    brick->DoMergingAnimation();
    MoveHelper::DelayedCall(board, NumberedBrick::kAnimationDelay, [self, target, t, completion] {
      auto* b = self.get();
      if (!b) return;
      {
        // the coin and the point the merge earned are stored together
        eng::PrefsBatch batch("the merge");
        if (NumberedBrick* done = target.get()) {
          // The position is read before Recycle takes the brick away.
          b->GetCoin(done->transform()->position());
          b->Recycle(done);
        } else {
          b->GetCoin(eng::Vector3{});
        }
        if (b->field.Contains(t)) b->field[t].reset();
        if (b->gameState) b->gameState->SetScore(b->gameState->Score() + 1);
        b->UpdateCounters();
        b->SaveGame();
        b->savedSinceDrop_ = true;
      }
      // Kept outside the batch: with no line left this runs the completion at once, and that may
      // save the game again.
      b->CheckBoard(completion);
    });
  });
}

void GameController_Make10::AnimateMerge(std::vector<BrickPath> paths, Completion completion) {
  // The count starts at 1 for this function itself and is shared, because the callbacks outlive
  // the call. With two bricks it climbs to 3, the last line takes it to 2, and the two arrivals to
  // 0. The extra one stops a path that ends immediately from finishing the merge early, and lets
  // an empty list finish too.
  auto pending = std::make_shared<int>(1);
  eng::Ref<GameController_Make10> self(this);
  auto walked = [self, pending, completion] {
    if (--*pending > 0) return;
    if (auto* board = self.get()) MoveHelper::DelayedCall(board, kAfterWalkDelay, completion);
  };
  for (BrickPath& p : paths) {
    NumberedBrick* brick = p.brick.get();
    if (!brick) continue;
    brick->DisableNumber();
    std::vector<eng::Vector2> positions;
    for (const Vector2Int& c : p.path)
      positions.push_back(GetBrickPosition({static_cast<float>(c.x), static_cast<float>(c.y)}));
    ++*pending;
    eng::Ref<NumberedBrick> ref(brick);
    brick->DoLocalPath(std::move(positions), [self, ref, walked] {
      if (NumberedBrick* b = ref.get()) {
        if (GameController_Make10* board = self.get())
          board->Recycle(b);
        else
          eng::Object::Destroy(b->gameObject());
      }
      // Counted even when the brick is gone, otherwise the merge would never complete.
      walked();
    });
  }
  walked();
}

void GameController_Make10::Recycle(NumberedBrick* brick) { spare_.Put(brick); }

void GameController_Make10::GetCoin(eng::Vector3 worldPosition) {
  UserProgress& progress = UserProgress::Current();
  // The coin is credited before the effect starts, so payment does not wait for the animation.
  progress.SetCoins(progress.Coins() + 1);
  eng::RectTransform* board = fieldTransform.get();
  eng::Transform* parent = board ? board->parent() : nullptr;
  CoinVfx::SpawnAt(parent, worldPosition, GetBrickSize());
}

// ---- game over ----

void GameController_Make10::CheckGameOver() {
  if (!gameState) return;
  for (const eng::Ref<FigureController>& f : figureControllers) {
    FigureController* slot = f.get();
    if (!HasFigure(slot)) continue;
    for (int x = 0; x < field.width; ++x)
      for (int y = 0; y < field.height; ++y)
        if (IsCanPlaceFigure(x, y, slot)) return;
  }
  isAnimating = true;  // nothing more to drop until a last chance or a new game
  gameState->SetIsGameOver(true);
  // Stores the record with the new flag but does not read the grid and slots in again, as SaveGame
  // would.
  UserProgress::Current().SaveGameState(gameObject()->name);
  OnGameOver();
}

// ---- boosters and the last chance ----

void GameController_Make10::OnBoostersComplete() {
  isAnimating = true;
  eng::Ref<GameController_Make10> self(this);
  CheckBoard([self] {
    auto* board = self.get();
    if (!board) return;
    board->UpdateCounters();
    board->isAnimating = false;
    board->SaveGame();
    board->BaseGameControllerT<GameStateMake10>::OnBoostersComplete();
    board->CheckGameOver();
  });
}

void GameController_Make10::OnFigureRemoved(FigureController* figure) {
  const int index = SlotIndex(figure);
  if (index >= 0 && index < static_cast<int>(figures.size())) figures[static_cast<std::size_t>(index)] = -1;
  if (AllSlotsUsed()) SpawnNewFigures();
  // the emptied slot is part of the game: keep it, and end a game the new deal cannot go on
  SaveGame();
  CheckGameOver();
}

// Empties the slots and frees the board for input; the grid's bricks are not touched here.
void GameController_Make10::OnClearGame() {
  ClearSlots();
  isAnimating = false;
}

void GameController_Make10::OnLastChanceCompleted() {
  // The flag is cleared before the check starts, because each merge in the chain saves the game,
  // and LoadGame refuses a record marked as over.
  if (gameState) {
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
  }
  UpdateCounters();
  isAnimating = true;
  eng::Ref<GameController_Make10> self(this);
  CheckBoard([self] {
    auto* board = self.get();
    if (!board) return;
    board->UpdateCounters();
    board->isAnimating = false;
    board->SaveGame();
    board->CheckGameOver();
  });
}
