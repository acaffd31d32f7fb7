// The make-ten board runs the board contract.
#include "make10_fixture.h"
#include "support/board_contract.h"

namespace {

class Make10ContractMode : public Make10Test {
 protected:
  BaseGameController* StartSaved(const std::vector<std::string>& rows) {
    auto state = std::make_shared<GameStateMake10>();
    state->field = BoardFromRows(rows).cells;
    state->figures = {0, 0, 0};
    state->figureStates = {{{1}}, {{1}}, {{1}}};
    state->figureRotations = {0, 0, 0};
    board = MakeBoard(state);
    return board;
  }
  BaseGameController* Resume() {
    board = MakeBoard(nullptr);
    return board;
  }
  // Full but for one cell; the three single bricks dealt after the last drop fit nowhere.
  std::vector<std::string> AlmostLostRows() {
    for (int i = 0; i < 3; ++i) {
      rng.Push(0);
      rng.Push(0);
      rng.Push(1);
    }
    return {"1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 ."};
  }
  void LosingMove() {
    board->figures = {0, -1, -1};
    RemoveFigure::Execute(Slot(board, 1));
    RemoveFigure::Execute(Slot(board, 2));
    ASSERT_TRUE(DropAt(board, 0, {4, 0}));
  }
  // The first waiting figure onto the first cell where it fits.
  void PlayAMove() {
    for (int i = 0; i < 3; ++i) {
      if (Slot(board, i)->bricks.empty()) continue;
      for (int x = 0; x < board->field.width; ++x)
        for (int y = 0; y < board->field.height; ++y)
          if (board->IsCanPlaceFigure(x, y, Slot(board, i))) {
            ASSERT_TRUE(DropAt(board, i, {x, y}));
            return;
          }
    }
    FAIL() << "no figure fits";
  }
  void Rest() { Settle(board); }
  std::string GameId() { return kId; }
  // The carousel's game-over panel answers the event; the board takes no drop until a last
  // chance or a new game.
  void ExpectContinueOffer() {
    EXPECT_TRUE(board->isAnimating);
    EXPECT_FALSE(DropAt(board, 0, {0, 0}));
  }

  GameController_Make10* board = nullptr;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Make10, BoardContract, Make10ContractMode);
