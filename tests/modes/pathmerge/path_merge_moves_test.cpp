// Moves, merges, chains, the placement of the announced bricks and the end of a game, played
// through taps on the square board.
#include <cmath>
#include <map>

#include "engine/log.h"
#include "board/no_path_warning.h"
#include "path_merge_fixture.h"

namespace {

class PathMergeMoves : public PathMergeTest {
 protected:
  // The cell whose centre is nearest to a brick's anchored position.
  static Vector2Int CellAt(const GameController* board, const NumberedBrick* brick) {
    const eng::Vector2 size = board->GetBrickSize();
    const eng::Vector2 p = brick->Rect()->anchoredPosition;
    return {static_cast<int>(std::lround(p.x / size.x - 0.5f)), static_cast<int>(std::lround(p.y / size.y - 0.5f))};
  }
  static bool Adjacent(Vector2Int a, Vector2Int b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }
  static int Saves(const GameController* board) { return static_cast<int>(board->gameState->fieldSaves.size()); }
};

TEST_F(PathMergeMoves, ABrickWalksTheFreeWayAndMergesWithItsChainAndScore) {
  GameController* board = MakeBoard(false, Saved({"8 . . . . . .",
                                                  ". . . . . . .",
                                                  ". . . . . . .",
                                                  "1 2 1 2 1 2 .",
                                                  ". . . . . . .",
                                                  ". . . 32 32 32 .",
                                                  "8 8 8 . . . ."},
                                                 {1, 2, 4}, 10));
  board->coinProbability = 0.1f;
  rng = ScriptedRandom({}, {0.5f, 0.05f});  // the first merge drops no coin, the second one does
  const Grid<int> before = board->Numbers();
  std::string storedWithCoin;
  UserProgress::Current().ProgressUpdate.Subscribe([&storedWithCoin] {
    if (UserProgress::Current().Coins() == 1 && storedWithCoin.empty())
      storedWithCoin = eng::PlayerPrefs::GetString(kSquareId);
  });
  eng::Ref<NumberedBrick> moved = board->field[{0, 6}];
  eng::Ref<NumberedBrick> far = board->field[{0, 0}], near = board->field[{2, 0}];

  Tap(board, {0, 6});
  ASSERT_EQ(board->currentBrick.get(), moved.get());
  Tap(board, {3, 0});
  // the grid holds the brick at its new cell at once
  EXPECT_EQ(board->field[Vector2Int(3, 0)].get(), moved.get());
  EXPECT_FALSE(board->field[Vector2Int(0, 6)]);
  EXPECT_EQ(Saves(board), 1);

  // It slides cell by cell through free cells only, and through the one gap in the wall.
  std::vector<Vector2Int> walked{{0, 6}};
  bool throughGap = false;
  for (int i = 0; i < 240 && moved && CellAt(board, moved.get()) != Vector2Int(3, 0); ++i) {
    Frame();
    const Vector2Int c = CellAt(board, moved.get());
    if (c != walked.back()) {
      ASSERT_TRUE(Adjacent(c, walked.back())) << walked.back() << " to " << c;
      ASSERT_EQ(before[c], 0) << "through the brick at " << c;
      walked.push_back(c);
    }
    throughGap = throughGap || c == Vector2Int(6, 3);
  }
  EXPECT_TRUE(throughGap);
  EXPECT_EQ(walked.size(), 16u);  // the shortest way: 15 steps

  // The farthest member of the group sets off first; all arrive together.
  std::map<std::string, int> startedAt;
  const eng::Vector2 farStart = far->Rect()->anchoredPosition, nearStart = near->Rect()->anchoredPosition;
  for (int f = 0; f < 60 && far && near; ++f) {
    Frame();
    if (far && !startedAt.count("far") && far->Rect()->anchoredPosition != farStart) startedAt["far"] = f;
    if (near && !startedAt.count("near") && near->Rect()->anchoredPosition != nearStart) startedAt["near"] = f;
  }
  ASSERT_TRUE(startedAt.count("far") && startedAt.count("near"));
  EXPECT_LT(startedAt["far"], startedAt["near"]);
  EXPECT_FALSE(far);
  EXPECT_FALSE(near);

  Settle(board);
  EXPECT_EQ(Rows(board), ". . . . . . .\n"
                         ". . . . . . .\n"
                         ". . . . . . .\n"
                         "1 2 1 2 1 2 .\n"
                         ". . . . . . .\n"
                         ". . . . . . .\n"
                         ". . . 128 . . .\n");
  EXPECT_EQ(board->gameState->Score(), 10 + 32 + 128);
  EXPECT_EQ(board->gameState->TopScore(), 170);
  EXPECT_EQ(UserProgress::Current().Coins(), 1);
  // the board that earned the coin was stored before the coin was
  EXPECT_NE(storedWithCoin.find("128"), std::string::npos) << storedWithCoin;
  // the coin pops out of the merged brick and goes again
  eng::GameObject* coin = eng::GameObject::Find("CoinVFX");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->transform()->parent(), board->fieldTransform->parent());
  // a move that merges brings no bricks and keeps the announced ones
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 2, 4}));
  EXPECT_TRUE(rng.Ranges().empty());
  EXPECT_EQ(rng.Left(), 0u);
  EXPECT_FALSE(board->isAnimating);
  EXPECT_FALSE(board->gameState->IsGameOver());
  // saved as it stands
  EXPECT_EQ(board->gameState->field, board->Numbers().cells);
  const std::string stored = eng::PlayerPrefs::GetString(kSquareId);
  EXPECT_NE(stored.find("\"score\":170"), std::string::npos) << stored;
  Seconds(1.6f);
  EXPECT_EQ(eng::GameObject::Find("CoinVFX"), nullptr);
}

TEST_F(PathMergeMoves, SixEqualBricksStillGiveOneBrickOfFourTimesTheNumber) {
  GameController* board = MakeBoard(false, Saved({". . . .",
                                                  "8 8 8 .",
                                                  "8 8 . .",
                                                  ". . . 8"},
                                                 {1, 1, 1}),
                                    {4, 4});
  rng = ScriptedRandom({}, {0.9f});
  Move(board, {3, 0}, {2, 1});
  Settle(board);
  EXPECT_EQ(Rows(board), ". . . .\n"
                         ". . . .\n"
                         ". . 32 .\n"
                         ". . . .\n");
  EXPECT_EQ(board->gameState->Score(), 32);
}

TEST_F(PathMergeMoves, NoWayToTheCellLeavesTheBoardAsItWasAndPlaysTheWarning) {
  GameController* board = MakeBoard(false, Saved({". . . .",
                                                  ". . . .",
                                                  "2 . . .",
                                                  "8 4 . ."},
                                                 {1, 2, 4}),
                                    {4, 4});
  auto* warning = board->GetComponentInChildren<NoPathWarning>();
  ASSERT_NE(warning, nullptr);
  auto* animator = warning->GetComponent<TriggerAnimator>();
  int raised = 0;
  board->NoPath.Subscribe([&raised] { ++raised; });
  const std::string stored = eng::PlayerPrefs::GetString(kSquareId);
  eng::Ref<NumberedBrick> boxed = board->field[{0, 0}];

  Tap(board, {0, 0});
  Frame(3);
  EXPECT_EQ(boxed->animator->CurrentClip(), "Blink");
  Tap(board, {3, 3});
  Frame(3);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(animator->CurrentClip(), "Play");
  EXPECT_EQ(boxed->animator->CurrentClip(), "Default");
  EXPECT_EQ(board->currentBrick.get(), nullptr);
  EXPECT_FALSE(board->isAnimating);
  Seconds(2.f);
  EXPECT_EQ(Rows(board), ". . . .\n"
                         ". . . .\n"
                         "2 . . .\n"
                         "8 4 . .\n");
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 2, 4}));
  // nothing to take back and nothing stored
  EXPECT_EQ(Saves(board), 0);
  EXPECT_EQ(eng::PlayerPrefs::GetString(kSquareId), stored);
  EXPECT_TRUE(rng.Ranges().empty());
  // the board takes the next move
  Move(board, {1, 0}, {1, 1});
  EXPECT_EQ(board->field[Vector2Int(1, 1)].get() != nullptr, true);
}

TEST_F(PathMergeMoves, PickingBricks) {
  GameController* board = MakeBoard(false, Saved({". . .", ". . .", "2 4 ."}, {1, 1, 1}), {3, 3});
  NumberedBrick* two = board->field[{0, 0}].get();
  NumberedBrick* four = board->field[{1, 0}].get();
  Tap(board, {0, 0});
  Tap(board, {0, 0});  // again: stays picked and pulsing
  Frame(2);
  EXPECT_EQ(board->currentBrick.get(), two);
  EXPECT_EQ(two->animator->CurrentClip(), "Blink");
  const int clicks = [] {
    int n = 0;
    for (const auto& e : eng::Audio::Record()) n += e.action == "Play" && e.source == "board_click";
    return n;
  }();
  EXPECT_EQ(clicks, 1);
  Tap(board, {1, 0});  // another brick takes the pick
  Frame(2);
  EXPECT_EQ(board->currentBrick.get(), four);
  EXPECT_EQ(board->currentBrickCoords, Vector2Int(1, 0));
  EXPECT_EQ(two->animator->CurrentClip(), "Default");
  // the empty-cell instance under an occupied cell does nothing
  board->OnEmptyBrickClick(board->EmptyBricks()[0].get(), {0, 0});
  EXPECT_EQ(board->currentBrick.get(), four);
  EXPECT_EQ(Rows(board), ". . .\n. . .\n2 4 .\n");
}

TEST_F(PathMergeMoves, AnnouncedBricksLandOneByOneAndEachMayMergeBeforeTheNext) {
  GameController* board = MakeBoard(false, Saved({". . . .",
                                                  ". . . .",
                                                  "8 . . .",
                                                  ". 8 8 1"},
                                                 {8, 2, 4}),
                                    {4, 4});
  // fresh announced 1, 2, 4; then the cells: the first free one, the fourth, the first
  rng = ScriptedRandom({0, 1, 2, 0, 3, 0}, {0.9f});
  Move(board, {3, 0}, {3, 3});
  bool alwaysClosed = board->isAnimating;
  // on arrival the fresh ones are announced at once, before anything lands
  for (int i = 0; i < 60 && rng.Ranges().size() < 4; ++i) {
    Frame();
    alwaysClosed = alwaysClosed && board->isAnimating;
  }
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(board->Numbers()[Vector2Int(0, 0)], 8);
  for (int i = 0; i < 300 && rng.Left() > 0; ++i) {
    Frame();
    alwaysClosed = alwaysClosed && board->isAnimating;
  }
  Settle(board);
  EXPECT_TRUE(alwaysClosed) << "the board took taps while bricks were still coming";
  // 12 free cells for the 8; the 2 chose among 14 after the merge had freed three
  const std::vector<std::pair<int, int>> ranges{{0, 4}, {0, 4}, {0, 4}, {0, 12}, {0, 14}, {0, 13}};
  EXPECT_EQ(rng.Ranges(), ranges);
  EXPECT_EQ(Rows(board), ". . . 1\n"
                         ". . . .\n"
                         "4 . . .\n"
                         "32 2 . .\n");
  EXPECT_EQ(board->gameState->Score(), 32);
  EXPECT_EQ(board->gameState->nextBricks, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(board->gameState->field, board->Numbers().cells);
  EXPECT_FALSE(board->isAnimating);
  EXPECT_TRUE(rng.Errors().empty()) << rng.Errors().front();
}

TEST_F(PathMergeMoves, AFullBoardEndsTheGameAndDropsTheNumbersLeftOver) {
  GameController* board = MakeBoard(false, Saved({"1 2 1",
                                                  "2 . 2",
                                                  "4 . 1"},
                                                 {8, 8, 8}, 50),
                                    {3, 3});
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  rng = ScriptedRandom({0, 1, 2, 0, 0});
  Move(board, {0, 0}, {1, 0});
  Seconds(3.f);
  EXPECT_EQ(Rows(board), "1 2 1\n"
                         "2 8 2\n"
                         "8 4 1\n");
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(board->gameState->IsGameOver());
  EXPECT_NE(eng::PlayerPrefs::GetString(kSquareId).find("\"isGameOver\":true"), std::string::npos);
  // the fresh announced bricks are shown; the third 8 was dropped
  EXPECT_EQ(NextNumbers(board), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(rng.Left(), 0u);
  EXPECT_EQ(board->gameState->Score(), 50);
  // the finished board takes no more taps
  EXPECT_TRUE(board->isAnimating);
  Tap(board, {0, 2});
  EXPECT_EQ(board->currentBrick.get(), nullptr);
}

}  // namespace
