#pragma once
// A headless play area for the make-ten board: the shared game fixture with a board area like
// the play scene's and scripted draws. A board is made from its registered template, named
// after its game id, and given its saved state before it starts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/user_progress.h"
#include "engine/prefab_registry.h"
#include "modes/make10/game_controller_make10.h"
#include "modes/make10/make10_prefabs.h"
#include "support/board_text.h"
#include "support/game_fixture.h"
#include "support/scripted_random.h"

class Make10Test : public GameFixture {
 protected:
  static inline const std::string kId = "Make10";

  void SetUp() override {
    GameFixture::SetUp();
    RegisterMake10Prefabs();
    OpenBoardArea();
  }

  // A saved game of `rows` (top row first, '.' empty) with these figures per slot.
  static std::shared_ptr<GameStateMake10> Saved(std::initializer_list<std::string> rows, std::vector<int> shapes,
                                                std::vector<std::vector<int>> numbers,
                                                std::vector<float> rotations = {0, 0, 0}, int score = 0) {
    auto state = std::make_shared<GameStateMake10>();
    state->field = BoardFromRows(rows).cells;
    state->figures = std::move(shapes);
    for (auto& n : numbers) state->figureStates.push_back({std::move(n)});
    state->figureRotations = std::move(rotations);
    state->score = state->topScore = score;
    return state;
  }

  GameController_Make10* MakeBoard(std::shared_ptr<GameStateMake10> state, Vector2Int count = {5, 5}) {
    if (state) UserProgress::Current().SetGameState<GameStateMake10>(kId, state);
    eng::GameObject* go = eng::PrefabRegistry::Instantiate(Make10Prefabs::kPath, area->transform());
    go->name = kId;
    auto* board = go->GetComponent<GameController_Make10>();
    board->bricksCount = count;
    board->random = &rng;
    Frame();  // Start: the grid, the saved state, the game
    return board;
  }

  // Steps until the board takes drops again (at most ten seconds).
  void Settle(GameController_Make10* board) {
    Frame();
    for (int i = 0; i < 600 && board->isAnimating; ++i) Frame();
    Frame(2);
  }

  static FigureController* Slot(GameController_Make10* board, int i) {
    return board->figureControllers[static_cast<std::size_t>(i)].get();
  }
  // Drops slot i with its lowest-left brick on `cell`.
  static bool DropAt(GameController_Make10* board, int i, Vector2Int cell) {
    FigureController* slot = Slot(board, i);
    return board->PlaceFigure(slot, board->FigureCells(cell.x, cell.y, slot));
  }
  static std::vector<int> SlotNumbers(GameController_Make10* board, int i) {
    std::vector<int> out;
    for (const auto& b : Slot(board, i)->bricks)
      if (const auto* nb = dynamic_cast<const NumberedBrick*>(b.get())) out.push_back(nb->Number());
    return out;
  }
  static std::string Rows(const GameController_Make10* board) { return BoardToRows(board->Numbers()); }

  ScriptedRandom rng;
};
