// The tap-to-merge board runs the board contract, in the play scene its launcher makes it in.
#include "get11_fixture.h"
#include "support/board_contract.h"

namespace {

class Get11ContractMode : public Get11Test {
 protected:
  // Stage 10 plays with star number 15, so the contract's numbers are all regular bricks.
  BaseGameController* StartSaved(const std::vector<std::string>& rows) {
    UserProgress::Current().SetStage_Level(10);
    SaveBoard(kClassic, rows);
    return MakeBoard(0);
  }
  BaseGameController* Resume() {
    Reload();
    return MakeBoard(0);
  }
  // One pair, the two 8s of the right column; merged, the 1 that falls in touches nothing equal.
  // The last chance takes that 1, and the 5 drawn for its cell sits next to a 5.
  std::vector<std::string> AlmostLostRows() {
    draws.Push({1, 5});
    return {"9 5 6 5 8", "5 10 7 11 8", "9 7 11 6 11", "5 10 6 7 5", "11 7 12 8 6"};
  }
  void LosingMove() { TapCell({4, 3}); }
  // A brick with an equal neighbour, else any brick (the refill still fills the holes). The
  // board's own tap: after a last chance called straight on the board the launcher's blocker,
  // which the continue would have lifted, still covers it.
  void PlayAMove() {
    const Grid<int> numbers = board->Numbers();
    Vector2Int any{-1, -1};
    for (int x = 0; x < numbers.width; ++x)
      for (int y = 0; y < numbers.height; ++y) {
        if (numbers[{x, y}] == 0) continue;
        if (any.x < 0) any = {x, y};
        if (Get11Rules::Group(numbers, {x, y}).size() > 1) {
          ASSERT_TRUE(board->Tap({x, y}));
          return;
        }
      }
    ASSERT_GE(any.x, 0) << "no brick on the board";
    ASSERT_TRUE(board->Tap(any));
  }
  std::string GameId() { return kClassic; }
  void ExpectContinueOffer() {
    EXPECT_EQ(screens.popups, (std::vector<std::string>{"game_continue"}));
    EXPECT_TRUE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
    // the board takes no tap until it is continued
    const std::string before = Rows();
    TapCell({0, 0});
    Rest();
    EXPECT_EQ(Rows(), before);
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Get11, BoardContract, Get11ContractMode);
