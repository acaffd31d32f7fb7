#pragma once
// A board whose pieces wait as figures in slots below the grid: an empty cell under every grid
// cell, the slots in a row under the board, the figures they hold (shape and rotation per slot,
// -1 once placed or removed), and the taps that go to a waiting booster. The mode decides what a
// figure is made of, what a drop does and when the game is over.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/engine_random_source.h"
#include "board/figure_controller.h"
#include "board/piece_pointer.h"
#include "board/random_source.h"
#include "engine/graphic.h"
#include "engine/log.h"

template <class TGameState, class TBase = BaseGameController>
class FigureSlotsBoardT : public BaseGameControllerT<TGameState, TBase> {
 public:
  // ---- editor data ----
  eng::Prefab emptyBrickPrefab;
  std::vector<eng::Ref<FigureController>> figureControllers;

  // ---- state ----
  std::vector<int> figures;  // shape per slot, -1 once placed or removed
  std::vector<float> figureRotations;
  // A move is being played back (or the game is over): the board takes no drop and no tap.
  bool isAnimating = false;
  // Every draw of the board goes through this; null means the game's one random source.
  RandomSource* random = nullptr;

  // The release of a dragged figure.
  virtual void FigureOnPointerUp(FigureController* slot) = 0;

  // Blocks the slots while a booster waits, lifted above its blocker with the board.
  void HighlightFigures(bool active) override {
    for (const eng::Ref<FigureController>& f : figureControllers) {
      FigureController* slot = f.get();
      if (!slot) continue;
      slot->SetIsBlocked(active);
      this->SetSortingOrder(slot->gameObject(), active);
    }
  }

  int SlotIndex(const FigureController* slot) const {
    for (std::size_t i = 0; i < figureControllers.size(); ++i)
      if (figureControllers[i].get() == slot) return static_cast<int>(i);
    return -1;
  }

  const std::vector<eng::Ref<Brick>>& EmptyBricks() const { return emptyBricks_; }

 protected:
  RandomSource& Rng() { return random ? *random : EngineRandomSource::Instance(); }

  static bool HasFigure(const FigureController* slot) { return slot && PiecePointer::AnyBrick(slot->bricks); }
  bool AllSlotsUsed() const {
    return std::all_of(figureControllers.begin(), figureControllers.end(),
                       [](const eng::Ref<FigureController>& f) { return !HasFigure(f.get()); });
  }

  // A tap on a cell or brick goes to the waiting booster, unless a move is playing.
  void SubscribeTap(Brick* brick) {
    eng::Ref<FigureSlotsBoardT> self(this);
    brick->PointerClick.Subscribe([self](Brick* b) {
      if (auto* board = self.get())
        if (!board->isAnimating) board->OnHighlightedTargetClick(b);
    });
  }

  // The slots' releases go to the drop, their taps to the waiting booster.
  void SubscribeSlots() {
    eng::Ref<FigureSlotsBoardT> self(this);
    for (const eng::Ref<FigureController>& f : figureControllers) {
      FigureController* slot = f.get();
      if (!slot) continue;
      slot->PointerUp.Subscribe([self](FigureController* s) {
        if (auto* board = self.get()) board->FigureOnPointerUp(s);
      });
      slot->PointerClick.Subscribe([self](FigureController* s) {
        if (auto* board = self.get())
          if (!board->isAnimating) board->OnHighlightedTargetClick(s);
      });
    }
  }

  // An empty cell under every cell of the grid.
  void SpawnEmptyBricks() {
    emptyBricks_.clear();
    for (int x = 0; x < this->field.width; ++x)
      for (int y = 0; y < this->field.height; ++y) SpawnEmptyBrick({x, y});
  }

  void SpawnEmptyBrick(Vector2Int coords) {
    if (!emptyBrickPrefab || !this->fieldTransform) return;
    eng::GameObject* go = eng::GameObject::Instantiate(emptyBrickPrefab, this->fieldTransform.get());
    auto* brick = go ? go->GetComponent<Brick>() : nullptr;
    if (!brick) {
      eng::Debug::LogWarning(std::string("[") + this->LogTag() + "] The empty cell template holds no brick");
      if (go) eng::Object::Destroy(go);
      return;
    }
    this->PlaceOnGrid(brick->Rect(), coords);
    SubscribeTap(brick);
    emptyBricks_.push_back(brick);
  }

  // The slots in a row under the board, centred, pitchCells apart; a slot is sideCells wide and
  // shown at scale; a held figure rides heldAboveCells above the finger.
  void LayoutSlots(float cell, float slotY, float pitchCells, float sideCells, float scale, float heldAboveCells) {
    for (int i = 0; i < static_cast<int>(figureControllers.size()); ++i) {
      FigureController* slot = figureControllers[static_cast<std::size_t>(i)].get();
      eng::RectTransform* rt = slot ? slot->rectTransform() : nullptr;
      if (!rt) continue;
      rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
      rt->pivot = {0.5f, 0.5f};
      rt->sizeDelta = {sideCells * cell, sideCells * cell};
      rt->anchoredPosition = {(i - (figureControllers.size() - 1) * 0.5f) * pitchCells * cell, slotY};
      slot->transform()->SetLocalScale({scale, scale, 1.f});
      slot->verticalOffset = cell * heldAboveCells;  // held above the finger, where the player sees it
    }
  }

  // One brick of a figure of rows x columns cells in its slot, at its place (column, row) in
  // cells of the given size, centred on the slot; the slot takes the touches for it. `spare`,
  // a brick of the board's template already under the slot, is used instead of a new one.
  NumberedBrick* AddFigureBrick(FigureController* slot, eng::Vector2 cell, Vector2Int place, int rows, int columns,
                                NumberedBrick* spare = nullptr) {
    NumberedBrick* brick = spare;
    if (!brick) {
      eng::GameObject* made = eng::GameObject::Instantiate(this->brickPrefab, slot->transform());
      brick = made ? made->GetComponent<NumberedBrick>() : nullptr;
      if (!brick) {
        if (made) eng::Object::Destroy(made);
        return nullptr;
      }
    }
    eng::GameObject* go = brick->gameObject();
    eng::RectTransform* rt = brick->Rect();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = cell;
    const float c = static_cast<float>(place.x), r = static_cast<float>(place.y);
    const float R = static_cast<float>(rows), C = static_cast<float>(columns);
    rt->anchoredPosition = {cell.x * (c - 0.5f * C) + cell.x * rt->pivot.x, cell.y * (r - 0.5f * R) + cell.y * rt->pivot.y};
    for (eng::Graphic* g : go->GetComponentsInChildren<eng::Graphic>(true)) g->raycastTarget = false;
    slot->bricks.push_back(brick);
    return brick;
  }

  // The saved figures back in their slots: an unknown shape is logged and its slot left empty;
  // a record saved between the last drop and the deal (no figure left) deals anew and saves.
  void RestoreFigures(const std::vector<int>& shapes, const std::vector<float>& rotations,
                      const std::function<bool(int)>& isShape, const std::function<void(std::size_t)>& spawn,
                      const std::function<void()>& deal) {
    figures = shapes;
    figureRotations.assign(shapes.size(), 0.f);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      if (i < rotations.size()) figureRotations[i] = rotations[i];
      if (shapes[i] < 0) continue;
      if (!isShape(shapes[i])) {
        eng::Debug::LogWarning(std::string("[") + this->LogTag() + "] Unknown saved figure " + std::to_string(shapes[i]));
        figures[i] = -1;
        continue;
      }
      spawn(i);
    }
    if (std::all_of(figures.begin(), figures.end(), [](int f) { return f < 0; })) {
      deal();
      this->SaveGame();
    }
  }

  void ClearSlots() {
    for (const eng::Ref<FigureController>& f : figureControllers)
      if (FigureController* slot = f.get()) RemoveFigure::Execute(slot);
  }

  // Every brick of the grid gone, and the grid empty.
  void DestroyFieldBricks() {
    for (eng::Ref<NumberedBrick>& b : this->field.cells) {
      if (NumberedBrick* brick = b.get()) eng::Object::Destroy(brick->gameObject());
      b.reset();
    }
  }

  std::vector<eng::Ref<Brick>> emptyBricks_;
};
