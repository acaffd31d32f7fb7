#pragma once
// A headless play area for the board engine's components: the shared game fixture (fresh data
// folder and store, fixed clock, every global reset, display, engine), a canvas, and a small
// board mode that keeps its bricks as numbers in its saved state. The board's rectangle is
// 500 x 500 canvas pixels centred on the screen, so its lower-left world corner is (290, 710)
// and a cell is 100 x 100.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "board/boosters_controller.h"
#include "board/brick_templates.h"
#include "board/destroy_vfx.h"
#include "core/game_state.h"
#include "board/input_controller.h"
#include "board/theme_controller.h"
#include "core/user_progress.h"
#include "engine/canvas.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/ui_builder.h"
#include "support/game_fixture.h"

// The test board mode: numbers in, bricks out, and every call the base makes on it counted.
class TestBoard : public BaseGameControllerT<GameState> {
 public:
  int startGames = 0, saves = 0, lastChances = 0, boostersComplete = 0, clearGames = 0, figuresRemoved = 0;
  int numberForStars = kDefaultNumberForStars;

  void Start() override {
    AllocateField();
    LoadOrCreateGameState();
    StartGame();
  }

  // Rebuilds the bricks from the saved field.
  void StartGame() override {
    ++startGames;
    UndoBooster::ClearGame(field);
    const std::vector<int> saved = gameState->GetField();
    if (saved.size() != field.cells.size()) return;
    for (int x = 0; x < field.width; ++x)
      for (int y = 0; y < field.height; ++y)
        if (int n = saved[field.Index({x, y})]) Spawn({x, y}, n);
  }

  void SaveGame() override {
    ++saves;
    std::vector<int> numbers(field.cells.size(), 0);
    for (int x = 0; x < field.width; ++x)
      for (int y = 0; y < field.height; ++y)
        if (const NumberedBrick* b = field[{x, y}].get()) numbers[field.Index({x, y})] = b->Number();
    gameState->SetField(numbers);
    UserProgress::Current().SaveGameState(gameObject()->name);
  }

  void OnLastChanceCompleted() override { ++lastChances; }
  void OnBoostersComplete() override {
    ++boostersComplete;
    BaseGameController::OnBoostersComplete();
  }
  void OnClearGame() override { ++clearGames; }
  void OnFigureRemoved(FigureController*) override { ++figuresRemoved; }
  int NumberForStars() const override { return numberForStars; }

  NumberedBrick* Spawn(Vector2Int c, int number) {
    eng::GameObject* go = eng::GameObject::Instantiate(brickTemplate, fieldTransform.get());
    auto* brick = go->GetComponent<NumberedBrick>();
    eng::RectTransform* rt = brick->Rect();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = GetBrickPosition({float(c.x), float(c.y)});
    rt->sizeDelta = GetBrickSize();
    brick->SetNumber(number);
    brick->SetColorIndex(number - 1);
    field[c] = brick;
    eng::Ref<TestBoard> self(this);
    brick->PointerClick.Subscribe([self](Brick* b) {
      if (self) self->OnHighlightedTargetClick(b);
    });
    return brick;
  }

  bool Has(int x, int y) const { return field.Contains({x, y}) && static_cast<bool>(field[{x, y}]); }

  // Numbers of the live grid, rows top first (as BoardFromRows writes them).
  std::vector<int> Numbers() const {
    std::vector<int> out;
    for (int y = field.height - 1; y >= 0; --y)
      for (int x = 0; x < field.width; ++x) out.push_back(field[{x, y}] ? field[{x, y}]->Number() : 0);
    return out;
  }
};

class BoardEngineTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    // the board's own colours, not a theme's
    ThemeController::Instance().SetCurrentTheme(nullptr);
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
  }

  // A 5 x 5 board (or another size) in a 100-pixel-per-cell rectangle, started.
  TestBoard* MakeBoard(Vector2Int count = {5, 5}, const std::string& name = "TestGame") {
    using UB = eng::UIBuilder;
    eng::GameObject* fieldGo = UB::CreateObject(
        "Field", canvas->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {100.f * count.x, 100.f * count.y}));
    eng::GameObject* boardGo = eng::GameObject::CreateUI(name, canvas->transform());
    auto* board = boardGo->AddComponent<TestBoard>();
    board->bricksCount = count;
    board->fieldTransform = fieldGo->rectTransform();
    board->brickTemplate = BrickTemplates::Numbered();
    Frame();  // Start: the field and the saved state
    return board;
  }

  // Bricks from rows written top first ('.' or 0 empty), saved as the board's state.
  void Fill(TestBoard* board, std::initializer_list<std::vector<int>> rows) {
    int y = board->field.height - 1;
    for (const std::vector<int>& row : rows) {
      for (int x = 0; x < static_cast<int>(row.size()); ++x)
        if (row[x]) board->Spawn({x, y}, row[x]);
      --y;
    }
    board->SaveGame();
  }

  // Canvas pixels (top-left origin) of a cell's centre on a MakeBoard board of `count` cells.
  static eng::Vector2 CellCanvas(Vector2Int c, Vector2Int count = {5, 5}) {
    const float left = 540.f - 50.f * count.x, bottom = 960.f + 50.f * count.y;
    return {left + 100.f * c.x + 50.f, bottom - 100.f * c.y - 50.f};
  }

  void Tap(eng::Vector2 canvasPoint) {
    eng::Input::InjectPointerDown(canvasPoint);
    Frame();
    eng::Input::InjectPointerUp(canvasPoint);
    Frame();
  }

};
