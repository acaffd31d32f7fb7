// The shared boosters on the path-merge board: undo, a clear that empties the board, and
// boosters held back while bricks are on their way.
#include "path_merge_fixture.h"

namespace {

class PathMergeBoosters : public PathMergeTest {
 protected:
  void SetUp() override {
    PathMergeTest::SetUp();
    UserProgress::Current().SetBooster_2(3);
  }
  void UseBooster(GameController* board, BoosterType type, Vector2Int target) {
    board->HighlightBoosterTarget(type, true);
    Tap(board, target);
  }
};

TEST_F(PathMergeBoosters, UndoPutsBackTheBoardAndTheAnnouncedBricksFromBeforeTheMove) {
  GameController* board = MakeBoard(false, Saved({". . . .", ". . . .", "2 . . .", "8 4 . ."}, {1, 2, 4}, 7), {4, 4});
  rng = ScriptedRandom({3, 3, 3, 5, 5, 5});
  Move(board, {1, 0}, {3, 3});
  Settle(board);
  ASSERT_NE(Rows(board), ". . . .\n. . . .\n2 . . .\n8 4 . .\n");
  ASSERT_EQ(NextNumbers(board), (std::vector<int>{8, 8, 8}));

  UseBooster(board, BoosterType::Undo, {0, 0});
  Frame(2);
  EXPECT_EQ(Rows(board), ". . . .\n. . . .\n2 . . .\n8 4 . .\n");
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(board->gameState->Score(), 7);
  EXPECT_TRUE(board->gameState->fieldSaves.empty());
  EXPECT_FALSE(board->isBoosterSelected);
  // the rebuilt board plays on
  Move(board, {1, 0}, {1, 1});
  EXPECT_EQ(board->Numbers()[Vector2Int(1, 1)], 4);
}

// A tap the brick cannot reach changes nothing and books no undo step: the undo after it takes
// back the last move that happened, not a copy of the board as it stands.
TEST_F(PathMergeBoosters, AnUndoAfterARefusedTapTakesBackTheLastRealMove) {
  const char* before = ". . . 2\n. . . .\n4 . . .\n8 1 . .\n";
  GameController* board = MakeBoard(false, Saved({". . . 2", ". . . .", "4 . . .", "8 1 . ."}, {1, 2, 4}, 7), {4, 4});
  rng = ScriptedRandom({3, 3, 3, 5, 5, 5});
  Move(board, {3, 3}, {2, 2});
  Settle(board);
  ASSERT_NE(Rows(board), before);
  ASSERT_EQ(board->gameState->fieldSaves.size(), 1u);
  const std::string afterMove = Rows(board);

  // the 8 in the corner is boxed in by the 4 and the 1
  Vector2Int empty{-1, -1};
  for (int x = 3; x >= 0 && empty.x < 0; --x)
    for (int y = 3; y >= 0; --y)
      if (board->Numbers()[Vector2Int(x, y)] == 0) {
        empty = {x, y};
        break;
      }
  ASSERT_GE(empty.x, 0);
  Move(board, {0, 0}, empty);
  Settle(board);
  EXPECT_EQ(Rows(board), afterMove);
  EXPECT_EQ(board->gameState->fieldSaves.size(), 1u);

  UseBooster(board, BoosterType::Undo, {0, 0});
  Frame(2);
  EXPECT_EQ(Rows(board), before);
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 2, 4}));
}

TEST_F(PathMergeBoosters, ABoosterThatEmptiesTheBoardBringsTheAnnouncedBricksAtOnce) {
  GameController* board = MakeBoard(false, Saved({". . .", ". . .", ". 2 ."}, {1, 2, 4}), {3, 3});
  int completed = 0;
  board->BoosterCompleted.Subscribe([&completed] { ++completed; });
  rng = ScriptedRandom({3, 3, 3, 0, 0, 0});
  UseBooster(board, BoosterType::ClearBrick, {1, 0});
  Seconds(0.4f);
  Settle(board);
  EXPECT_EQ(Rows(board), "4 . .\n2 . .\n1 . .\n");
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{8, 8, 8}));
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 2);
  EXPECT_EQ(board->gameState->field, board->Numbers().cells);
}

TEST_F(PathMergeBoosters, BoostersWaitUntilTheBricksOnTheirWayHaveSettled) {
  GameController* board = MakeBoard(false, Saved({". . . .", ". . . .", ". . . .", "2 4 . ."}, {1, 1, 1}), {4, 4});
  rng = ScriptedRandom({0, 0, 0, 15, 14, 13});
  Move(board, {0, 0}, {0, 3});
  ASSERT_TRUE(board->isAnimating);
  UseBooster(board, BoosterType::ClearBrick, {1, 0});
  Frame();
  EXPECT_EQ(board->Numbers()[Vector2Int(1, 0)], 4) << "a booster acted while a brick was travelling";
  EXPECT_EQ(UserProgress::Current().Booster_2(), 3);
  Settle(board);
  // the booster still waits for its target, and takes it now
  ASSERT_TRUE(board->isBoosterSelected);
  Tap(board, {1, 0});
  Seconds(0.4f);
  EXPECT_EQ(board->Numbers()[Vector2Int(1, 0)], 0);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 2);
}

TEST_F(PathMergeBoosters, ALastChanceOpensAFinishedBoardAgain) {
  auto state = Saved({"1 2 1", "2 1 2", "1 2 1"}, {1, 2, 4});
  state->fieldSaves.push_back(GameSave{0, {}, {}});
  GameController* board = MakeBoard(false, state, {3, 3});
  ASSERT_TRUE(state->IsGameOver());
  ASSERT_TRUE(board->isAnimating);
  LastChance explosion;
  explosion.LastChanceType = LastChanceType::Explosion;
  rng = ScriptedRandom({3, 3, 3, 0, 0, 0});
  board->LastChance(explosion);
  Seconds(1.2f);
  Settle(board);
  // the clear took every brick: the announced ones come at once
  EXPECT_EQ(Rows(board), "4 . .\n2 . .\n1 . .\n");
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{8, 8, 8}));
  EXPECT_FALSE(state->IsGameOver());
  EXPECT_FALSE(board->isAnimating);
  EXPECT_TRUE(state->fieldSaves.empty());
  EXPECT_NE(eng::PlayerPrefs::GetString(kSquareId).find("\"isGameOver\":false"), std::string::npos);
}

}  // namespace
