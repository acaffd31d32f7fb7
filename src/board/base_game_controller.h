#pragma once
// The base of every board controller: the grid of bricks and its geometry, the game-over and
// continue events, the last chance, booster targeting and dispatch, the explosion, and the hooks
// that the screens call on "the board". Screens reach the board only through Current(), never
// through a mode's own class, so every board mode gets them; a board with nothing to do in a
// hook does nothing.
//
// BaseGameControllerT<TGameState, TBase> adds the mode's saved state, the undo snapshot and the
// booster dispatch. A booster is charged (the board saved, one taken from the player's stock)
// the moment it has acted on the board, and only when it had something to act on; its
// completion then runs the follow-ups once its animations are over.
#include <memory>
#include <string>
#include <vector>

#include "board/board_geometry.h"
#include "board/booster_type.h"
#include "board/boosters_controller.h"
#include "board/boosters_helper.h"
#include "board/brick.h"
#include "board/figure_controller.h"
#include "core/game_state.h"
#include "board/last_chance.h"
#include "board/numbered_brick.h"
#include "board/piece_pointer.h"
#include "board/sound_collection.h"
#include "board/trigger_animator.h"
#include "board/vector2_int.h"
#include "core/event.h"
#include "core/user_progress.h"
#include "engine/object.h"
#include "engine/prefs.h"

class BaseGameController : public eng::Component {
 public:
  static constexpr int kDefaultNumberForStars = 7;

  // A travelling brick and the cells it still has to walk, the target last.
  struct BrickPath {
    eng::Ref<NumberedBrick> brick;
    std::vector<Vector2Int> path;
  };
  // The explosion empties its cells at once, starts the bricks' destroy animations this much
  // later and removes its effect (then completes) after kExplosionTime.
  static constexpr float kExplosionDelay = 0.25f;
  static constexpr float kExplosionTime = 1.f;

  // The live board of the scene, or null.
  static BaseGameController* Current();

  Event<> GameOver;
  Event<> GameContinue;
  // A booster's effect is over and the stocks have changed: the launcher rebuilds the booster
  // buttons and shows the coin counter.
  Event<> BoosterCompleted;

  // Editor data.
  Vector2Int bricksCount{5, 5};
  eng::Ref<eng::RectTransform> fieldTransform;  // bricks and effects are its children
  eng::Prefab brickTemplate;
  eng::Prefab& brickPrefab = brickTemplate;  // the name the other board modes know it by
  eng::Vector2 brickTemplatePivot{0.5f, 0.5f};  // the pivot of the template's rectangle
  eng::Ref<SoundCollection> soundCollection;
  float coinProbability = 0.f;
  eng::Ref<TriggerAnimator> fieldAnimator;  // "Big", "Middle", "Small"
  eng::Ref<eng::RectTransform> comboCommentTransform;
  eng::Ref<eng::RectTransform> comboTransform;

  // Set by code.
  BrickGrid field;
  bool isBoosterSelected = false;
  BoosterType boosterType = BoosterType::Undo;
  std::string destroyVfx = "DestroyVFX";

  int HighlightSortingOrder() const { return highlightSortingOrder_; }
  void SetHighlightSortingOrder(int order) { highlightSortingOrder_ = order; }

  // The board's saved record seen as the base record (the mode's own fields stay in it), or
  // null before the board has one.
  virtual GameState* BoardState() const { return nullptr; }

  // ---- what the modes supply or change, in slot order ----
  virtual void StartGame() = 0;
  virtual void SaveGame() = 0;
  // In-grid neighbours up, down, left, right (bounds: the field's size).
  virtual std::vector<Vector2Int> GetAdjacentCoords(Vector2Int c) const;
  // Anchored position of a brick anchored at the board's lower-left corner.
  virtual eng::Vector2 GetBrickPosition(eng::Vector2 cell) const;
  virtual void LastChance(const ::LastChance& lastChance);
  virtual void OnLastChanceCompleted() = 0;
  virtual void HighlightBoosterTarget(BoosterType type, bool active);
  virtual void HighlightField(bool active);
  virtual void HighlightBricks(bool active);
  virtual void HighlightFigures(bool active) { (void)active; }
  // The target is the tapped brick, figure or piece.
  virtual void BoosterExecute(eng::Component* target) = 0;
  virtual void SaveGameState() = 0;
  virtual void OnBoostersComplete();
  virtual void OnStarBricksComplete();
  virtual void OnFigureRemoved(FigureController* figure) { (void)figure; }
  virtual void OnClearGame() {}
  // The undo booster put the previous snapshot back: show it. A board that shows its record
  // when its game starts just starts it.
  virtual void RestoreAfterUndo() { StartGame(); }

  // ---- hooks of the screens, called on Current() ----
  // The tap-to-play screen was shown or hidden.
  virtual void SetTapToPlay(bool shown) { (void)shown; }
  // Whether ContinueGame continues this board; the continue popup charges nothing otherwise.
  virtual bool SupportsContinue() const { return false; }
  virtual void ContinueGame() {}
  // A popup covers the board (or no longer does).
  virtual void SetPopupCovered(bool covered) { (void)covered; }
  // The level or stage goal is reached; the level-complete popup opens only then.
  virtual bool IsLevelComplete() const { return false; }
  // The level-complete popup paid out, or a popup closed: a board whose stage is complete
  // moves on to its next stage.
  virtual void OnLevelCompletePopupHidden() {}
  // The launcher selected a booster (true); CheckNoUsingBooster follows its deselection.
  virtual void SetUsingBooster(bool usingBooster) { (void)usingBooster; }
  virtual void CheckNoUsingBooster() {}
  // Follow-ups after a booster's effect and after star bricks were cleared.
  virtual void CheckMergingAfterUsingBooster() {}
  virtual void CheckStarBrickObjects() {}
  // The tutorial's tap catcher over the board was tapped.
  virtual void Click_ScreenBlocker_Tutorial() {}
  // The player leaves for the home screen (the flows of the board stop acting).
  virtual void SetGoingHome(bool goingHome) { (void)goingHome; }
  // Leaving for home from the pause menu: the board books what it holds back.
  virtual void Pause_GoHome_Save_Temp_GetStars_Multiple() {}
  // The number at which bricks turn into star bricks (sprite labels change there).
  virtual int NumberForStars() const { return kDefaultNumberForStars; }

  // ---- shared operations ----
  void OnGameOver();
  void OnGameContinue();
  // Every booster of the game back to its start stock (a new game).
  void SetStartBoosters();
  // GetAdjacentCoords followed by the in-grid diagonals (x-1,y+1), (x+1,y+1), (x-1,y-1), (x+1,y-1).
  std::vector<Vector2Int> GetAdjacentAreaCoords(Vector2Int c) const;
  // Local units per cell.
  eng::Vector2 GetBrickSize() const;
  // The size a brick takes on its cell (a hexagonal board's differs from the cell's pitch).
  virtual eng::Vector2 GetCellSize() const { return GetBrickSize(); }
  // World units per cell.
  eng::Vector2 GetWorldBrickSize() const;
  // The cell under a world position (may lie outside the board); halves round to even.
  Vector2Int BrickPositionToCoords(eng::Vector2 position, eng::Vector2 pivot) const;
  Vector2Int GetCoords(const Brick* brick) const;
  // Where a dragged group lands, in list order; false as soon as a brick lands outside the
  // board or on an occupied cell.
  bool TryGetCoords(const std::vector<eng::Ref<Brick>>& bricks, std::vector<Vector2Int>& coords) const;
  // The 3 x 3 explosion around a cell.
  void AnimateDestroy(Vector2Int cell, Completion completion = {});
  // Lifts an object above the booster blocker, or lowers it.
  void SetSortingOrder(eng::GameObject* object, bool active) const;

  // The tap handler of the lifted targets: while a booster waits, it acts on the target.
  template <class T>
  void OnHighlightedTargetClick(T* target) {
    if (!isBoosterSelected) return;
    PlaySound(SoundId::Destroying);
    BoosterExecute(static_cast<eng::Component*>(target));
  }

  void PlaySound(SoundId id) const;

  void Awake() override;
  void OnDestroy() override;

 protected:
  // A booster has acted on the board: save it, and outside a game phase take one from the
  // player's stock of its type and report the spend. Stocks below 0 go back to 0.
  void ChargeBooster(BoosterType type);

  // The class name the board's log lines start with.
  virtual const char* LogTag() const { return "BaseGameController"; }
  // Whether a saved board (one number a cell) fits the grid; one that does not is logged and
  // an empty one is no board: both start a new game.
  bool SavedFieldFits(const std::vector<int>& saved) const;
  // A brick's rectangle on a grid cell, anchored at the board's lower-left corner.
  void PlaceOnGrid(eng::RectTransform* rt, Vector2Int cell) const;
  // A new numbered brick on a grid cell, or null (with a log line) when the template holds none.
  NumberedBrick* InstantiateBrick(Vector2Int coords);
  // The bricks walk their paths a cell a step, the farthest first until all are as far, then
  // together; at the end each is destroyed (or handed to `arrived`: a board's pool) and `done`
  // runs. A walk that `live` no longer owns (a new game or an undo since) stops where it is.
  void WalkPaths(std::vector<BrickPath> paths, Completion done, std::function<bool()> live = {},
                 std::function<void(NumberedBrick*)> arrived = {});

 private:
  int highlightSortingOrder_ = 10;
};

// TBase is BaseGameController, or a layer built on it (ProgressionGameController for the boards
// with play types).
template <class TGameState, class TBase = BaseGameController>
class BaseGameControllerT : public TBase {
 public:
  using BaseGameController::field;
  using BaseGameController::bricksCount;
  using BaseGameController::isBoosterSelected;
  using BaseGameController::boosterType;

  std::shared_ptr<TGameState> gameState;

  GameState* BoardState() const override { return gameState.get(); }

  void SaveGameState() override {
    if (gameState) gameState->SaveGameState();
  }

  void BoosterExecute(eng::Component* target) override;

 protected:
  // The saved state under the board object's name, or a new one registered under it; the name
  // becomes the current game id.
  void LoadOrCreateGameState() {
    UserProgress& progress = UserProgress::Current();
    const std::string id = this->gameObject()->name;
    gameState = progress.GetGameState<TGameState>(id);
    if (!gameState) {
      gameState = std::make_shared<TGameState>();
      progress.SetGameState<TGameState>(id, gameState);
    }
    progress.SetCurrentGameId(id);
  }
  // An empty grid of bricksCount cells.
  void AllocateField() { field = BrickGrid(bricksCount.x, bricksCount.y); }

 private:
  struct BoosterTarget {
    Vector2Int cell;               // the tapped cell
    int number = 0;                // ClearNumber: the number in that cell
    std::vector<Vector2Int> cells;  // the occupied cells the booster would clear
  };
  // No cells when the target is of the wrong kind or there is nothing to clear.
  BoosterTarget BoosterCellsFor(BoosterType type, eng::Component* target) const;
};

template <class TGameState, class TBase>
typename BaseGameControllerT<TGameState, TBase>::BoosterTarget BaseGameControllerT<TGameState, TBase>::BoosterCellsFor(
    BoosterType type, eng::Component* target) const {
  BoosterTarget t;
  auto* brick = dynamic_cast<Brick*>(target);
  auto* numbered = dynamic_cast<NumberedBrick*>(target);
  const bool needsNumbered = type == BoosterType::ClearBrick || type == BoosterType::ClearNumber;
  if (needsNumbered ? !numbered : !brick) return t;
  t.cell = this->GetCoords(brick);
  const Vector2Int size = field.Size();
  switch (type) {
    case BoosterType::ClearBrick:
      t.cells = BoosterCells::ClearBrick(size, t.cell);
      break;
    case BoosterType::ClearNumber:
      if (BoostersHelper::IsBrick(field, t.cell)) {
        t.number = field[t.cell]->Number();
        t.cells = BoosterCells::ClearNumber(size, t.number, BoostersHelper::Occupied(field),
                                            BoostersHelper::NumberAt(field));
      }
      break;
    case BoosterType::Explosion:
      if (field.Contains(t.cell)) {
        t.cells.push_back(t.cell);
        for (const Vector2Int& n : this->GetAdjacentAreaCoords(t.cell)) t.cells.push_back(n);
      }
      break;
    case BoosterType::ClearHorizontalLine:
      t.cells = BoosterCells::ClearHorizontalLines(size, t.cell.y, 1);
      break;
    case BoosterType::ClearVerticalLine:
      t.cells = BoosterCells::ClearVerticalLines(size, t.cell.x, 1);
      break;
    default:
      break;
  }
  std::erase_if(t.cells, [this](Vector2Int c) { return !BoostersHelper::IsBrick(field, c); });
  return t;
}

template <class TGameState, class TBase>
void BaseGameControllerT<TGameState, TBase>::BoosterExecute(eng::Component* target) {
  const BoosterType type = boosterType;
  // one tap, one use, whoever deselects the booster afterwards
  isBoosterSelected = false;
  BoostersController& boosters = BoostersController::Instance();
  eng::Ref<BaseGameControllerT> self(this);

  if (type == BoosterType::Undo) {
    UndoBooster::ClearGame(field);
    this->OnClearGame();
    bool undone = false;
    eng::PrefsBatch batch("the booster use");
    if (gameState)
      undone = UndoBooster::Execute(*gameState, [self] {
        if (auto* board = self.get()) board->RestoreAfterUndo();
      });
    boosters.OnBoosterProceeded(undone);
    return;
  }

  if (type == BoosterType::RemoveFigure) {
    auto* figure = dynamic_cast<FigureController*>(target);
    if (!figure || !PiecePointer::AnyBrick(figure->bricks)) {
      boosters.OnBoosterProceeded(false);
      return;
    }
    eng::PrefsBatch batch("the booster use");
    SaveGameState();
    RemoveFigure::Execute(figure);
    this->OnFigureRemoved(figure);
    this->ChargeBooster(type);
    boosters.OnBoosterProceeded(true);
    return;
  }

  const BoosterTarget t = BoosterCellsFor(type, target);
  if (t.cells.empty()) {
    // a target of the wrong kind, or nothing to clear: nothing changes and nothing is charged
    boosters.OnBoosterProceeded(false);
    return;
  }

  // the board's change, the stock and the game's own count of the booster: one commit
  auto batch = std::make_unique<eng::PrefsBatch>("the booster use");
  SaveGameState();
  // A completion reached while the action is still starting (its last cell was empty) waits
  // until the booster has been charged and reported, so the follow-ups see the new stocks.
  auto starting = std::make_shared<bool>(true);
  auto reached = std::make_shared<bool>(false);
  Completion done = BoostersHelper::Once([self, starting, reached] {
    if (*starting) {
      *reached = true;
      return;
    }
    if (auto* board = self.get()) board->OnBoostersComplete();
  });

  switch (type) {
    case BoosterType::ClearBrick: ClearBrick::Execute(field, t.cell, done); break;
    case BoosterType::ClearNumber: ClearNumber::Execute(field, t.number, done); break;
    case BoosterType::Explosion: this->AnimateDestroy(t.cell, done); break;
    case BoosterType::ClearHorizontalLine: ClearHorizontalLines::Execute(field, t.cell.y, 1, done); break;
    case BoosterType::ClearVerticalLine: ClearVerticalLines::Execute(field, t.cell.x, 1, done); break;
    default: break;
  }
  this->ChargeBooster(type);
  boosters.OnBoosterProceeded(true);
  batch.reset();
  *starting = false;
  if (*reached)
    if (auto* board = self.get()) board->OnBoostersComplete();
}
