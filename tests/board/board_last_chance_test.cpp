// The last chance of each kind, the board's events, and the current board the screens reach.
#include <gtest/gtest.h>

#include "board_engine_fixture.h"

namespace {

// Fills boards so that clearing the number n empties row n - 1, which lets the tests read a last
// chance's effect as a list of empty rows or columns.
class LastChanceOnBoard : public BoardEngineTest {
 protected:
  // Every cell of a board holds the number of its row + 1.
  TestBoard* Full(Vector2Int count) {
    TestBoard* board = MakeBoard(count, "Full" + std::to_string(count.x) + "x" + std::to_string(count.y));
    for (int x = 0; x < count.x; ++x)
      for (int y = 0; y < count.y; ++y) board->Spawn({x, y}, y + 1);
    return board;
  }
  // A row counts as empty when none of its columns holds a brick. Rows are gathered in rising
  // order, so the result can be compared directly with a literal list; EmptyColumns does the same
  // across.
  static std::vector<int> EmptyRows(const TestBoard* b) {
    std::vector<int> rows;
    for (int y = 0; y < b->field.height; ++y) {
      bool empty = true;
      for (int x = 0; x < b->field.width; ++x) empty = empty && !b->Has(x, y);
      if (empty) rows.push_back(y);
    }
    return rows;
  }
  static std::vector<int> EmptyColumns(const TestBoard* b) {
    std::vector<int> columns;
    for (int x = 0; x < b->field.width; ++x) {
      bool empty = true;
      for (int y = 0; y < b->field.height; ++y) empty = empty && !b->Has(x, y);
      if (empty) columns.push_back(x);
    }
    return columns;
  }
};

TEST_F(LastChanceOnBoard, CentredLinesClearTheMiddleRowsOrColumnsAndWhatExistsOfTooMany) {
  // The first cleared line is (size - lines) / 2, rounded down: 2 of 8 rows start at 3, and 3 of 8
  // start at 2, leaving two rows before the block and three after it. A count above the size
  // clears the whole board.
  struct Case {
    LastChanceType type;
    int lines;
    std::vector<int> cleared;
  } cases[] = {
      {LastChanceType::LinesHorizontal, 2, {3, 4}},
      {LastChanceType::LinesHorizontal, 3, {2, 3, 4}},
      {LastChanceType::LinesHorizontal, 1, {3}},
      {LastChanceType::LinesHorizontal, 12, {0, 1, 2, 3, 4, 5, 6, 7}},
      {LastChanceType::LinesVertical, 2, {2, 3}},
      {LastChanceType::LinesVertical, 9, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TestBoard* board = Full({6, 8});
    LastChance lc;
    lc.LastChanceType = c.type;
    lc.LinesCount = c.lines;
    board->LastChance(lc);
    EXPECT_EQ(c.type == LastChanceType::LinesHorizontal ? EmptyRows(board) : EmptyColumns(board), c.cleared);
    // The bricks leave the field within the call, but completion is reported only after their
    // animation, so the counter is still 0 here.
    EXPECT_EQ(board->lastChances, 0);
    Seconds(0.3f);
    EXPECT_EQ(board->lastChances, 1);
    // Each case removes its board and lets a frame pass, so the next one starts without the
    // previous board.
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

TEST_F(LastChanceOnBoard, NumbersUpToTheMaximumAndCrossLines) {
  TestBoard* board = Full({5, 5});
  LastChance numbers;  // Numbers up to 4 by default
  board->LastChance(numbers);
  // Rows 0 to 3 hold the numbers 1 to 4; the fives in row 4 are above the maximum and stay.
  EXPECT_EQ(EmptyRows(board), (std::vector<int>{0, 1, 2, 3}));
  Seconds(0.3f);
  EXPECT_EQ(board->lastChances, 1);

  TestBoard* cross = Full({5, 5});
  LastChance lc;
  lc.LastChanceType = LastChanceType::CrossLines;
  cross->LastChance(lc);
  int left = 0;
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) left += cross->Has(x, y);
  // The middle row and middle column cover 5 + 5 - 1 = 9 cells, the centre being shared, which
  // leaves 25 - 9 = 16.
  EXPECT_EQ(left, 16);
  EXPECT_FALSE(cross->Has(2, 0));
  EXPECT_FALSE(cross->Has(0, 2));
  Seconds(0.3f);
  EXPECT_EQ(cross->lastChances, 1);
}

TEST_F(LastChanceOnBoard, ExplosionClearsTheCentreBlockAndCompletesAfterItsEffect) {
  TestBoard* board = Full({5, 5});
  LastChance lc;
  lc.LastChanceType = LastChanceType::Explosion;
  board->LastChance(lc);
  // The explosion takes the 3 x 3 block around (2,2), so bricks remain exactly where x or y is 0
  // or 4.
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) EXPECT_EQ(board->Has(x, y), x < 1 || x > 3 || y < 1 || y > 3) << x << ", " << y;
  Seconds(0.9f);
  // Completion waits for the effect, well past the 0.3 seconds that suffice for lines: it must
  // come between 0.9 and 1.05 seconds.
  EXPECT_EQ(board->lastChances, 0);
  Seconds(0.15f);
  EXPECT_EQ(board->lastChances, 1);
}

TEST_F(LastChanceOnBoard, AnExplosionWithoutItsEffectTemplateStillClearsAndCompletes) {
  TestBoard* board = Full({3, 3});
  board->destroyVfx = "NoSuchEffect";
  int done = 0;
  eng::Debug::BeginCapture();
  board->AnimateDestroy({0, 0}, [&] { ++done; });
  eng::Debug::EndCapture();
  // The block around the corner (0,0) is cut to the cells that exist: (1,1) is inside it, and
  // (2,2) is one step too far.
  EXPECT_FALSE(board->Has(1, 1));
  EXPECT_TRUE(board->Has(2, 2));
  Seconds(1.05f);
  // The callback must run once even though there is no effect to wait for; otherwise the board
  // would never learn that the explosion ended.
  EXPECT_EQ(done, 1);
}

TEST_F(LastChanceOnBoard, AnUnknownKindStillCompletes) {
  TestBoard* board = Full({3, 3});
  LastChance lc;
  lc.LastChanceType = static_cast<LastChanceType>(9);
  eng::Debug::BeginCapture();
  board->LastChance(lc);
  eng::Debug::EndCapture();
  // No frame has run since the call, so an unknown kind completes at once instead of after an
  // animation.
  EXPECT_EQ(board->lastChances, 1);
  EXPECT_EQ(board->Numbers().size(), 9u);
}

TEST_F(LastChanceOnBoard, GameOverAndContinueReachTheirSubscribers) {
  TestBoard* board = MakeBoard();
  board->OnGameOver();  // nobody listens yet: harmless
  int over = 0, continued = 0;
  board->GameOver.Subscribe([&] { ++over; });
  board->GameContinue.Subscribe([&] { ++continued; });
  board->OnGameOver();
  board->OnGameContinue();
  // The first OnGameOver came before the subscription and is not delivered later, so the count is
  // 1 and not 2.
  EXPECT_EQ(over, 1);
  EXPECT_EQ(continued, 1);
}

TEST_F(LastChanceOnBoard, TheScreensReachTheLiveBoardAndABoardWithoutHooksDoesNothing) {
  EXPECT_EQ(BaseGameController::Current(), nullptr);
  TestBoard* board = MakeBoard();
  ASSERT_EQ(BaseGameController::Current(), board);
  BaseGameController* current = BaseGameController::Current();
  // every hook of the screens, on a mode that has none of them
  current->SetTapToPlay(true);
  current->SetPopupCovered(true);
  current->OnLevelCompletePopupHidden();
  current->SetUsingBooster(true);
  current->CheckNoUsingBooster();
  current->CheckMergingAfterUsingBooster();
  current->CheckStarBrickObjects();
  current->Click_ScreenBlocker_Tutorial();
  current->SetGoingHome(true);
  current->Pause_GoHome_Save_Temp_GetStars_Multiple();
  EXPECT_FALSE(current->SupportsContinue());
  current->ContinueGame();
  EXPECT_FALSE(current->IsLevelComplete());
  // Numbers has one entry per cell with 0 for an empty one, so the hooks left all 25 cells empty.
  EXPECT_EQ(board->Numbers(), std::vector<int>(25, 0));

  // The object is not fully gone until a frame passes, yet Current must stop returning it at once,
  // so that no screen picks up a dying board.
  eng::Object::Destroy(board->gameObject());
  EXPECT_EQ(BaseGameController::Current(), nullptr);  // on its way out already
  Frame();
  EXPECT_EQ(BaseGameController::Current(), nullptr);
  TestBoard* next = MakeBoard({5, 5}, "Next");
  EXPECT_EQ(BaseGameController::Current(), next);
}

TEST_F(LastChanceOnBoard, StarBricksCompleteWithASave) {
  TestBoard* board = MakeBoard();
  board->Spawn({0, 0}, 7);
  // Creating and filling the board may already have saved, so the test counts from here.
  const int saves = board->saves;
  ClearNumber::Execute(board->field, 7, [board] { board->OnStarBricksComplete(); });
  Seconds(0.3f);
  EXPECT_EQ(board->saves, saves + 1);
  // The saved field is all zeros because the save comes after the 7 was removed.
  EXPECT_EQ(board->gameState->GetField(), std::vector<int>(25, 0));
}

TEST_F(LastChanceOnBoard, ANewGameStateIsRegisteredUnderTheBoardNameWhichBecomesTheGameId) {
  TestBoard* board = MakeBoard({5, 5}, "Preset_Classic");
  EXPECT_EQ(UserProgress::Current().CurrentGameId(), "Preset_Classic");
  EXPECT_EQ(UserProgress::Current().GetGameState<GameState>("Preset_Classic"), board->gameState);
  board->Spawn({1, 1}, 3);
  board->SaveGame();
  // Progress held in memory is dropped first, so the second board of the same name must get its
  // brick from what SaveGame stored.
  UserProgress::ResetCurrent();
  eng::Object::Destroy(board->gameObject());
  Frame();
  TestBoard* again = MakeBoard({5, 5}, "Preset_Classic");
  EXPECT_TRUE(again->Has(1, 1));
  EXPECT_EQ(again->field[Vector2Int(1, 1)]->Number(), 3);
}

}  // namespace
