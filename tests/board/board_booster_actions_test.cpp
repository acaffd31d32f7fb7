// The booster actions on a small grid: which bricks go, when, and their one completion.
#include <gtest/gtest.h>

#include "board/boosters_helper.h"
#include "board/figure_controller.h"
#include "board/next_brick_controller.h"
#include "board_engine_fixture.h"

namespace {

// Gives each test an empty 5 x 5 board and a counter of completion calls. Actions change the grid
// immediately while bricks take time to disappear, so tests check cells right after Execute and
// completions after advancing time with Seconds.
class BoosterActions : public BoardEngineTest {
 protected:
  void SetUp() override {
    BoardEngineTest::SetUp();
    board = MakeBoard({5, 5});
  }

  // Counts the completion's calls.
  Completion Counted() {
    // The callable holds `this`, so it must not run after the fixture is gone. All callables from
    // one test add to the same counter, which is why expected values accumulate across actions.
    return [this] { ++completions; };
  }

  // Fills every cell with `number` (or the numbers of rows written top first).
  void FillAll(int number) {
    for (int x = 0; x < 5; ++x)
      for (int y = 0; y < 5; ++y) board->Spawn({x, y}, number);
  }

  // Counts across all boards in the scene, not just `board`, and leaves out bricks already marked
  // for destruction.
  int LiveBricks() const {
    int n = 0;
    for (auto* b : eng::Object::FindObjectsOfType<NumberedBrick>())
      if (!b->gameObject()->IsDestroyRequested()) ++n;
    return n;
  }

  TestBoard* board = nullptr;
  int completions = 0;
};

TEST_F(BoosterActions, DestroyBrickEmptiesTheCellAtOnceAndCompletesWhenTheBrickIsGone) {
  NumberedBrick* b = board->Spawn({1, 1}, 2);
  // The Ref turns false once the brick is destroyed, which the raw pointer could not show.
  eng::Ref<NumberedBrick> ref(b);
  BoostersHelper::DestroyBrick(board->field, {1, 1}, Counted());
  EXPECT_FALSE(board->Has(1, 1));
  EXPECT_TRUE(ref);
  // The two waits bracket the completion: not yet at 0.2 seconds, done by 0.3.
  Seconds(0.2f);
  EXPECT_EQ(completions, 0);
  Seconds(0.1f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(ref);  // destroyed after its completion
  // an empty cell completes at once
  BoostersHelper::DestroyBrick(board->field, {1, 1}, Counted());
  EXPECT_EQ(completions, 2);
}

TEST_F(BoosterActions, ABrickDestroyedByOthersDuringItsAnimationNeverCompletes) {
  NumberedBrick* b = board->Spawn({0, 0}, 2);
  BoostersHelper::DestroyBrick(board->field, {0, 0}, Counted());
  Frame();
  // Destroying the object directly cuts the animation short, and the pending completion is dropped
  // with it rather than run early.
  eng::Object::Destroy(b->gameObject());
  Seconds(0.5f);
  EXPECT_EQ(completions, 0);
}

TEST_F(BoosterActions, TwoHorizontalLinesOfAFiveWideBoardCompleteOnceAfterTheLastBrick) {
  FillAll(1);
  // Two rows of five give 10 bricks. Numbers() lists the top row first, so rows 2 and 1 are the
  // third and fourth lines of the expected grid.
  const int destroyed = ClearHorizontalLines::Execute(board->field, 1, 2, Counted());
  EXPECT_EQ(destroyed, 10);
  EXPECT_EQ(board->Numbers(), (std::vector<int>{1, 1, 1, 1, 1,  //
                                                1, 1, 1, 1, 1,  //
                                                0, 0, 0, 0, 0,  //
                                                0, 0, 0, 0, 0,  //
                                                1, 1, 1, 1, 1}));
  Seconds(0.2f);
  EXPECT_EQ(completions, 0);
  Seconds(0.1f);
  EXPECT_EQ(completions, 1);
  // 25 bricks less the 10 cleared.
  EXPECT_EQ(LiveBricks(), 15);
  Seconds(1.f);
  EXPECT_EQ(completions, 1);
}

TEST_F(BoosterActions, AClearWhoseLastCellIsEmptyCompletesAtOnce) {
  FillAll(1);
  board->field[{4, 2}]->Destroy();
  // The cell is reset as well as the brick destroyed, so the action finds it empty straight away.
  board->field[{4, 2}].reset();
  ClearHorizontalLines::Execute(board->field, 1, 2, Counted());
  EXPECT_EQ(completions, 1);  // (4, 2) is the last cell visited
  Seconds(0.5f);
  EXPECT_EQ(completions, 1);
}

TEST_F(BoosterActions, ASevenHighColumnCompletesOnceNotSevenTimes) {
  // This board is separate from the 5 x 5 one, and its seven rows make the single completion stand
  // out from one call per brick.
  TestBoard* tall = MakeBoard({3, 7}, "Tall");
  for (int y = 0; y < 7; ++y) tall->Spawn({1, y}, 4);
  EXPECT_EQ(ClearVerticalLines::Execute(tall->field, 1, 1, Counted()), 7);
  Seconds(0.5f);
  EXPECT_EQ(completions, 1);
}

TEST_F(BoosterActions, LinesBeyondTheGridClearWhatExists) {
  FillAll(1);
  // The arguments reach past both ends of the five rows, and only the 25 real cells count.
  EXPECT_EQ(ClearHorizontalLines::Execute(board->field, -1, 10, Counted()), 25);
  EXPECT_EQ(ClearVerticalLines::Execute(board->field, 3, 5, Counted()), 0);
  // The later call finishes first: it had nothing to animate, while the 25 bricks of the first are
  // still going.
  EXPECT_EQ(completions, 1);  // the second found only empty cells
  Seconds(0.3f);
  EXPECT_EQ(completions, 2);
}

TEST_F(BoosterActions, NumbersUpToAMaximumLeaveHigherOnesAndCompleteAtOnceWhenNoneMatch) {
  board->Spawn({0, 0}, 5);
  board->Spawn({1, 0}, 6);
  // Both bricks, 5 and 6, are above the maximum of 3, so nothing is taken.
  EXPECT_EQ(ClearNumbers::Execute(board->field, 3, Counted()), 0);
  EXPECT_EQ(completions, 1);
  board->Spawn({2, 0}, 3);
  board->Spawn({3, 3}, 1);
  // The maximum is inclusive: 3 and 1 both go, while 5 and 6 stay.
  EXPECT_EQ(ClearNumbers::Execute(board->field, 3, Counted()), 2);
  EXPECT_TRUE(board->Has(0, 0));
  EXPECT_FALSE(board->Has(2, 0));
  Seconds(0.3f);
  EXPECT_EQ(completions, 2);
}

TEST_F(BoosterActions, ClearNumberTakesEveryBrickOfThatNumber) {
  board->Spawn({0, 4}, 2);
  board->Spawn({3, 1}, 2);
  board->Spawn({3, 2}, 5);
  EXPECT_EQ(ClearNumber::Execute(board->field, 2, Counted()), 2);
  EXPECT_TRUE(board->Has(3, 2));
  Seconds(0.3f);
  EXPECT_EQ(completions, 1);
}

TEST_F(BoosterActions, CrossLinesOfAFiveByFiveBoardTakeNineBricksAndCompleteAtTheTopOfTheColumn) {
  FillAll(1);
  board->field[{2, 4}]->Destroy();
  board->field[{2, 4}].reset();
  // the top of the column (2, 4) is empty: completion at once, before the others are gone
  EXPECT_EQ(ClearCrossLines::Execute(board->field, Counted()), 8);
  EXPECT_EQ(completions, 1);
  Seconds(0.3f);
  EXPECT_EQ(completions, 1);

  TestBoard* full = MakeBoard({5, 5}, "Full");
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) full->Spawn({x, y}, 1);
  // With the column's top filled, all 9 go and the completion has to wait for the animation.
  EXPECT_EQ(ClearCrossLines::Execute(full->field, Counted()), 9);
  Seconds(0.3f);
  EXPECT_EQ(completions, 2);
}

TEST_F(BoosterActions, ClearBrickAndExplosionListsAndCellsOutsideTheGrid) {
  FillAll(1);
  EXPECT_EQ(ClearBrick::Execute(board->field, {7, 7}, Counted()), 0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(ClearBrick::Execute(board->field, {2, 2}, Counted()), 1);
  // Four cells are listed but (2, 2) was emptied by the call above, so 3 bricks are counted.
  EXPECT_EQ(Explosion::Execute(board->field, {{0, 0}, {0, 1}, {1, 0}, {2, 2}}, Counted()), 3);
  Seconds(0.3f);
  EXPECT_EQ(completions, 3);
}

TEST_F(BoosterActions, TheCompletionCallableTwiceRunsOnce) {
  Completion once = BoostersHelper::Once(Counted());
  once();
  once();
  EXPECT_EQ(completions, 1);
}

TEST_F(BoosterActions, RemoveFigureDestroysItsBricksAndPutsItHome) {
  using UB = eng::UIBuilder;
  eng::GameObject* go = UB::CreateObject("Figure", canvas->transform(), UB::Anchored({0.5f, 0.2f}, {10, 20}, {200, 100}));
  auto* figure = go->AddComponent<FigureController>();
  for (int i = 0; i < 3; ++i)
    figure->bricks.push_back(eng::GameObject::Instantiate(BrickTemplates::Numbered(), go->transform())->GetComponent<Brick>());
  // Copied before the action empties the figure's own list, so the bricks' fate can still be
  // checked.
  std::vector<eng::Ref<Brick>> bricks = figure->bricks;
  Frame();  // started: home is where it was laid out
  // Moved away from its home at (10, 20), so the position check below proves that the action put
  // it back.
  go->rectTransform()->anchoredPosition = {300, 400};
  figure->currentOffset = {5, 5};
  RemoveFigure::Execute(figure);
  EXPECT_TRUE(figure->bricks.empty());
  EXPECT_EQ(go->rectTransform()->anchoredPosition, eng::Vector2(10, 20));
  Frame();
  for (auto& b : bricks) EXPECT_FALSE(b);
}

TEST_F(BoosterActions, UndoOnAnEmptyStackStillCompletesAndStoresTheState) {
  GameState& state = *board->gameState;
  state.SetScore(40);
  EXPECT_FALSE(UndoBooster::Execute(state, Counted()));
  EXPECT_EQ(completions, 1);
  // Current progress is reset so that the score of 40 is read back from what was stored, not from
  // `state`.
  UserProgress::ResetCurrent();
  EXPECT_EQ(UserProgress::Current().GetGameState<GameState>("TestGame")->Score(), 40);

  // Now there is something to undo: 40 is saved, 90 replaces it, and the undo returns to 40.
  state.SaveGameState();
  state.SetScore(90);
  EXPECT_TRUE(UndoBooster::Execute(state, Counted()));
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(state.Score(), 40);
}

TEST_F(BoosterActions, ClearGameDestroysEveryBrickAndEmptiesTheCellsAtOnce) {
  FillAll(3);
  UndoBooster::ClearGame(board->field);
  for (const auto& cell : board->field.cells) EXPECT_FALSE(cell);
  Frame();
  EXPECT_EQ(LiveBricks(), 0);
}

// A rings cell as the rings board has it: slots that Clear() empties at once.
struct FakeRingCell {
  int rings = 0;
  // Shows how often a cell was cleared, which `rings` alone cannot, as it is 0 after one clear or
  // two.
  int clears = 0;
  bool IsEmpty() const { return rings == 0; }
  void Clear() {
    ++clears;
    rings = 0;
  }
};

TEST_F(BoosterActions, RingsVariantsClearTheirCellsAndCompleteOnce) {
  std::vector<FakeRingCell> cells(9);
  Grid<FakeRingCell*> rings(3, 3, nullptr);
  // The grid holds pointers into `cells`, so that vector must not grow afterwards.
  for (int i = 0; i < 9; ++i) rings.cells[i] = &cells[i];
  auto fill = [&] {
    // Refills each cell and zeroes its count, so each action is judged separately.
    for (auto& c : cells) c = {2, 0};
  };
  // Lists counts column by column, with (x, y) at index x * 3 + y. Row 0 is therefore indices 0, 3
  // and 6, and column 2 is the last three.
  auto cleared = [&] {
    std::vector<int> out;
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) out.push_back(rings[{x, y}]->clears);
    return out;
  };

  fill();
  EXPECT_TRUE(ClearHorizontalLinesRings::Execute(rings, 0, Counted()));
  EXPECT_EQ(cleared(), (std::vector<int>{1, 0, 0, 1, 0, 0, 1, 0, 0}));
  fill();
  EXPECT_TRUE(ClearVerticalLinesRings::Execute(rings, 2, Counted()));
  EXPECT_EQ(cleared(), (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 1}));
  fill();
  EXPECT_TRUE(ClearCrossLinesRings::Execute(rings, Counted()));
  EXPECT_EQ(cleared(), (std::vector<int>{0, 1, 0, 1, 1, 1, 0, 1, 0}));  // the centre once: empty the second time
  fill();
  EXPECT_TRUE(ExplosionRings::Execute(rings, Counted()));
  // Only the centre of this grid, index 1 * 3 + 1 = 4, is cleared.
  EXPECT_EQ(cleared(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
  fill();
  EXPECT_TRUE(ClearRing::Execute(rings, {2, 0}, Counted()));
  // One completion for each of the five actions so far.
  EXPECT_EQ(completions, 5);

  // an empty cell or line clears nothing and says so; the completion still runs once
  EXPECT_FALSE(ClearRing::Execute(rings, {2, 0}, Counted()));
  // A position off the grid is treated like an empty cell.
  EXPECT_FALSE(ClearRing::Execute(rings, {5, 5}, Counted()));
  EXPECT_EQ(completions, 7);

  FakeRingCell piece{1, 0};
  EXPECT_TRUE(RemoveFigureRings::Execute(&piece, Counted()));
  EXPECT_EQ(piece.clears, 1);
  // The cast gives the null pointer a cell type. A missing piece returns false but still
  // completes.
  EXPECT_FALSE(RemoveFigureRings::Execute(static_cast<FakeRingCell*>(nullptr), Counted()));
  EXPECT_EQ(completions, 9);
}

}  // namespace
