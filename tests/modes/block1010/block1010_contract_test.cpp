// The 1010 board runs the board contract.
#include "block1010_fixture.h"
#include "support/board_contract.h"

namespace {

class Block1010ContractMode : public Block1010Test {
 protected:
  BaseGameController* StartSaved(const std::vector<std::string>& rows) { return MakeBoard(Saved(rows)); }
  BaseGameController* Resume() { return MakeBoard(nullptr); }
  // Stones on the diagonal keep every line from clearing, and no two equal numbers touch; the
  // single brick fills the last cell and the three singles dealt after it fit nowhere.
  std::vector<std::string> AlmostLostRows() {
    for (int i = 0; i < 3; ++i) Deal(0);
    return {"0 2 0 2 S", "2 0 2 S 0", "0 2 S 2 0", "2 S 2 0 2", "S 3 0 3 ."};
  }
  void LosingMove() {
    board->figures = {0, -1, -1};
    RemoveFigure::Execute(Slot(1));
    RemoveFigure::Execute(Slot(2));
    ASSERT_TRUE(DropAt(0, {4, 0}));
  }
  // The first waiting figure onto the first cell where it fits.
  void PlayAMove() {
    for (int i = 0; i < 3; ++i) {
      if (Slot(i)->bricks.empty()) continue;
      for (int x = 0; x < board->field.width; ++x)
        for (int y = 0; y < board->field.height; ++y)
          if (board->IsCanPlaceFigure(x, y, Slot(i))) {
            ASSERT_TRUE(DropAt(i, {x, y}));
            return;
          }
    }
    FAIL() << "no figure fits";
  }
  void Rest() { Settle(); }
  std::string GameId() { return kClassic; }
  // The continue popup opens, and the board takes no drop until a continue or a last chance.
  void ExpectContinueOffer() {
    ASSERT_FALSE(screens.popups.empty());
    EXPECT_EQ(screens.popups.back(), "game_continue");
    EXPECT_FALSE(board->TakesDrops());
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Block1010, BoardContract, Block1010ContractMode);
