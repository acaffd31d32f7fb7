#pragma once
// Builds the scene "5_Boards", opened from the home screen: the carousel of every board
// (GameSelector) with one page per board of Presets/Boards, its booster buttons, booster panel,
// price and buy button, and the game-over panel that offers a restart. A board with play types
// also shows "Play this board": the choice is saved, and the home screen's play buttons start
// that board's presets from then on. The back button goes home.
//
// Object names tests and scripts rely on: "Btn_Boards_Home", "Btn_Boards_Next",
// "Btn_Boards_Previous", "Btn_Boards_Choose", "Btn_Boards_Restart", "Btn_Boards_Buy".
#include "board/game_selector.h"
#include "engine/text.h"

// Shows "Play this board" on pages of boards with play types and saves the choice, and the
// page's score and best score as the board plays.
class BoardChoice : public eng::Component {
 public:
  eng::Ref<GameSelector> selector;
  eng::Ref<eng::GameObject> chooseButton;
  eng::Ref<eng::Text> boardName;
  eng::Ref<eng::Text> score;

  // The board of the page shown, when it has play types: saved, then home.
  void Choose();
  void Refresh();
  // "Score 12   Best score 40" of the board shown; empty while it is locked.
  static std::string ScoreLine(const GameSelector* s);

  void Start() override;
  void Update() override;

 private:
  std::string shownScore_;
};

void BuildBoardsScene();
