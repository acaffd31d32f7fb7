// The merge board runs the board contract, in the play scene its launcher makes it in.
#include "merge_board_fixture.h"
#include "support/board_contract.h"

namespace {

class MergeContractMode : public MergeBoardTest {
 protected:
  BaseGameController* StartSaved(const std::vector<std::string>& rows) {
    SaveBoard("Merged_Classic", rows, {3});
    return MakeBoard(0);
  }
  BaseGameController* Resume() {
    Reload();
    return MakeBoard(0);
  }
  // No three equal neighbours anywhere; the piece fills the last cell without a merge.
  std::vector<std::string> AlmostLostRows() {
    return {"1 2 1 2 1", "3 4 3 4 3", "1 2 1 2 1", "3 4 3 4 3", "1 2 1 2 ."};
  }
  void LosingMove() { Drag({4, 0}, static_cast<int>(PieceOnScreen().size())); }
  // The piece onto the first empty cell with room for it.
  void PlayAMove() {
    const int size = static_cast<int>(PieceOnScreen().size());
    ASSERT_GT(size, 0);
    for (int y = 0; y < board->field.height; ++y)
      for (int x = 0; x + size - 1 < board->field.width; ++x)
        if (board->IsCanPlaceBricks(x, y, size)) {
          Drag({x, y}, size);
          return;
        }
    FAIL() << "no room for the piece";
  }
  void Rest() {
    Settle();
    Seconds(0.5f);
  }
  std::string GameId() { return "Merged_Classic"; }
  void ExpectContinueOffer() {
    EXPECT_EQ(screens.popups, (std::vector<std::string>{"game_continue"}));
    EXPECT_TRUE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Merge, BoardContract, MergeContractMode);
