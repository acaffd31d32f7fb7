// The path-merge board runs the board contract.
#include "path_merge_fixture.h"
#include "support/board_contract.h"

namespace {

class PathMergeContractMode : public PathMergeTest {
 protected:
  BaseGameController* StartSaved(const std::vector<std::string>& rows) {
    saved = std::make_shared<GameState>();
    saved->field = BoardFromRows(rows).cells;
    saved->nextBricks = {1, 1, 1};
    board = MakeBoard(false, saved, {5, 5});
    return board;
  }
  BaseGameController* Resume() {
    board = MakeBoard(false, nullptr, {5, 5});
    return board;
  }
  // No four equal neighbours anywhere; the last two cells fill with the three bricks a
  // move that merges nothing brings.
  std::vector<std::string> AlmostLostRows() {
    return {"2 4 2 4 2", "8 16 8 16 8", "2 4 2 4 2", "8 16 8 16 8", "2 4 2 . ."};
  }
  void LosingMove() { Move(board, {2, 0}, {3, 0}); }
  // The first brick to the first empty cell.
  void PlayAMove() {
    Vector2Int from{-1, -1}, to{-1, -1};
    for (int x = 0; x < board->field.width; ++x)
      for (int y = 0; y < board->field.height; ++y) {
        const bool filled = board->field[{x, y}] != nullptr;
        if (filled && from.x < 0) from = {x, y};
        if (!filled && to.x < 0) to = {x, y};
      }
    ASSERT_GE(from.x, 0);
    ASSERT_GE(to.x, 0);
    Move(board, from, to);
  }
  void Rest() { Settle(board); }
  std::string GameId() { return kSquareId; }
  // The carousel's game-over panel answers the event (its own test); the board stays closed
  // to taps until a last chance or a restart.
  void ExpectContinueOffer() { EXPECT_TRUE(board->isAnimating); }

  std::shared_ptr<GameState> saved;
  GameController* board = nullptr;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(PathMerge, BoardContract, PathMergeContractMode);
