/*
 * Does the board work that does not depend on the game mode: finding the live board, converting
 * between cells and positions, lifting booster targets, charging boosters, and exploding or
 * walking bricks. The grid in `field` says what stands on a cell, while the conversions work from
 * `fieldTransform` and `bricksCount`, so the grid's size and the counts have to agree. Explosions
 * and walks end later through callbacks, which hold the board and bricks as references and look
 * them up again before use, because either may be gone by then.
 */
#include "board/base_game_controller.h"

#include "board/board_analytics.h"
#include "board/booster_kinds.h"
#include "board/coin_vfx.h"
#include "board/destroy_vfx.h"
#include "board/move_helper.h"
#include "board/sorting_order_applier.h"
#include "engine/format.h"
#include "engine/prefab_registry.h"

namespace {
eng::Ref<BaseGameController>& CurrentBoard() {
  static eng::Ref<BaseGameController> board;
  return board;
}

// A board counts as gone as soon as its component or its game object is marked for destruction,
// even while the pointer is still valid.
bool Live(const BaseGameController* b) { return b && !b->IsDestroyRequested() && !b->gameObject()->IsDestroyRequested(); }
}  // namespace

// Answers from the remembered board while it is live, otherwise searches the scene and remembers
// the result. With no live board, every call searches again.
BaseGameController* BaseGameController::Current() {
  eng::Ref<BaseGameController>& board = CurrentBoard();
  if (Live(board.get())) return board.get();
  board = eng::Object::FindObjectOfType<BaseGameController>();
  return Live(board.get()) ? board.get() : nullptr;
}

void BaseGameController::Awake() {
  CurrentBoard() = this;
  // the explosion's and the coin's effect templates, unless the game registered its own at start-up
  DestroyVfx::Register();
  CoinVfx::Register();
}

void BaseGameController::OnDestroy() {
  // Clears the slot only if this board still holds it: when the next board's Awake ran first, the
  // slot already belongs to that one and must stay.
  if (CurrentBoard().get() == this) CurrentBoard().reset();
}

void BaseGameController::OnGameOver() { GameOver.Invoke(); }

void BaseGameController::OnGameContinue() { GameContinue.Invoke(); }

void BaseGameController::SetStartBoosters() { BoostersController::Instance().SetBoosters(); }

std::vector<Vector2Int> BaseGameController::GetAdjacentCoords(Vector2Int c) const {
  return BoardGeometry(field.Size()).GetAdjacentCoords(c);
}

std::vector<Vector2Int> BaseGameController::GetAdjacentAreaCoords(Vector2Int c) const {
  std::vector<Vector2Int> result = GetAdjacentCoords(c);
  // Diagonals need their own bounds check. In the corner cell (0,0) of a 5 x 5 grid only (1,1)
  // passes.
  const Vector2Int diagonals[] = {{c.x - 1, c.y + 1}, {c.x + 1, c.y + 1}, {c.x - 1, c.y - 1}, {c.x + 1, c.y - 1}};
  for (Vector2Int d : diagonals)
    if (field.Contains(d)) result.push_back(d);
  return result;
}

eng::Vector2 BaseGameController::GetBrickSize() const {
  const eng::RectTransform* rt = fieldTransform.get();
  return rt ? BoardGeometry(bricksCount).GetBrickSize(rt->size()) : eng::Vector2{};
}

eng::Vector2 BaseGameController::GetBrickPosition(eng::Vector2 cell) const {
  const eng::RectTransform* rt = fieldTransform.get();
  return rt ? BoardGeometry(bricksCount).GetBrickPosition(cell, rt->size(), brickTemplatePivot) : eng::Vector2{};
}

eng::Vector2 BaseGameController::GetWorldBrickSize() const {
  const eng::RectTransform* rt = fieldTransform.get();
  if (!rt) return {};
  eng::Vector2 corners[4];
  rt->GetWorldCorners(corners);
  return BoardGeometry(bricksCount).GetWorldBrickSize(corners[0], corners[2]);
}

Vector2Int BaseGameController::BrickPositionToCoords(eng::Vector2 position, eng::Vector2 pivot) const {
  const eng::RectTransform* rt = fieldTransform.get();
  if (!rt) return {};
  eng::Vector2 corners[4];
  rt->GetWorldCorners(corners);
  return BoardGeometry::BrickPositionToCoords(position, pivot, corners[0], GetWorldBrickSize());
}

Vector2Int BaseGameController::GetCoords(const Brick* brick) const {
  // (-1,-1) lies outside any grid, so a missing brick is not mistaken for a real cell.
  if (!brick || !brick->Rect()) return {-1, -1};
  return BrickPositionToCoords(brick->transform()->position(), brick->Rect()->pivot);
}

// Reads all positions first, then lets BoardGeometry map them and test each cell against the grid.
// The first brick's pivot serves for the whole group, so the bricks must share one pivot. The
// early exits still size `coords` to the brick count, and an empty group succeeds as long as the
// board has a rectangle.
bool BaseGameController::TryGetCoords(const std::vector<eng::Ref<Brick>>& bricks,
                                      std::vector<Vector2Int>& coords) const {
  const eng::RectTransform* rt = fieldTransform.get();
  std::vector<eng::Vector2> positions;
  positions.reserve(bricks.size());
  for (const eng::Ref<Brick>& b : bricks) {
    const Brick* brick = b.get();
    if (!brick || !brick->Rect()) {
      coords.assign(bricks.size(), Vector2Int{});
      return false;
    }
    positions.push_back(brick->transform()->position());
  }
  if (!rt || positions.empty()) {
    coords.assign(bricks.size(), Vector2Int{});
    return rt != nullptr;
  }
  eng::Vector2 corners[4];
  rt->GetWorldCorners(corners);
  return BoardGeometry(bricksCount)
      .TryGetCoords(positions, bricks.front()->Rect()->pivot, corners[0], GetWorldBrickSize(),
                    [this](Vector2Int c) { return BoostersHelper::IsBrick(field, c); }, coords);
}

void BaseGameController::AnimateDestroy(Vector2Int cell, Completion completion) {
  completion = BoostersHelper::Once(std::move(completion));
  // The cells are emptied now, so the board can be checked or saved at once; the bricks go
  // on showing until their destroy animations start.
  std::vector<eng::Ref<NumberedBrick>> bricks;
  // Moves a brick from the grid into the list; empty cells are skipped, so the list holds only
  // bricks that really stood there.
  auto take = [&](Vector2Int c) {
    if (!BoostersHelper::IsBrick(field, c)) return;
    bricks.push_back(field[c]);
    field[c].reset();
  };
  take(cell);
  for (const Vector2Int& c : GetAdjacentAreaCoords(cell)) take(c);
  // The callback keeps its own copy of the list, since the grid no longer knows these bricks. One
  // destroyed in the meantime is skipped.
  MoveHelper::DelayedCall(this, kExplosionDelay, [bricks] {
    for (const eng::Ref<NumberedBrick>& b : bricks)
      if (NumberedBrick* brick = b.get()) brick->DoDestroyAnimation();
  });

  eng::Ref<eng::GameObject> effect;
  if (eng::RectTransform* parent = fieldTransform.get()) {
    effect = eng::PrefabRegistry::Instantiate(destroyVfx, parent);
    if (eng::GameObject* go = effect.get())
      if (eng::RectTransform* rt = go->rectTransform()) {
        const eng::Vector2 size = GetBrickSize();
        rt->anchorMin = rt->anchorMax = {0.f, 0.f};
        rt->anchoredPosition = GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)});
        // Three cells each way covers the tapped cell and its eight neighbours.
        rt->sizeDelta = {size.x * 3.f, size.y * 3.f};
      }
  }
  // Scheduled even when no effect could be created, so the completion does not depend on the
  // effect.
  MoveHelper::DelayedCall(this, kExplosionTime, [effect, completion] {
    if (eng::GameObject* go = effect.get()) eng::Object::Destroy(go);
    if (completion) completion();
  });
}

void BaseGameController::LastChance(const ::LastChance& lastChance) {
  eng::Ref<BaseGameController> self(this);
  Completion done = BoostersHelper::Once([self] {
    if (BaseGameController* board = self.get()) board->OnLastChanceCompleted();
  });
  // Half of the lines left over go before the cleared band, which centres it: with 5 rows and 3
  // lines it starts at row (5 - 3) / 2 = 1. An odd remainder rounds down, so 8 rows and 3 lines
  // start at row 2.
  const int lines = lastChance.LinesCount;
  switch (lastChance.LastChanceType) {
    case LastChanceType::Numbers: ClearNumbers::Execute(field, lastChance.MaxNumber, done); return;
    case LastChanceType::CrossLines: ClearCrossLines::Execute(field, done); return;
    case LastChanceType::LinesHorizontal:
      ClearHorizontalLines::Execute(field, (bricksCount.y - lines) / 2, lines, done);
      return;
    case LastChanceType::LinesVertical:
      ClearVerticalLines::Execute(field, (bricksCount.x - lines) / 2, lines, done);
      return;
    case LastChanceType::Explosion: AnimateDestroy({bricksCount.x / 2, bricksCount.y / 2}, done); return;
  }
  eng::Debug::LogWarning("[BaseGameController] Unknown last chance type " +
                         std::to_string(static_cast<int>(lastChance.LastChanceType)));
  // An unknown type still completes, otherwise the flow waiting for the last chance would never go
  // on.
  done();
}

// Stores the selection that BoosterExecute later reads, then lifts what the player may tap: the
// whole field, the single bricks or the figures. Deselecting must pass the same type, because the
// type picks which objects are lowered again.
void BaseGameController::HighlightBoosterTarget(BoosterType type, bool active) {
  isBoosterSelected = active;
  boosterType = type;
  switch (type) {
    case BoosterType::Undo:
    case BoosterType::Explosion:
    case BoosterType::ClearHorizontalLine:
    case BoosterType::ClearVerticalLine: HighlightField(active); break;
    case BoosterType::ClearBrick:
    case BoosterType::ClearNumber: HighlightBricks(active); break;
    case BoosterType::RemoveFigure: HighlightFigures(active); break;
  }
}

void BaseGameController::HighlightField(bool active) {
  if (eng::RectTransform* rt = fieldTransform.get()) SetSortingOrder(rt->gameObject(), active);
}

void BaseGameController::HighlightBricks(bool active) {
  for (int x = 0; x < field.width; ++x)
    for (int y = 0; y < field.height; ++y)
      if (NumberedBrick* brick = field[{x, y}].get()) SetSortingOrder(brick->gameObject(), active);
}

void BaseGameController::SetSortingOrder(eng::GameObject* object, bool active) const {
  if (!object) return;
  // The applier is added on first use and found again on later calls, so an object does not
  // collect several.
  auto* applier = object->GetComponent<SortingOrderApplier>();
  if (!applier) applier = object->AddComponent<SortingOrderApplier>();
  if (active)
    applier->SetSortingOrder(highlightSortingOrder_);
  else
    applier->Hide();
}

void BaseGameController::PlaySound(SoundId id) const {
  if (const SoundCollection* sounds = soundCollection.get()) sounds->Play(id);
}

// The board is saved in any phase, but stock is taken and the spend reported only in phase 0 and
// for a type BoosterKinds knows. A stock of 3 becomes 2; a stock of 0 becomes -1 and the checks at
// the end lift it back to 0.
void BaseGameController::ChargeBooster(BoosterType type) {
  SaveGame();
  UserProgress& progress = UserProgress::Current();
  if (progress.GamePhase() == 0) {
    if (const BoosterKind* kind = BoosterKinds::Find(type)) {
      BoosterKinds::SetStock(progress, kind->stock, BoosterKinds::Stock(progress, type) - 1);
      BoardAnalytics::Event_GameAnalytics_Boosters_Spent(kind->analyticsName, 1.f, "GamePlay",
                                                         kind->analyticsName + eng::Format::Pad(1, 4));
    }
  }
  if (progress.Booster_1() < 0) progress.SetBooster_1(0);
  if (progress.Booster_2() < 0) progress.SetBooster_2(0);
  if (progress.Booster_3() < 0) progress.SetBooster_3(0);
}

void BaseGameController::OnBoostersComplete() {
  // Listeners hear of the finished booster before the board starts its merging follow-up.
  BoosterCompleted.Invoke();
  CheckMergingAfterUsingBooster();
}

void BaseGameController::OnStarBricksComplete() {
  SaveGame();
  CheckStarBrickObjects();
}

// Compares with the cells of `field`, so the grid must be allocated first. A 5 x 5 board accepts
// exactly 25 numbers.
bool BaseGameController::SavedFieldFits(const std::vector<int>& saved) const {
  if (!saved.empty() && saved.size() == field.cells.size()) return true;
  if (!saved.empty())
    eng::Debug::LogWarning(std::string("[") + LogTag() + "] The saved board of '" + gameObject()->name +
                           "' does not fit the grid; a new game starts");
  return false;
}

void BaseGameController::PlaceOnGrid(eng::RectTransform* rt, Vector2Int cell) const {
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = {0.f, 0.f};
  rt->anchoredPosition = GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)});
  rt->sizeDelta = GetCellSize();
}

// Only creates and places the brick; the caller has to store it in `field`, or the cell stays
// empty for the rest of the board.
NumberedBrick* BaseGameController::InstantiateBrick(Vector2Int coords) {
  if (!brickPrefab || !fieldTransform || !field.Contains(coords)) return nullptr;
  eng::GameObject* go = eng::GameObject::Instantiate(brickPrefab, fieldTransform.get());
  auto* brick = go ? go->GetComponent<NumberedBrick>() : nullptr;
  if (!brick) {
    eng::Debug::LogWarning(std::string("[") + LogTag() + "] The brick template holds no numbered brick");
    // The copy without a numbered brick is removed, so no stray object stays on the field.
    if (go) eng::Object::Destroy(go);
    return nullptr;
  }
  PlaceOnGrid(brick->Rect(), coords);
  return brick;
}

// Each call plays one step and the last brick to finish calls it again with the shortened paths.
// With paths of 3 and 1 cells, the first brick walks two steps alone, then both take the last step
// together.
void BaseGameController::WalkPaths(std::vector<BrickPath> paths, Completion done, std::function<bool()> live,
                                   std::function<void(NumberedBrick*)> arrived) {
  auto shared = std::make_shared<std::vector<BrickPath>>(std::move(paths));
  std::stable_sort(shared->begin(), shared->end(),
                   [](const BrickPath& a, const BrickPath& b) { return a.path.size() > b.path.size(); });
  const std::size_t longest = shared->empty() ? 0 : shared->front().path.size();
  if (longest == 0) {
    // All paths are used up, or there were none; `done` runs here even for an empty list.
    for (BrickPath& p : *shared)
      if (NumberedBrick* brick = p.brick.get()) {
        if (arrived)
          arrived(brick);
        else
          brick->Destroy();
      }
    if (done) done();
    return;
  }
  // the farthest step first until all are as far, then all step together
  auto moving = std::make_shared<int>(1);
  eng::Ref<BaseGameController> self(this);
  // The counter starts at 1 for the loop below, so a move that finishes at once cannot start the
  // next step while bricks are still being sent off. Two movers raise it to 3, and only the third
  // call gets through.
  auto stepDone = [self, shared, moving, done, live, arrived] {
    if (--*moving > 0) return;
    // When the board is gone or `live` says no, the walk ends without calling `arrived` or `done`.
    if (BaseGameController* board = self.get(); board && (!live || live()))
      board->WalkPaths(std::move(*shared), done, live, arrived);
  };
  for (BrickPath& p : *shared) {
    // The list is sorted by length, so the first shorter path ends this step's movers.
    if (p.path.size() != longest) break;
    const Vector2Int cell = p.path.front();
    // The cell is used up even if its brick is gone, which keeps the paths shrinking until the
    // walk ends.
    p.path.erase(p.path.begin());
    if (NumberedBrick* brick = p.brick.get()) {
      ++*moving;
      brick->DoLocalMove(GetBrickPosition({static_cast<float>(cell.x), static_cast<float>(cell.y)}), stepDone);
    }
  }
  // Gives back the loop's own count; if no brick had to move, this call starts the next step
  // directly.
  stepDone();
}
