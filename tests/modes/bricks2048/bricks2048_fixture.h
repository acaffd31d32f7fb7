#pragma once
// A headless play area for the falling powers-of-two board: the shared game fixture with a
// board area like the play scene's and scripted draws. A board is made from its registered
// template, named after its game id, and given its saved record before it starts. The normal
// fall is held (speed 0) unless a test sets it, so a brick moves only when the test says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/game_state_2048_bricks.h"
#include "core/user_progress.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/prefab_registry.h"
#include "modes/bricks2048/bricks2048_prefabs.h"
#include "modes/bricks2048/game_controller_2048_bricks.h"
#include "support/board_text.h"
#include "support/game_fixture.h"
#include "support/scripted_random.h"

class Bricks2048Test : public GameFixture {
 protected:
  using Board = GameController_2048Bricks;
  static inline const std::string kId = "Bricks2048";

  void SetUp() override {
    GameFixture::SetUp();
    RegisterBricks2048Prefabs();
    OpenBoardArea();
  }

  // A saved game of `rows` (top row first, '.' empty) with the falling and the next number.
  static std::shared_ptr<GameState2048Bricks> Saved(const std::vector<std::string>& rows, int current, int next,
                                                    int score = 0) {
    auto state = std::make_shared<GameState2048Bricks>();
    state->field = BoardFromRows(rows).cells;
    state->currentBrick = current;
    state->nextBrick = next;
    state->score = state->topScore = score;
    return state;
  }

  // The board of the template, named after its game id, with the record (when given) cached
  // under that id before it starts; started.
  Board* MakeBoard(std::shared_ptr<GameState2048Bricks> state, Vector2Int count = {5, 7}) {
    if (state) UserProgress::Current().SetGameState<GameState2048Bricks>(kId, state);
    eng::GameObject* go = eng::PrefabRegistry::Instantiate(Bricks2048Prefabs::kPath, area->transform());
    go->name = kId;
    auto* board = go->GetComponent<Board>();
    board->bricksCount = count;
    board->random = &rng;
    board->speed = 0.f;
    Frame();  // Start: the grid, the record, the game
    return board;
  }
  // A resumed game of these rows, on a board of their size.
  Board* MakeBoard(const std::vector<std::string>& rows, int current, int next, int score = 0) {
    return MakeBoard(Saved(rows, current, next, score), BoardFromRows(rows).Size());
  }

  // Steps until the board takes input again (at most ten seconds).
  void Settle(Board* board) {
    Frame();
    for (int i = 0; i < 600 && (board->IsAnimating() || board->isFalling); ++i) Frame();
    Frame(2);
  }

  // Sends the falling brick to `column` and drops it.
  void Drop(Board* board, int column) {
    board->OnTapMove(column);
    board->OnDown();
    Settle(board);
  }

  static std::string Rows(const Board* board) { return BoardToRows(board->Numbers()); }
  static std::string Text(std::initializer_list<std::string> rows) {
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
  }
  static int Falling(const Board* board) { return board->currentBrick ? board->currentBrick->Number() : 0; }
  static int Preview(const Board* board) { return board->nextBrick ? board->nextBrick->Number() : 0; }
  // The record as the store holds it (a cold read).
  static GameState2048Bricks Stored() {
    GameState2048Bricks state;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(kId, ""), state));
    return state;
  }

  // Canvas pixels (top-left origin) of the middle of a column strip.
  static eng::Vector2 CanvasOfColumn(const Board* board, int column) {
    const eng::GameObject* strip = board->Columns()[static_cast<std::size_t>(column)].get();
    const eng::Vector3 p = strip->transform()->position();
    return {p.x, static_cast<float>(eng::Display::height()) - p.y};
  }

  ScriptedRandom rng;
};
