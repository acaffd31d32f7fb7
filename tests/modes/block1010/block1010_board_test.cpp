// The 1010 board in a board area: placing figures, what a move saves, new figures, the game
// over, resuming and undoing with bricks numbered 0 and stones, and the continue.
#include "block1010_fixture.h"

#include <set>

#include "support/brick_look.h"

namespace {


class Block1010Board : public Block1010Test {
 protected:
  // Undoes through the booster, as the booster button does.
  void Undo() {
    board->isBoosterSelected = true;
    board->boosterType = BoosterType::Undo;
    board->OnHighlightedTargetClick(static_cast<Brick*>(nullptr));
    Settle();
  }
};

// Bricks that merged, cleared or broke away are dealt again as figure bricks: they must look,
// land and report taps exactly as bricks made for the deal do.
TEST_F(Block1010Board, BricksOfAMergeDealtAgainLookLandAndReportTapsAsNewOnes) {
  struct Played {
    std::vector<std::string> dealt, landed;
    int reused = 0;
  };
  // the 1 lands on `cell`: beside the 1 at (0, 0) the pair merges, pays a star and goes, and
  // breaks the stone above it (three bricks leave); at (2, 1) nothing merges; then the same deal
  auto play = [this](Vector2Int cell) {
    for (int i = 0; i < 6; ++i) Deal(0);
    MakeBoard(Saved({"2 . 3 . 4", ". . . . .", "S . 4 . 3", "S . . . .", "1 . . . S"}, {0, -1, -1}, {1, 0, 0}));
    std::set<uint64_t> before;
    for (const auto& b : board->field.cells)
      if (b) before.insert(b->gameObject()->GetInstanceID());
    before.insert(Slot(0)->bricks[0]->gameObject()->GetInstanceID());
    EXPECT_TRUE(DropAt(0, cell));
    Settle();
    Played p;
    auto waiting = [&] {
      for (int i = 0; i < 3; ++i)
        for (const auto& b : Slot(i)->bricks) {
          p.dealt.push_back(brick_look::Waiting(b.get()));
          p.reused += static_cast<int>(before.count(b->gameObject()->GetInstanceID()));
        }
    };
    waiting();
    for (int i = 0; i < 3; ++i) {
      const Vector2Int to{2 * i, 3};  // apart, and beside no 0
      EXPECT_TRUE(DropAt(i, to));
      Settle();
      p.landed.push_back(brick_look::Landed(board->field[to].get()));
    }
    // the star's and the stone's clips end after the first deal: the next one shows them
    waiting();
    Reload();
    return p;
  };
  const Played again = play({1, 0});
  const Played fresh = play({2, 1});
  ASSERT_EQ(again.reused, 3) << "the walker, the paid star and the broken stone are dealt again";
  ASSERT_EQ(fresh.reused, 0);
  ASSERT_EQ(again.dealt.size(), 6u);
  for (std::size_t i = 0; i < again.dealt.size(); ++i) EXPECT_EQ(again.dealt[i], fresh.dealt[i]) << "dealt brick " << i;
  ASSERT_EQ(again.landed.size(), 3u);
  for (std::size_t i = 0; i < again.landed.size(); ++i) {
    EXPECT_EQ(again.landed[i], fresh.landed[i]) << "landed brick " << i;
    EXPECT_NE(again.landed[i].find("taps reported 1"), std::string::npos) << again.landed[i];
  }
}

TEST_F(Block1010Board, ADropOffTheBoardOrOnABrickChangesNothing) {
  MakeBoard(Saved({". . . . .", ". . . . .", ". . 2 . .", ". . . . .", ". . . . ."}, {1, 0, 0}, {0, 1, 1}));
  const std::vector<int> before = board->gameState->field;
  EXPECT_FALSE(DropAt(0, {1, 2})) << "the bar's right brick on the 2";
  EXPECT_FALSE(DropAt(0, {4, 0})) << "the bar's right brick off the board";
  EXPECT_FALSE(board->PlaceFigure(Slot(0), {{0, 0}, {0, 0}})) << "two bricks on one cell";
  Settle();
  EXPECT_EQ(board->gameState->field, before);
  EXPECT_EQ(board->gameState->score, 0);
  EXPECT_TRUE(board->gameState->fieldSaves.empty());
  EXPECT_FALSE(eng::PlayerPrefs::HasKey(kClassic)) << "nothing was written";
  EXPECT_EQ(SlotNumbers(0), (std::vector<int>{0, 1}));
}

TEST_F(Block1010Board, AFigureOfKBricksScoresKAndIsSavedWithTheMove) {
  MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}, {5, 0, 0}, {2, 0, 0}));
  ASSERT_TRUE(DropAt(0, {0, 0}));
  // saved before anything moves: the square and its points
  EXPECT_EQ(Stored().score, 4);
  EXPECT_EQ(StoredRows(Stored()), b1010::Rows({". . . . .", ". . . . .", ". . . . .", "0 1 . . .", "2 3 . . ."}));
  EXPECT_EQ(Stored().figures, (std::vector<int>{-1, 0, 0}));
  EXPECT_EQ(Stored().fieldSaves.size(), 1u) << "the move's undo step";
  Settle();
  EXPECT_EQ(Rows(), b1010::Rows({". . . . .", ". . . . .", ". . . . .", "0 1 . . .", "2 3 . . ."}));
}

TEST_F(Block1010Board, APairMergesPaysAStarAndGoesAfterTheMove) {
  MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", "1 . . . S"}));
  ASSERT_TRUE(DropAt(0, {1, 0}));
  EXPECT_EQ(Stored().score, 1 + 5 + 100);
  EXPECT_EQ(UserProgress::Current().Stars(), 1) << "booked with the move";
  EXPECT_FALSE(DropAt(1, {2, 2})) << "the board takes no drop while the move plays";
  Settle();
  EXPECT_EQ(Rows(), b1010::Rows({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . S"}));
  EXPECT_EQ(screens.scoreComments, (std::vector<int>{1}));
  EXPECT_TRUE(DropAt(1, {2, 2}));
}

TEST_F(Block1010Board, TheLastFigureBringsThreeNewOnesOnceTheMoveEnds) {
  MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}, {0, -1, -1}, {2, 0, 0}));
  Deal(3, 1, 3);  // a bar of four, upright
  Deal(6, 0, 2);
  Deal(0, 2, 1);
  ASSERT_TRUE(DropAt(0, {0, 0}));
  Settle();
  EXPECT_EQ(board->figures, (std::vector<int>{3, 6, 0}));
  EXPECT_EQ(board->figureRotations, (std::vector<float>{90, 0, 180}));
  EXPECT_EQ(SlotNumbers(0), (std::vector<int>{3, 0, 1, 2}));
  EXPECT_EQ(SlotNumbers(1), (std::vector<int>{2, 3, 0, 1}));
  EXPECT_EQ(Stored().figures, (std::vector<int>{3, 6, 0}));
  EXPECT_EQ(Stored().figureIndexes, (std::vector<int>{3, 2, 1}));
  // the upright bar is one column wide and four rows high
  EXPECT_TRUE(board->IsCanPlaceFigure(4, 1, Slot(0)));
  EXPECT_FALSE(board->IsCanPlaceFigure(1, 0, Slot(0)) && board->IsCanPlaceFigure(0, 2, Slot(0)));
  EXPECT_TRUE(rng.Errors().empty());
}

TEST_F(Block1010Board, BricksNumberedZeroAndStonesSurviveAResume) {
  MakeBoard(Saved({"0 . . . .", ". S . . .", ". . 3 . .", ". . . 0 .", "S . . . ."}, {2, 1, 0}, {0, 3, 2}, {90, 0, 0}));
  const std::string rows = b1010::Rows({"0 . . . .", ". S . . .", ". . 3 . .", ". . . 0 .", "S . . . ."});
  EXPECT_EQ(Rows(), rows);
  ASSERT_TRUE(DropAt(2, {4, 4}));  // a single 2 in the corner
  Settle();
  const std::string played = Rows();
  Reload();
  MakeBoard(nullptr);
  EXPECT_EQ(Rows(), played);
  EXPECT_NE(played.find('S'), std::string::npos);
  EXPECT_EQ(board->figures, (std::vector<int>{2, 1, -1}));
  EXPECT_EQ(SlotNumbers(0), (std::vector<int>{0, 1, 2})) << "the turned bar keeps its numbers";
  EXPECT_EQ(board->figureRotations[0], 90.f);
}

TEST_F(Block1010Board, UndoPutsBackZerosAndStonesMoveByMoveAndStopsAtTheFirst) {
  MakeBoard(Saved({"0 . . . .", ". S . . .", ". . . . .", ". . . . .", ". . . . ."}, {0, 0, 0}, {2, 3, 1}));
  const std::string start = Rows();
  ASSERT_TRUE(DropAt(0, {4, 0}));
  Settle();
  const std::string one = Rows();
  ASSERT_TRUE(DropAt(1, {4, 4}));
  Settle();
  ASSERT_EQ(Stored().fieldSaves.size(), 2u);
  Undo();
  EXPECT_EQ(Rows(), one);
  Undo();
  EXPECT_EQ(Rows(), start);
  EXPECT_EQ(board->figures, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(SlotNumbers(1), (std::vector<int>{3}));
  Undo();  // nothing left to undo: the board stays
  EXPECT_EQ(Rows(), start);
  EXPECT_EQ(Stored().fieldSaves.size(), 0u);
}

TEST_F(Block1010Board, ANewGameLeavesTheLastGamesUndoStepsBehind) {
  auto state = Saved({"1 . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."});
  state->isGameOver = true;
  state->SaveGameState();
  state->SaveGameState();
  for (int i = 0; i < 9; ++i) {
    rng.Push(0);
    rng.Push(1);
  }
  for (int i = 0; i < 3; ++i) Deal(0);
  MakeBoard(state);
  EXPECT_TRUE(Stored().fieldSaves.empty());
  EXPECT_TRUE(Stored().saves.empty());
  EXPECT_FALSE(Stored().isGameOver);
  Undo();  // nothing to go back to: the new game stays
  EXPECT_FALSE(Stored().isGameOver);
  int bricks = 0;
  for (int v : Stored().field) bricks += v != 0;
  EXPECT_EQ(bricks, 9);
}

TEST_F(Block1010Board, ABoardSavedWithNoRoomEndsOnResumeAndTheContinueClearsTheCross) {
  std::vector<std::string> rows;
  for (int y = 7; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < 8; ++x) {
      if (x) row += ' ';
      row += x == y ? "S" : std::to_string((x + 2 * y) % 4);
    }
    rows.push_back(row);
  }
  MakeBoard(Saved(rows, {5, 5, 5}, {0, 0, 0}), 0, {8, 8});
  ASSERT_FALSE(screens.popups.empty());
  EXPECT_EQ(screens.popups.back(), "game_continue");
  EXPECT_TRUE(Stored().isGameOver);

  board->ContinueGame();
  // saved with the cleared cross: a game stopped now resumes with room
  const GameState1010 stored = Stored();
  EXPECT_FALSE(stored.isGameOver);
  EXPECT_EQ(stored.countContinue, 1);
  b1010::Board after;
  ASSERT_TRUE(Block1010Rules::DecodeBoard(stored.field, 8, 8, after));
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      const bool cross = (x >= 3 && x <= 5) || (y >= 3 && y <= 5);
      const int v = after[{x, y}];
      if (x == y)
        EXPECT_TRUE(Block1010Rules::IsStone(v)) << x << "," << y;
      else
        EXPECT_EQ(Block1010Rules::IsEmpty(v), cross) << x << "," << y;
    }
  Settle();
  EXPECT_TRUE(board->TakesDrops());
  EXPECT_TRUE(DropAt(0, {3, 0}));
}

}  // namespace

namespace {

// A figure dragged by the finger, as the player drags it: pressed in its slot, moved over the
// board and let go there.
class Block1010Drag : public Block1010Test {
 protected:
  eng::Vector2 CellCentre(Vector2Int c) const {
    eng::Vector2 corners[4];
    board->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 cell = board->GetWorldBrickSize();
    return eng::Input::ScreenToCanvas({corners[0].x + cell.x * (c.x + 0.5f), corners[0].y + cell.y * (c.y + 0.5f)});
  }
  void Drag(int slot, eng::Vector2 target) {
    const eng::Vector2 home = eng::Input::ScreenToCanvas(Slot(slot)->transform()->position());
    eng::Input::InjectPointerDown(home);
    Frame();
    eng::Input::InjectPointerMove({home.x + 20, home.y - 30});
    Frame();
    eng::Input::InjectPointerMove(target);
    Frame();
    Seconds(0.2f);  // the figure catches up with the finger
    eng::Input::InjectPointerUp(target);
    Frame();
  }
};

TEST_F(Block1010Drag, AFigureLetGoOverFreeCellsLandsThereAndOverABrickGoesBack) {
  MakeBoard(Saved({". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
                   ". . 3 . . . . .", ". . . . . . . .", ". . . . . . . ."},
                  {1, 0, 0}, {1, 2, 2}),
            0, {8, 8});
  Frame(2);
  const float lift = Slot(0)->verticalOffset;
  const float half = board->GetWorldBrickSize().x / 2;
  // the bar's two bricks over (2, 2) and (3, 2): (2, 2) holds the 3, so it comes back
  eng::Vector2 over = CellCentre({2, 2});
  Drag(0, {over.x + half, over.y + lift});
  Settle();
  EXPECT_EQ(SlotNumbers(0), (std::vector<int>{1, 2}));
  EXPECT_EQ(board->Numbers()[(Vector2Int{3, 2})], Block1010Rules::kEmpty);
  // over (4, 5) and (5, 5) it lands
  over = CellCentre({4, 5});
  Drag(0, {over.x + half, over.y + lift});
  Settle();
  EXPECT_TRUE(Slot(0)->bricks.empty());
  EXPECT_EQ(board->Numbers()[(Vector2Int{4, 5})], 1);
  EXPECT_EQ(board->Numbers()[(Vector2Int{5, 5})], 2);
  EXPECT_EQ(Stored().score, 2);
}

}  // namespace
