// The countdown board runs the board contract.
#include "countdown_fixture.h"
#include "support/board_contract.h"

namespace {

class CountdownContractMode : public CountdownTest {
 protected:
  BaseGameController* StartSaved(const std::vector<std::string>& rows) { return MakeBoard(0, Saved(rows, 3)); }
  BaseGameController* Resume() { return MakeBoard(0); }
  // The centre column stands five dice high; the falling 3 lands on its top, in the row that
  // ends the game.
  std::vector<std::string> AlmostLostRows() { return {". . 1 . .", ". . 2 . .", ". . 1 . .", ". . 2 . .", ". . 1 . ."}; }
  void LosingMove() { board->OnTapMove(2); }
  void PlayAMove() { board->OnTapMove(0); }
  void Rest() { CountdownTest::Rest(); }
  std::string GameId() { return id; }
  void ExpectContinueOffer() {
    EXPECT_EQ(screens.popups, std::vector<std::string>{"game_continue"});
    EXPECT_TRUE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
    EXPECT_FALSE(board->TakesTaps());
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(CountDown, BoardContract, CountdownContractMode);
