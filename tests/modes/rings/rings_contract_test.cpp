// The rings board runs the board contract, in the play scene its launcher makes it in. The
// contract's rows are a 5 x 5 picture: the rings board is its middle 3 x 3, each number a cell
// whose big ring has colour number - 1.
#include "rings_fixture.h"
#include "support/board_contract.h"

namespace {

class RingsContractMode : public RingsTest {
 protected:
  static std::vector<std::string> Middle(const std::vector<std::string>& rows) {
    std::vector<std::string> out;
    for (std::size_t r = 1; r + 1 < rows.size(); ++r) {
      std::istringstream in(rows[r]);
      std::vector<std::string> t;
      for (std::string s; in >> s;) t.push_back(s);
      std::string row;
      for (std::size_t x = 1; x + 1 < t.size(); ++x) {
        std::string cell = t[x];
        if (cell.size() == 1 && cell != ".") cell = std::string(1, static_cast<char>(cell[0] - 1)) + "..";
        row += (row.empty() ? "" : " ") + cell;
      }
      out.push_back(row);
    }
    return out;
  }

  BaseGameController* StartSaved(const std::vector<std::string>& rows) {
    SaveGame("Rings_Classic", Middle(rows), piece_);
    return MakeBoard(0);
  }
  BaseGameController* Resume() {
    Reload();
    return MakeBoard(0);
  }
  // Full but for the small slot of the bottom-right cell; no colour runs through a line and the
  // piece there makes no cell of one colour, so the next piece fits nowhere.
  std::vector<std::string> AlmostLostRows() {
    piece_ = "..5";
    return {". . . . .", ". 267 467 503 .", ". 153 720 423 .", ". 236 132 46. .", ". . . . ."};
  }
  void LosingMove() { ASSERT_TRUE(board->Drop({2, 0})); }
  // The piece onto the first cell it fits.
  void PlayAMove() {
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y)
        if (RingsRules::CanMerge(board->Board()[{x, y}], board->NextPiece())) {
          Drag({x, y});
          return;
        }
    FAIL() << "the piece fits nowhere";
  }
  std::string piece_ = "..7";
  std::string GameId() { return "Rings_Classic"; }
  void ExpectContinueOffer() {
    EXPECT_EQ(screens.popups, (std::vector<std::string>{"game_continue"}));
    EXPECT_TRUE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
  }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Rings, BoardContract, RingsContractMode);
