/*
 * Runs a path-merge game from set-up through taps, moves, merges and saving. A tap on a numbered
 * brick selects it and a tap on an empty cell sends it off; on arrival it either merges or lets
 * the announced bricks land one after another, each trying a merge of its own. The steps are
 * chained by completions that hold the board through a Ref and stop if it is gone. isAnimating
 * shuts out taps for the whole chain, and placing_ keeps a merge inside the landing sequence from
 * opening it early. The grid is updated before the animations, so it already shows the outcome
 * while bricks still walk.
 */
#include "modes/pathmerge/game_controller.h"

#include <algorithm>
#include <memory>

#include "board/coin_vfx.h"
#include "board/move_helper.h"
#include "board/no_path_warning.h"
#include "board/wave_algorithm.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/saturating.h"

namespace {
// Beyond any colour index a brick can reach, so the star-sprite labels never show.
constexpr int kNoStarNumber = 64;

struct EngineRandom : RandomSource {
  int Range(int minInclusive, int maxExclusive) override { return eng::Random::Range(minInclusive, maxExclusive); }
  float Value() override { return eng::Random::Value(); }
};

// Room above the board for the announced bricks: their strip and the gap below it.
constexpr float kNextStripShare = 0.09f;
constexpr float kNextStripMax = 160.f;
constexpr float kNextGap = 26.f;
constexpr float kSideMargin = 0.025f;
// A brick that comes onto the board or the strip starts this small, so no frame shows it
// full-sized before its landing clip pops it in.
constexpr float kPopStartScale = 0.3f;
}  // namespace

// ---- set-up ----

void GameController::Start() {
  // The grid must exist before the cells are walked, and the board must have its size before
  // bricks are fitted to it. The game state has to be there before StartGame, which otherwise
  // returns without dealing a board.
  AllocateField();
  LayoutField();
  emptyBricks_.clear();
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) SpawnEmptyBrick({x, y});
  LoadOrCreateGameState();
  StartGame();
}

// An injected source replaces the engine's for starting cells, new numbers, landing cells and coin
// drops alike, so a scripted source steers them all.
RandomSource& GameController::Rng() {
  static EngineRandom engineRandom;
  return random ? *random : engineRandom;
}

int GameController::NumberForStars() const { return kNoStarNumber; }

eng::Vector2 GameController::GetCellSize() const { return GetBrickSize(); }

// For a root of 1000 x 1500 the strip is 135 high and the gap 26, leaving 950 x 1264 for the
// cells. A 5 x 5 board becomes 950 x 950 at y -80.5 with the strip at y 488, so the pair spans
// -555.5 to 555.5. Any size that is not positive leaves the layout untouched.
void GameController::LayoutField() {
  eng::RectTransform* board = fieldTransform.get();
  eng::RectTransform* root = rectTransform();
  if (!board || !root || bricksCount.x <= 0 || bricksCount.y <= 0) return;
  const eng::Vector2 room = root->size();
  if (room.x <= 0.f || room.y <= 0.f) return;
  const float strip = nextBricksParent ? std::min(room.y * kNextStripShare, kNextStripMax) : 0.f;
  const float gap = nextBricksParent ? kNextGap : 0.f;
  const eng::Vector2 fits{room.x * (1.f - 2.f * kSideMargin), room.y * (1.f - 2.f * kSideMargin) - strip - gap};
  if (fits.x <= 0.f || fits.y <= 0.f) return;
  const eng::Vector2 size = FitField(fits);
  if (size.x <= 0.f || size.y <= 0.f) return;
  // the board and the strip above it, centred together
  const float fieldY = -(strip + gap) * 0.5f;
  board->anchorMin = board->anchorMax = {0.5f, 0.5f};
  board->pivot = {0.5f, 0.5f};
  board->sizeDelta = size;
  board->anchoredPosition = {0.f, fieldY};
  if (eng::RectTransform* next = nextBricksParent.get()) {
    next->anchorMin = next->anchorMax = {0.5f, 0.5f};
    next->pivot = {0.5f, 0.5f};
    next->anchoredPosition = {0.f, fieldY + size.y * 0.5f + gap + strip * 0.5f};
    next->sizeDelta = {std::min(size.x, strip * 4.f), strip};
  }
  // the panel under the cells reaches as far as the drawn tiles do
  if (eng::Transform* panel = board->Find("Panel"))
    if (auto* prt = dynamic_cast<eng::RectTransform*>(panel)) {
      // The overhang is given in columns, while anchors are fractions of the board's width, hence
      // the division.
      const float over = FieldOverhang() / bricksCount.x;
      prt->anchorMin = {-over, 0.f};
      prt->anchorMax = {1.f + over, 1.f};
    }
  if (auto* warning = GetComponentInChildren<NoPathWarning>(true))
    if (eng::RectTransform* rt = warning->rectTransform()) rt->anchoredPosition = board->anchoredPosition;
}

// One cell size serves both axes, so the tighter direction decides and the cells stay square.
eng::Vector2 GameController::FitField(eng::Vector2 room) const {
  const float cell = std::min(room.x / bricksCount.x, room.y / bricksCount.y);
  return {cell * bricksCount.x, cell * bricksCount.y};
}

void GameController::SpawnEmptyBrick(Vector2Int cell) {
  if (!emptyBrickTemplate || !fieldTransform) return;
  eng::GameObject* go = eng::GameObject::Instantiate(emptyBrickTemplate, fieldTransform.get());
  auto* brick = go ? go->GetComponent<Brick>() : nullptr;
  if (!brick) {
    eng::Debug::LogWarning("[GameController] The empty cell template holds no brick");
    if (go) eng::Object::Destroy(go);
    return;
  }
  PlaceOnGrid(brick->Rect(), cell);
  // The subscription holds a Ref, not a bare pointer, so a tap that comes after the board is gone
  // does nothing.
  eng::Ref<GameController> self(this);
  brick->PointerClick.Subscribe([self, cell](Brick* b) {
    if (GameController* board = self.get()) board->OnEmptyBrickClick(b, cell);
  });
  emptyBricks_.push_back(brick);
}

// Returns null and leaves the grid alone when no brick can be made. An occupant of the cell is
// overwritten in the grid but not destroyed, so the cell must be free beforehand.
NumberedBrick* GameController::SpawnBrick(Vector2Int cell, int number) {
  NumberedBrick* brick = InstantiateBrick(cell);
  if (!brick) return nullptr;
  brick->SetNumber(number);
  brick->SetColorIndex(GetColorIndex(number));
  field[cell] = brick;
  eng::Ref<GameController> self(this);
  brick->PointerClick.Subscribe([self](Brick* b) {
    if (GameController* board = self.get()) board->OnNumberedBrickClick(dynamic_cast<NumberedBrick*>(b));
  });
  return brick;
}

// ---- games ----

void GameController::StartGame() {
  // The selection goes first because both a loaded and a new game would otherwise start with a
  // brick picked up from the last one.
  ClearSelection();
  if (!gameState) return;  // the board has not started yet
  if (LoadGame()) return;
  // a new game on the same record: the best score stays, the last game's undo steps go
  for (eng::Ref<NumberedBrick>& b : field.cells) {
    if (NumberedBrick* brick = b.get()) brick->Destroy();
    b.reset();
  }
  DestroyNextBricks();
  // A finished game leaves isAnimating set, so the gate has to be opened here or the new board
  // would ignore every tap.
  isAnimating = false;
  placing_ = false;
  gameState->SetScore(0);
  gameState->SetIsGameOver(false);
  gameState->ClearSave();
  SpawnStartingBricks();
  SpawnNextBricks();
  SetStartBoosters();
  SaveGame();
}

// Returns false, and so makes StartGame deal a new board, when the state is missing, marked as
// over, or holds a field that does not fit this grid. These checks come before any brick is
// spawned.
bool GameController::LoadGame() {
  if (!gameState || gameState->IsGameOver()) return false;
  const std::vector<int> saved = gameState->GetField();
  if (!SavedFieldFits(saved)) return false;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (const int n = saved[field.Index({x, y})]; n > 0) SpawnBrick({x, y}, n);
  const std::vector<int> next = gameState->GetNextBricks();
  if (std::any_of(next.begin(), next.end(), [](int n) { return n < 1; }))
    eng::Debug::LogWarning("[GameController] Saved next bricks below 1 are drawn anew");
  SpawnNextBricks(&next);
  eng::Ref<GameController> self(this);
  if (IsFieldEmpty()) {
    SpawnNewBricks([self] {
      if (GameController* board = self.get()) board->SaveGame();
    });
  } else {
    // a board saved full whose end was never recorded ends now instead of waiting for a move
    CheckGameOver();
  }
  return true;
}

// Only numbers are stored; colours are derived again on loading. Announced slots without a brick
// are left out, and loading fills the shortage with random numbers.
void GameController::SaveGame() {
  if (!gameState) return;
  gameState->SetField(Numbers().cells);
  std::vector<int> next;
  for (const eng::Ref<NumberedBrick>& b : nextBricks)
    if (const NumberedBrick* brick = b.get()) next.push_back(brick->Number());
  gameState->SetNextBricks(next);
  UserProgress::Current().SaveGameState(gameObject()->name);
}

void GameController::SpawnStartingBricks() {
  std::vector<Vector2Int> cells;
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y) cells.push_back({x, y});
  // Places 2, 4, 8, 16 and 32, one each. Every used cell is removed from the list, so no two share
  // a cell, and a grid of fewer than five cells just gets the first few.
  for (int k = 1; k <= 5 && !cells.empty(); ++k) {
    const int index = Rng().Range(0, static_cast<int>(cells.size()));
    SpawnBrick(cells[static_cast<std::size_t>(index)], 1 << k);
    cells.erase(cells.begin() + index);
  }
}

int GameController::GetRandomNumber() { return PathMergeRules::GetRandomNumber(Rng()); }

// With a count of 3 and given numbers {4, 0}, the first brick shows 4 and the other two are drawn
// at random. Surplus given numbers are ignored. The old references are replaced without destroying
// their objects, so bricks still on the strip need DestroyNextBricks first.
void GameController::SpawnNextBricks(const std::vector<int>* numbers) {
  std::vector<eng::Ref<NumberedBrick>> fresh;
  const int count = std::max(0, nextBricksCount);
  for (int i = 0; i < count; ++i) {
    const bool given = numbers && i < static_cast<int>(numbers->size()) && (*numbers)[static_cast<std::size_t>(i)] >= 1;
    const int number = given ? (*numbers)[static_cast<std::size_t>(i)] : GetRandomNumber();
    if (!brickTemplate || !nextBricksParent) {
      // An empty reference keeps the slot; saving and placing both skip it.
      fresh.emplace_back();
      continue;
    }
    eng::GameObject* go = eng::GameObject::Instantiate(brickTemplate, nextBricksParent.get());
    NumberedBrick* brick = go ? go->GetComponent<NumberedBrick>() : nullptr;
    if (!brick) {
      if (go) eng::Object::Destroy(go);
      fresh.emplace_back();
      continue;
    }
    // the strip's layout places them; they only show what comes
    if (eng::RectTransform* parent = nextBricksParent.get()) {
      const float side = parent->size().y * 0.78f;
      const eng::Vector2 cell = GetCellSize();
      // The height is 78% of the strip and the width follows the board's cell shape, so hexagonal
      // bricks keep their proportions here too.
      const float aspect = cell.x > 0.f ? cell.y / cell.x : 1.f;
      brick->Rect()->sizeDelta = {side / aspect, side};
    }
    // The announced bricks are for show only and must not take taps.
    for (eng::Graphic* g : go->GetComponentsInChildren<eng::Graphic>(true)) g->raycastTarget = false;
    brick->SetNumber(number);
    brick->SetColorIndex(GetColorIndex(number));
    brick->transform()->SetLocalScale({kPopStartScale, kPopStartScale, 1.f});
    brick->DoLandingAnimation();
    fresh.emplace_back(brick);
  }
  nextBricks = std::move(fresh);
}

void GameController::DestroyNextBricks() {
  for (eng::Ref<NumberedBrick>& b : nextBricks)
    if (NumberedBrick* brick = b.get()) brick->Destroy();
  nextBricks.clear();
}

bool GameController::IsFieldEmpty() const {
  return std::none_of(field.cells.begin(), field.cells.end(), [](const eng::Ref<NumberedBrick>& b) { return b.get(); });
}

// A snapshot of plain numbers for PathMergeRules; it does not follow later changes to the grid, so
// each step takes a new one.
Grid<int> GameController::Numbers() const {
  Grid<int> numbers(field.width, field.height, 0);
  for (std::size_t i = 0; i < field.cells.size(); ++i)
    if (const NumberedBrick* b = field.cells[i].get()) numbers.cells[i] = b->Number();
  return numbers;
}

// ---- taps ----

void GameController::ClearSelection() {
  currentBrick.reset();
  currentBrickCoords = {0, 0};
}

// While a booster is selected the tap goes to the booster instead of the selection. Tapping the
// brick already picked up changes nothing.
void GameController::OnNumberedBrickClick(NumberedBrick* brick) {
  if (isBoosterSelected) {
    if (!isAnimating && brick) OnHighlightedTargetClick(brick);
    return;
  }
  if (isAnimating || !brick || brick == currentBrick.get()) return;
  if (NumberedBrick* previous = currentBrick.get()) previous->DoStopBlinking();
  ClearSelection();
  // The grid is searched for the brick's current cell, since it may have moved since it was
  // spawned. A brick that is no longer on the grid ends up with nothing selected.
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (field[{x, y}].get() == brick) {
        brick->DoBlinkingAnimation();
        currentBrick = brick;
        currentBrickCoords = {x, y};
        PlaySound(SoundId::Click);
        return;
      }
}

void GameController::OnEmptyBrickClick(Brick* brick, Vector2Int cell) {
  if (isBoosterSelected) {
    if (!isAnimating && brick) OnHighlightedTargetClick(brick);
    return;
  }
  NumberedBrick* moving = currentBrick.get();
  // A null field entry is what makes the cell a valid goal; a tap without a brick picked up is
  // ignored.
  if (isAnimating || !moving || !field.Contains(cell) || field[cell]) return;
  moving->DoStopBlinking();
  const Vector2Int from = currentBrickCoords;
  const std::vector<Vector2Int> path =
      PathMergeRules::GetMovePath(Numbers(), from, cell, [this](Vector2Int c) { return GetAdjacentCoords(c); });
  ClearSelection();
  // A path includes the starting cell, so fewer than two cells means there is no way through. The
  // selection is already cleared by then, and the player has to pick the brick again.
  if (path.size() < 2) {
    if (NoPath.Count() > 0) NoPath.Invoke();
    return;
  }
  // the undo step is the board before a move that happens; a refused move leaves none
  SaveGameState();
  // The grid takes the move at once, before the walk, so everything run on arrival finds the brick
  // at its new cell.
  field[cell] = moving;
  field[from].reset();
  const int number = moving->Number();
  isAnimating = true;
  // the first cell is where the brick stands
  std::vector<eng::Vector2> positions;
  for (std::size_t i = 1; i < path.size(); ++i)
    positions.push_back(GetBrickPosition({static_cast<float>(path[i].x), static_cast<float>(path[i].y)}));
  eng::Ref<GameController> self(this);
  moving->DoLocalPath(std::move(positions), [self, cell, number] {
    if (GameController* board = self.get()) board->OnMoveArrived(cell, number);
  });
}

// With bricksToMerge at 4, an area of three equal bricks brings on the announced ones, and an area
// of four merges instead. Only the first branch checks for the end of the game, because a merge
// frees cells.
void GameController::OnMoveArrived(Vector2Int cell, int number) {
  auto same = [this, number](const eng::Ref<NumberedBrick>& b) { return b && b->Number() == number; };
  const std::vector<Vector2Int> area =
      WaveAlgorithm::GetArea(field, cell, [this](Vector2Int c) { return GetAdjacentCoords(c); }, same);
  eng::Ref<GameController> self(this);
  if (static_cast<int>(area.size()) < bricksToMerge) {
    SpawnNewBricks([self] {
      if (GameController* board = self.get()) {
        board->SaveGame();
        board->CheckGameOver();
      }
    });
    return;
  }
  Merge(cell, true, [self] {
    if (GameController* board = self.get()) board->SaveGame();
  });
}

// ---- placing the announced bricks ----

void GameController::SpawnNewBricks(Completion completion) {
  isAnimating = true;
  placing_ = true;
  // The numbers have to be read before the strip is cleared, since they live only in its bricks.
  std::vector<int> numbers;
  for (const eng::Ref<NumberedBrick>& b : nextBricks)
    if (const NumberedBrick* brick = b.get()) numbers.push_back(brick->Number());
  DestroyNextBricks();
  SpawnNextBricks();
  eng::Ref<GameController> self(this);
  SpawnNewBricks(std::move(numbers), [self, completion = std::move(completion)] {
    GameController* board = self.get();
    if (!board) return;
    // The gate opens before the completion runs because that completion may call CheckGameOver,
    // which closes it again. In the reverse order a finished board would accept taps.
    board->placing_ = false;
    board->isAnimating = false;
    board->SaveGame();
    if (completion) completion();
  });
}

void GameController::SpawnNewBricks(std::vector<int> numbers, Completion completion) {
  PlaceNext(std::make_shared<std::vector<int>>(std::move(numbers)), std::move(completion));
}

// Places one number, waits for its landing and merges, then calls itself for the next. The shared
// list shrinks by one each round, and the free cells are worked out anew because the last merge
// may have changed them.
void GameController::PlaceNext(std::shared_ptr<std::vector<int>> numbers, Completion completion) {
  const std::vector<Vector2Int> empty = PathMergeRules::EmptyCells(Numbers());
  if (numbers->empty() || empty.empty()) {
    // numbers left over on a full board are dropped
    if (completion) completion();
    return;
  }
  const Vector2Int cell = empty[static_cast<std::size_t>(Rng().Range(0, static_cast<int>(empty.size())))];
  const int number = numbers->front();
  numbers->erase(numbers->begin());
  eng::Ref<GameController> self(this);
  auto next = [self, numbers, completion] {
    if (GameController* board = self.get()) board->PlaceNext(numbers, completion);
  };
  NumberedBrick* brick = SpawnBrick(cell, number);
  if (!brick) {
    // The number is already off the list, so a brick that cannot be made is skipped and the
    // sequence still ends.
    next();
    return;
  }
  PlaySound(SoundId::Landing);
  brick->transform()->SetLocalScale({kPopStartScale, kPopStartScale, 1.f});
  brick->DoLandingAnimation();
  // the board goes on after the clip's time even if the brick is gone by then
  MoveHelper::DelayedCall(this, NumberedBrick::kAnimationDelay, [self, cell, next] {
    if (GameController* board = self.get()) board->Merge(cell, true, next);
  });
}

// ---- merging ----

void GameController::EndAnimating() {
  // During placing the gate stays shut between landings; SpawnNewBricks opens it after the last
  // one.
  if (!placing_) isAnimating = false;
}

void GameController::Merge(Vector2Int cell, bool continuous, Completion completion) {
  Merge(std::vector<Vector2Int>{cell}, continuous, std::move(completion));
}

// Starts a merge for every given cell that has a large enough group, waits for all of them, then
// looks again at the cells involved if continuous is set. When no group is found the completion
// runs before this call returns.
void GameController::Merge(std::vector<Vector2Int> cells, bool continuous, Completion completion) {
  isAnimating = true;
  struct Run {
    std::vector<Vector2Int> recheck;
    int pending = 1;  // the groups in flight, and this call until it has started them all
    bool continuous = false;
    Completion completion;
  };
  auto run = std::make_shared<Run>();
  run->continuous = continuous;
  run->completion = std::move(completion);
  eng::Ref<GameController> self(this);

  auto finishOne = [self, run] {
    GameController* board = self.get();
    // Two groups raise the count from 1 to 3; the call's own finishOne takes it to 2, and the
    // groups bring it to 0. Without the extra one, a group finishing at once could end the run
    // before the next had started.
    if (!board || --run->pending > 0) return;
    if (run->recheck.empty()) {
      board->EndAnimating();
      if (run->completion) run->completion();
      return;
    }
    // The list is read right after this call, so Normalize has to call back before it returns.
    board->Normalize([run](const std::vector<Vector2Int>& more) {
      run->recheck.insert(run->recheck.end(), more.begin(), more.end());
    });
    if (run->continuous) {
      // Vacated cells are skipped in the next round, so in effect the grown brick is tested with
      // its new number. The chain stops at the first round without a group, as recheck is then
      // empty.
      board->Merge(run->recheck, true, run->completion);
      return;
    }
    board->EndAnimating();
    if (run->completion) run->completion();
  };

  const auto neighbours = [this](Vector2Int c) { return GetAdjacentCoords(c); };
  for (const Vector2Int& cell : cells) {
    if (!field.Contains(cell) || !field[cell]) continue;
    const std::optional<PathMergeRules::MergeGroup> group =
        PathMergeRules::FindMergeGroup(Numbers(), cell, neighbours, bricksToMerge);
    if (!group) continue;
    run->recheck.insert(run->recheck.end(), group->area.begin(), group->area.end());
    std::vector<BrickPath> paths;
    for (const PathMergeRules::Walk& walk : group->walks) paths.push_back({field[walk.from], walk.path});
    // the members leave the grid now; their objects show until they reach the target
    for (const PathMergeRules::Walk& walk : group->walks) field[walk.from].reset();
    ++run->pending;
    // Read after the walkers have left the grid, so this relies on the target's own cell not being
    // among the walks' starts.
    eng::Ref<NumberedBrick> target = field[cell];
    AnimateMerge(std::move(paths), [self, target, finishOne] {
      GameController* board = self.get();
      if (!board) return;
      NumberedBrick* brick = target.get();
      if (!brick) {
        // The group still has to be counted off, or the run would never finish and the board would
        // stay shut.
        finishOne();
        return;
      }
      board->PlaySound(SoundId::Merging);
      // The factor is bricksToMerge, not the group's size: four 2s and five 2s both give 8, and 8
      // is added to the score.
      const int number = brick->Number() * board->bricksToMerge;
      brick->SetNumber(number);
      brick->SetColorIndex(GetColorIndex(number));
      brick->transform()->SetAsLastSibling();
      brick->DoMergingAnimation();
      if (board->gameState) board->gameState->SetScore(board->gameState->Score() + number);
      MoveHelper::DelayedCall(board, NumberedBrick::kAnimationDelay, [self, target, finishOne] {
        if (GameController* b = self.get()) b->DropCoin(target.get());
        finishOne();
      });
    });
  }
  finishOne();
}

void GameController::DropCoin(NumberedBrick* target) {
  // With a probability of 0.25 a draw of 0.1 earns a coin and a draw of 0.25 does not.
  if (Rng().Value() >= coinProbability) return;
  // the merge that earned the coin is stored with it, so no quit can undo the one and keep the other
  SaveGame();
  UserProgress& progress = UserProgress::Current();
  progress.SetCoins(eng::SatAdd(progress.Coins(), 1));
  eng::RectTransform* board = fieldTransform.get();
  eng::Transform* parent = board ? board->parent() : nullptr;
  // The coin is already credited, so a missing parent or target costs only the effect.
  if (!parent || !target) return;
  CoinVfx::SpawnAt(parent, target->transform()->position(), GetCellSize());
}

void GameController::AnimateMerge(std::vector<BrickPath> paths, Completion completion) {
  WalkPaths(std::move(paths), std::move(completion));
}

// Nothing shifts on this board after a merge, so it reports no further cells and calls back at
// once.
void GameController::Normalize(CellsCompletion completion) {
  if (completion) completion({});
}

void GameController::CheckGameOver() {
  if (!PathMergeRules::IsFull(Numbers())) return;
  // The gate is left shut on purpose, so a full board takes no more moves until a new game or a
  // last chance opens it.
  isAnimating = true;
  if (!gameState) return;
  gameState->SetIsGameOver(true);
  UserProgress::Current().SaveGameState(gameObject()->name);
  OnGameOver();
}

// ---- the base's follow-ups ----

void GameController::OnLastChanceCompleted() {
  isAnimating = false;
  placing_ = false;
  if (gameState) {
    // LoadGame refuses a state marked as over, so the mark must go before the board is saved for
    // further play.
    gameState->SetIsGameOver(false);
    gameState->ClearSave();
  }
  SaveGame();
  // a clear that took every brick would leave nothing to move
  if (IsFieldEmpty()) {
    eng::Ref<GameController> self(this);
    SpawnNewBricks([self] {
      if (GameController* board = self.get()) board->SaveGame();
    });
  }
}

void GameController::OnBoostersComplete() {
  // A booster that took the last brick would leave nothing to move, so the announced ones come in.
  // The base's follow-up runs right away and does not wait for them to land.
  if (IsFieldEmpty()) {
    SaveGameState();
    eng::Ref<GameController> self(this);
    SpawnNewBricks([self] {
      if (GameController* board = self.get()) board->SaveGame();
    });
  }
  BaseGameControllerT<GameState>::OnBoostersComplete();
}

void GameController::OnStarBricksComplete() {
  if (IsFieldEmpty()) {
    SaveGameState();
    eng::Ref<GameController> self(this);
    SpawnNewBricks([self] {
      if (GameController* board = self.get()) board->SaveGame();
    });
  }
  BaseGameControllerT<GameState>::OnStarBricksComplete();
}

void GameController::OnClearGame() {
  DestroyNextBricks();
  ClearSelection();
}
