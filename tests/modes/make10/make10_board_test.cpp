// The make-ten board played: drops, merges with their coin and point, the sums, the saved game.
#include "make10_fixture.h"

#include <set>

#include "board/boosters_helper.h"
#include "engine/json_record.h"
#include "engine/prefs.h"
#include "support/brick_look.h"

namespace {

GameStateMake10 Stored(const std::string& id) {
  GameStateMake10 state;
  EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(id, ""), state)) << id;
  return state;
}

// Bricks that merged away are dealt again as figure bricks: they must look, land and report
// taps exactly as bricks made for the deal do.
TEST_F(Make10Test, BricksOfAMergeDealtAgainLookLandAndReportTapsAsNewOnes) {
  struct Played {
    std::vector<std::string> dealt, landed;
    bool reused = false;
  };
  // the 7 lands on `cell`; at (4, 0) the bottom row and then the column merge (four bricks go),
  // at (4, 4) nothing merges; then the same deal: a square of four 1s and two single 1s
  auto play = [this](Vector2Int cell) {
    for (int shape : {4, 0, 0}) {
      rng.Push(shape);
      rng.Push(0);
      for (int k = 0; k < (shape == 4 ? 4 : 1); ++k) rng.Push(1);
    }
    GameController_Make10* board = MakeBoard(Saved({". 2 . . .", ". 4 . . .", "5 . . . .", "5 . . . .", "3 . . . ."},
                                                   {0, -1, -1}, {{7}, {}, {}}));
    std::set<uint64_t> before;
    for (const auto& b : board->field.cells)
      if (b) before.insert(b->gameObject()->GetInstanceID());
    before.insert(Slot(board, 0)->bricks[0]->gameObject()->GetInstanceID());
    EXPECT_TRUE(DropAt(board, 0, cell));
    Settle(board);
    Played p;
    for (int i = 0; i < 3; ++i)
      for (const auto& b : Slot(board, i)->bricks) {
        // the slot takes a waiting brick's touches (none reach the brick itself)
        p.dealt.push_back(brick_look::Waiting(b.get()));
        p.reused = p.reused || before.count(b->gameObject()->GetInstanceID()) > 0;
      }
    EXPECT_TRUE(DropAt(board, 0, {2, 2}));
    Settle(board);
    for (int x : {2, 3})
      for (int y : {2, 3}) p.landed.push_back(brick_look::Landed(board->field[{x, y}].get()));
    eng::Object::Destroy(board->gameObject());
    Frame();
    return p;
  };
  const Played again = play({4, 0});
  const Played fresh = play({4, 4});
  ASSERT_TRUE(again.reused) << "the merged bricks were not dealt again";
  ASSERT_FALSE(fresh.reused);
  ASSERT_EQ(again.dealt.size(), 6u);
  for (std::size_t i = 0; i < again.dealt.size(); ++i) EXPECT_EQ(again.dealt[i], fresh.dealt[i]) << "dealt brick " << i;
  for (std::size_t i = 0; i < again.landed.size(); ++i) {
    EXPECT_EQ(again.landed[i], fresh.landed[i]) << "landed brick " << i;
    EXPECT_NE(again.landed[i].find("taps reported 1"), std::string::npos) << again.landed[i];
  }
}

TEST_F(Make10Test, ARowOverTenStays) {
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", "6 . . . 2"},
                                {0, 0, 0}, {{4}, {1}, {1}}, {0, 0, 0}, 5));
  const int coins = UserProgress::Current().Coins();
  ASSERT_TRUE(DropAt(board, 0, {2, 0}));
  Settle(board);
  // 6 + 4 = 10 only with the 2 away: nothing merges while the row holds 12
  EXPECT_EQ(Rows(board), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n6 . 4 . 2\n");
  EXPECT_EQ(board->gameState->Score(), 6);
  EXPECT_EQ(UserProgress::Current().Coins(), coins);
}

TEST_F(Make10Test, ARowMakingTenWalksIntoTheDroppedBrickForACoinAndAPoint) {
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", "6 . . . ."},
                                {0, 0, 0}, {{4}, {1}, {1}}, {0, 0, 0}, 5));
  const int coins = UserProgress::Current().Coins();
  ASSERT_TRUE(DropAt(board, 0, {3, 0}));
  Frame(3);
  // the 6 walks to the dropped brick, which shows ten until it goes
  ASSERT_TRUE(board->isAnimating);
  // a second drop into the same row now would start a second chain on the same line
  EXPECT_FALSE(DropAt(board, 1, {1, 0})) << "a drop waits for the merge under way";
  Settle(board);
  EXPECT_EQ(Rows(board), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
  EXPECT_EQ(UserProgress::Current().Coins(), coins + 1);
  EXPECT_EQ(board->gameState->Score(), 5 + 1 + 1) << "one for the dropped brick, one for the merge";
  const GameStateMake10 stored = Stored(kId);
  EXPECT_EQ(stored.score, 7);
  EXPECT_EQ(stored.figures, (std::vector<int>{-1, 0, 0}));
  EXPECT_TRUE(stored.figureStates[0].State.empty());
}

TEST_F(Make10Test, AColumnBroughtDownToTenByACrossingMergeMergesNext) {
  // the column of 5 + 5 + 3 = 13 drops to 10 when the bottom row (3 + 7) goes
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", "5 . . . .", "5 . . . .", "3 . . . ."},
                                {0, 0, 0}, {{7}, {1}, {1}}));
  const int coins = UserProgress::Current().Coins();
  ASSERT_TRUE(DropAt(board, 0, {4, 0}));
  Settle(board);
  EXPECT_EQ(Rows(board), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
  EXPECT_EQ(UserProgress::Current().Coins(), coins + 2);
  EXPECT_EQ(board->gameState->Score(), 1 + 2);
}

TEST_F(Make10Test, SumsAboveTenAreMarked) {
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", "6 . . . .", "5 6 . . ."},
                                {0, 0, 0}, {{1}, {1}, {1}}));
  Frame();
  struct Case {
    bool column;
    int index;
    int sum;
    bool marked;
  };
  const Case cases[] = {{false, 0, 11, true}, {false, 1, 6, false}, {true, 0, 11, true}, {true, 1, 6, false},
                        {true, 2, 0, false}};
  for (const Case& c : cases) {
    NumberCounter* counter =
        (c.column ? board->columnNumbers : board->rawNumbers)[static_cast<std::size_t>(c.index)].get();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->value, c.sum) << (c.column ? "column " : "row ") << c.index;
    EXPECT_EQ(counter->IsHighlighted(), c.marked) << (c.column ? "column " : "row ") << c.index;
    EXPECT_EQ(counter->label->text, std::to_string(c.sum));
  }
}

TEST_F(Make10Test, ASavedGameWithUsedSlotsResumesWithTheSameFigures) {
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", ". . 3 . .", ". . . . .", ". . . . ."},
                                {-1, 3, -1}, {{}, {2, 5, 1}, {}}, {0, 90, 0}, 4));
  EXPECT_EQ(SlotNumbers(board, 1), (std::vector<int>{2, 5, 1}));
  board->SaveGame();
  eng::Object::Destroy(board->gameObject());
  Frame();
  UserProgress::ResetCurrent();  // read back from the store
  const GameStateMake10 stored = Stored(kId);
  EXPECT_EQ(stored.figures, (std::vector<int>{-1, 3, -1}));
  EXPECT_EQ(stored.figureRotations, (std::vector<float>{0, 90, 0}));
  EXPECT_EQ(stored.figureStates[1].State, (std::vector<int>{2, 5, 1}));

  auto* resumed = MakeBoard(nullptr);
  EXPECT_EQ(Rows(resumed), ". . . . .\n. . . . .\n. . 3 . .\n. . . . .\n. . . . .\n");
  EXPECT_TRUE(Slot(resumed, 0)->bricks.empty());
  EXPECT_EQ(SlotNumbers(resumed, 1), (std::vector<int>{2, 5, 1}));
  EXPECT_EQ(resumed->figureRotations[1], 90.f);
  EXPECT_EQ(resumed->gameState->Score(), 4);
}

TEST_F(Make10Test, UndoTakesBackADropAndItsMergeButNotTheCoin) {
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", "6 . . . ."},
                                {0, 0, 0}, {{4}, {2}, {1}}));
  const int coins = UserProgress::Current().Coins();
  ASSERT_TRUE(DropAt(board, 0, {3, 0}));
  Settle(board);
  ASSERT_EQ(UserProgress::Current().Coins(), coins + 1);
  board->isBoosterSelected = true;
  board->boosterType = BoosterType::Undo;
  board->BoosterExecute(nullptr);
  Settle(board);
  EXPECT_EQ(Rows(board), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n6 . . . .\n");
  EXPECT_EQ(SlotNumbers(board, 0), (std::vector<int>{4}));
  EXPECT_EQ(board->gameState->Score(), 0);
  EXPECT_EQ(UserProgress::Current().Coins(), coins + 1);
  EXPECT_TRUE(Stored(kId).saves.empty());
}

TEST_F(Make10Test, ANewGameStartsWithoutTheLastGamesUndoSteps) {
  auto state = Saved({"1 . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}, {0, 0, 0}, {{1}, {1}, {1}});
  state->isGameOver = true;
  state->fieldSaves.push_back({3, std::vector<int>(25, 0), {}});
  state->saves.push_back({{0, 0, 0}, {0, 0, 0}, {{{1}}, {{1}}, {{1}}}});
  for (int i = 0; i < 3; ++i) {
    rng.Push(4);  // a square of four
    rng.Push(0);
    for (int k = 0; k < 4; ++k) rng.Push(1);
  }
  auto* board = MakeBoard(state);
  const GameStateMake10 stored = Stored(kId);
  EXPECT_TRUE(stored.fieldSaves.empty());
  EXPECT_TRUE(stored.saves.empty());
  EXPECT_FALSE(stored.isGameOver);
  EXPECT_EQ(stored.figures, (std::vector<int>{4, 4, 4}));
  EXPECT_EQ(Rows(board), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
}

TEST_F(Make10Test, RemovingAFigureSavesAndEndsAGameTheRestCannotGoOn) {
  // the bar of three fits nowhere on this board; only the single brick did
  auto* board = MakeBoard(Saved({"1 1 . 1 1", "1 1 . 1 1", "1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 ."},
                                {0, 2, -1}, {{1}, {1, 1, 1}, {}}, {0, 0, 0}));
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  board->isBoosterSelected = true;
  board->boosterType = BoosterType::RemoveFigure;
  board->OnHighlightedTargetClick(Slot(board, 0));
  EXPECT_EQ(overs, 1);
  const GameStateMake10 stored = Stored(kId);
  EXPECT_EQ(stored.figures, (std::vector<int>{-1, 2, -1}));
  EXPECT_TRUE(stored.isGameOver);
}

TEST_F(Make10Test, WhenNoWaitingFigureFitsTheGameIsOverAtOnce) {
  auto* board = MakeBoard(Saved({"1 1 . 1 1", "1 1 . 1 1", "1 1 1 1 1", "1 1 1 1 1", "1 1 1 1 ."},
                                {0, 2, -1}, {{1}, {1, 1, 1}, {}}, {0, 0, 0}));
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  ASSERT_TRUE(DropAt(board, 0, {4, 0}));
  Settle(board);
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(Stored(kId).isGameOver);
  EXPECT_FALSE(DropAt(board, 1, {2, 3}));
}

// The player's own path: the press, the drag and the release go through the pointer events of
// the figure's slot, and the release lands the figure on the cells under its bricks.
class Make10DragTest : public Make10Test {
 protected:
  // The canvas point where the finger goes so that the lifted figure's lowest brick rides over
  // the middle of `cell` (the figure is held verticalOffset above the finger).
  static eng::Vector2 FingerFor(GameController_Make10* board, int slot, Vector2Int cell) {
    eng::Vector2 corners[4];
    board->fieldTransform->GetWorldCorners(corners);
    const eng::Vector2 size = board->GetWorldBrickSize();
    eng::Vector2 aim = eng::Input::ScreenToCanvas(
        {corners[0].x + (cell.x + 0.5f) * size.x, corners[0].y + (cell.y + 0.5f) * size.y});
    aim.y += Slot(board, slot)->verticalOffset * board->transform()->lossyScale().y;
    return aim;
  }
  static eng::Vector2 Home(GameController_Make10* board, int slot) {
    return eng::Input::ScreenToCanvas(Slot(board, slot)->transform()->position());
  }

  void Drag(eng::Vector2 from, eng::Vector2 to) {
    eng::Input::InjectPointerDown(from);
    Frame();
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
      eng::Input::InjectPointerMove(from + (to - from) * (static_cast<float>(i) / kSteps));
      Frame();
    }
    Seconds(0.3f);  // the figure catches up with the finger
    eng::Input::InjectPointerUp(to);
    Frame();
  }
};

TEST_F(Make10DragTest, AFigureReleasedOverFreeCellsLandsOnThem) {
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", "4 . . . ."},
                                {1, 0, 0}, {{2, 4}, {1}, {1}}, {0, 0, 0}));
  // the bar of two, lying, with its 2 over (2, 0) and its 4 over (3, 0): the row makes ten
  Drag(Home(board, 0), FingerFor(board, 0, {2, 0}));
  EXPECT_EQ(board->figures, (std::vector<int>{-1, 0, 0}));
  EXPECT_TRUE(Slot(board, 0)->bricks.empty());
  Settle(board);
  EXPECT_EQ(Rows(board), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
  EXPECT_EQ(board->gameState->Score(), 2 + 1);
}

TEST_F(Make10DragTest, AFigureReleasedOffTheGridOrOverABrickGlidesBackWhole) {
  auto* board = MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . 5 . ."},
                                {1, 0, 0}, {{2, 4}, {1}, {1}}, {0, 0, 0}));
  const std::string before = Rows(board);
  const eng::Vector2 home = Home(board, 0);
  struct Case {
    const char* where;
    Vector2Int cell;
  } cases[] = {{"its 4 beyond the right edge", {4, 2}}, {"its 2 over the 5", {2, 0}}, {"below the grid", {1, -3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Drag(home, FingerFor(board, 0, c.cell));
    Seconds(0.5f);
    EXPECT_EQ(Rows(board), before);
    EXPECT_EQ(SlotNumbers(board, 0), (std::vector<int>{2, 4}));
    EXPECT_EQ(board->figures[0], 1);
    EXPECT_LT(eng::Vector2::Distance(Home(board, 0), home), 1.f) << "back in its slot";
  }
  // and it still lands where it fits
  Drag(home, FingerFor(board, 0, {0, 1}));
  EXPECT_EQ(board->figures[0], -1);
  EXPECT_EQ(Rows(board), ". . . . .\n. . . . .\n. . . . .\n2 4 . . .\n. . 5 . .\n");
}

}  // namespace
