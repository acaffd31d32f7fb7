#pragma once
// A headless play area for the path-merge boards: the shared game fixture with a board area
// like the play scene's, and scripted draws. A board is made from its registered template, named after its game id, and
// given its saved state before it starts, so every test board is a resumed game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "board/boosters_controller.h"
#include "board/destroy_vfx.h"
#include "core/game_state.h"
#include "board/theme_controller.h"
#include "core/data.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "modes/pathmerge/game_controller_hexagonal.h"
#include "modes/pathmerge/path_merge_prefabs.h"
#include "support/board_text.h"
#include "support/scripted_random.h"
#include "support/game_fixture.h"

class PathMergeTest : public GameFixture {
 protected:
  static inline const std::string kSquareId = "PathMerge_Square";
  static inline const std::string kHexId = "PathMerge_Hex";

  void SetUp() override {
    GameFixture::SetUp();
    RegisterPathMergePrefabs();
    OpenBoardArea();
  }

  // A saved game of `rows` (top row first, '.' empty) with these next numbers.
  static std::shared_ptr<GameState> Saved(std::initializer_list<std::string> rows, std::vector<int> next,
                                          int score = 0) {
    auto state = std::make_shared<GameState>();
    state->field = BoardFromRows(rows).cells;
    state->nextBricks = std::move(next);
    state->score = state->topScore = score;
    return state;
  }

  // The board of a template, named after its game id, with the saved state (when given)
  // cached under that id before it starts; started.
  GameController* MakeBoard(bool hexagonal, std::shared_ptr<GameState> state = nullptr, Vector2Int count = {7, 7},
                            std::string id = "") {
    if (id.empty()) id = hexagonal ? kHexId : kSquareId;
    if (state) UserProgress::Current().SetGameState<GameState>(id, state);
    eng::GameObject* go = eng::PrefabRegistry::Instantiate(
        hexagonal ? PathMergePrefabs::kHexagonalPath : PathMergePrefabs::kSquarePath, area->transform());
    go->name = id;
    auto* board = go->GetComponent<GameController>();
    board->bricksCount = count;
    board->random = &rng;
    Frame();  // Start: the grid, the saved state, the game
    return board;
  }

  // Steps until the board takes taps again (at most ten seconds).
  void Settle(GameController* board) {
    Frame();
    for (int i = 0; i < 600 && board->isAnimating; ++i) Frame();
    Frame(2);
  }

  // Canvas pixels (top-left origin) of a cell's centre.
  static eng::Vector2 CanvasOf(GameController* board, Vector2Int c) {
    const Brick* cell = board->EmptyBricks()[static_cast<std::size_t>(c.x * board->field.height + c.y)].get();
    const eng::Vector3 p = cell->transform()->position();
    return {p.x, static_cast<float>(eng::Display::height()) - p.y};
  }

  void Tap(eng::Vector2 canvasPoint) {
    eng::Input::InjectPointerDown(canvasPoint);
    Frame();
    eng::Input::InjectPointerUp(canvasPoint);
    Frame();
  }
  void Tap(GameController* board, Vector2Int cell) { Tap(CanvasOf(board, cell)); }
  // Picks the brick at `from` and sends it to `to`.
  void Move(GameController* board, Vector2Int from, Vector2Int to) {
    Tap(board, from);
    Tap(board, to);
  }

  static std::string Rows(const GameController* board) { return BoardToRows(board->Numbers()); }
  static std::vector<int> NextNumbers(const GameController* board) {
    std::vector<int> out;
    for (const auto& b : board->nextBricks) out.push_back(b ? b->Number() : 0);
    return out;
  }

  ScriptedRandom rng;
};
