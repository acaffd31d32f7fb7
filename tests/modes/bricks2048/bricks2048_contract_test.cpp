// The falling powers-of-two board runs the board contract.
#include "bricks2048_fixture.h"
#include "support/board_contract.h"

namespace {

class Bricks2048ContractMode : public Bricks2048Test {
 protected:
  // Saved without a falling number, as in the middle of a landing: the bricks in the air drop,
  // then the preview's number comes in.
  BaseGameController* StartSaved(const std::vector<std::string>& rows) {
    board = MakeBoard(rows, 0, 16);
    return board;
  }
  BaseGameController* Resume() {
    board = MakeBoard(nullptr, {5, 5});
    return board;
  }
  // The middle column stands one brick short of the top; nothing equal touches its top.
  std::vector<std::string> AlmostLostRows() {
    return {". . . . .", ". . 2 . .", ". . 8 . .", ". . 16 . .", "2 4 32 8 16"};
  }
  void LosingMove() { board->OnDown(); }
  void PlayAMove() { board->OnDown(); }
  void Rest() { Settle(board); }
  std::string GameId() { return kId; }
  // The carousel's game-over panel answers the event; the board takes no input until a last
  // chance or a new game.
  void ExpectContinueOffer() {
    EXPECT_TRUE(board->IsAnimating());
    const std::string rows = Rows(board);
    board->OnDown();
    board->OnLeft();
    Settle(board);
    EXPECT_EQ(Rows(board), rows);
  }

  Board* board = nullptr;
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Bricks2048, BoardContract, Bricks2048ContractMode);
