#pragma once
// What every board mode owes the shared screens, run by each mode's test folder:
//
//   INSTANTIATE_TYPED_TEST_SUITE_P(Merge, BoardContract, MergeContractMode);
//
// The mode type is the mode's own fixture (derived from GameFixture) and supplies:
//   BaseGameController* StartSaved(const std::vector<std::string>& rows)  a resumed game of these
//       rows (top row first, '.' empty), started in the mode's scene;
//   BaseGameController* Resume()  the same board started again from the store;
//   std::vector<std::string> AlmostLostRows()  rows where LosingMove() ends the game;
//   void LosingMove();
//   void PlayAMove();        any move that changes the board and leaves the game running
//   void Rest();             steps until the board takes input again
//   std::string GameId();    the record's id
//   void ExpectContinueOffer();  what the mode's game over offers the player
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "core/user_progress.h"
#include "engine/json_record.h"
#include "engine/prefs.h"
#include "support/board_text.h"

namespace board_contract {

// The numbers of the bricks on screen, rows top first.
inline std::string ScreenRows(const BaseGameController* board) {
  Grid<int> g(board->field.width, board->field.height, 0);
  for (int x = 0; x < g.width; ++x)
    for (int y = 0; y < g.height; ++y)
      if (const NumberedBrick* b = board->field[{x, y}].get()) g[{x, y}] = b->Number();
  return BoardToRows(g);
}

// The record as the store holds it (a cold read).
inline GameState Stored(const std::string& id) {
  GameState state;
  EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(id, ""), state)) << id;
  return state;
}

inline NumberedBrick* AnyBrick(const BaseGameController* board) {
  for (const auto& b : board->field.cells)
    if (b) return b.get();
  return nullptr;
}

}  // namespace board_contract

template <class Mode>
class BoardContract : public Mode {};

TYPED_TEST_SUITE_P(BoardContract);

TYPED_TEST_P(BoardContract, TheScreensReachItAsTheCurrentBoardAndItsHooksLeaveItPlayable) {
  BaseGameController* board = this->StartSaved({". 2 . . .", ". . . . .", ". . 1 . .", ". . . . .", ". . . . ."});
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(BaseGameController::Current(), board);
  EXPECT_EQ(UserProgress::Current().CurrentGameId(), this->GameId());
  ASSERT_NE(board->BoardState(), nullptr);
  EXPECT_FALSE(board->IsLevelComplete());

  // every hook the shared screens call, as a popup or the tap-to-play screen comes and goes
  board->SetTapToPlay(true);
  board->SetPopupCovered(true);
  board->SetPopupCovered(false);
  board->SetTapToPlay(false);
  board->OnLevelCompletePopupHidden();
  board->SetUsingBooster(true);
  board->CheckNoUsingBooster();
  this->Rest();
  const std::vector<int> before = board->BoardState()->field;
  this->PlayAMove();
  this->Rest();
  EXPECT_NE(board_contract::Stored(this->GameId()).field, before) << "a move after the hooks is played and saved";
}

TYPED_TEST_P(BoardContract, ASavedGameResumesAsItWasLeft) {
  BaseGameController* board = this->StartSaved({". 2 . . .", ". . . . .", ". . 1 . .", ". . . . .", ". . . . ."});
  ASSERT_NE(board, nullptr);
  this->PlayAMove();
  this->Rest();
  const std::string rows = board_contract::ScreenRows(board);
  const GameState stored = board_contract::Stored(this->GameId());
  EXPECT_EQ(stored.field, board->BoardState()->field);
  EXPECT_FALSE(stored.isGameOver);

  eng::Object::Destroy(board->gameObject());
  this->Frame();
  UserProgress::ResetCurrent();  // read back from the store
  BaseGameController* resumed = this->Resume();
  ASSERT_NE(resumed, nullptr);
  EXPECT_EQ(board_contract::ScreenRows(resumed), rows);
}

TYPED_TEST_P(BoardContract, ABoosterIsChargedWithTheBoardItChangedAndOnlyWhenItActs) {
  BaseGameController* board = this->StartSaved({". 2 . . .", ". . . . .", ". . 1 . .", ". . . . .", ". . . . ."});
  ASSERT_NE(board, nullptr);
  this->Rest();
  UserProgress& progress = UserProgress::Current();
  progress.SetBooster_1(2);
  progress.SetBooster_2(3);
  const std::vector<int> before = board->BoardState()->field;

  // the explosion on a brick: the stock and the cleared board are both in the store at once
  board->isBoosterSelected = true;
  board->boosterType = BoosterType::Explosion;
  board->OnHighlightedTargetClick(board_contract::AnyBrick(board));
  EXPECT_EQ(progress.Booster_1(), 1);
  EXPECT_NE(eng::PlayerPrefs::GetString("UserProgress").find("\"booster_1\":1"), std::string::npos);
  EXPECT_NE(board_contract::Stored(this->GameId()).field, before);
  this->Rest();

  // a target of the wrong kind charges nothing
  board->isBoosterSelected = true;
  board->boosterType = BoosterType::ClearBrick;
  board->OnHighlightedTargetClick(static_cast<Brick*>(nullptr));
  EXPECT_EQ(progress.Booster_2(), 3);
  EXPECT_EQ(progress.Booster_1(), 1);
  EXPECT_FALSE(board->isBoosterSelected);
}

TYPED_TEST_P(BoardContract, GameOverIsSavedRaisedAndOffersToPlayOn) {
  BaseGameController* board = this->StartSaved(this->AlmostLostRows());
  ASSERT_NE(board, nullptr);
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  this->Rest();
  this->LosingMove();
  this->Rest();
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(board_contract::Stored(this->GameId()).isGameOver);
  this->ExpectContinueOffer();
}

TYPED_TEST_P(BoardContract, TheLastChanceAfterAGameOverLetsTheGameGoOn) {
  BaseGameController* board = this->StartSaved(this->AlmostLostRows());
  ASSERT_NE(board, nullptr);
  this->Rest();
  this->LosingMove();
  this->Rest();
  ASSERT_TRUE(board_contract::Stored(this->GameId()).isGameOver);

  board->LastChance(::LastChance{});  // the numbers up to 4 go
  this->Rest();
  const GameState stored = board_contract::Stored(this->GameId());
  EXPECT_FALSE(stored.isGameOver);
  for (int n : stored.field) EXPECT_TRUE(n == 0 || n > 4) << n;
  const std::vector<int> before = stored.field;
  this->PlayAMove();
  this->Rest();
  EXPECT_NE(board_contract::Stored(this->GameId()).field, before);
}

REGISTER_TYPED_TEST_SUITE_P(BoardContract, TheScreensReachItAsTheCurrentBoardAndItsHooksLeaveItPlayable,
                            ASavedGameResumesAsItWasLeft, ABoosterIsChargedWithTheBoardItChangedAndOnlyWhenItActs,
                            GameOverIsSavedRaisedAndOffersToPlayOn, TheLastChanceAfterAGameOverLetsTheGameGoOn);
