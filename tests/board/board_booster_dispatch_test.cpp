// A booster from the tap on its target to its follow-ups: snapshot, action, charge, report.
#include <gtest/gtest.h>

#include "board/board_analytics.h"
#include "board/figure_controller.h"
#include "board/sorting_order_applier.h"
#include "board_engine_fixture.h"

namespace {

// Records what a booster causes outside the board: spend events as text, applied or refused
// reports, and completion events. Each test starts from the same partly filled 5 x 5 board with
// two of each stock, so a single charge shows as 2 becoming 1.
class BoosterDispatch : public BoardEngineTest {
 protected:
  void SetUp() override {
    BoardEngineTest::SetUp();
    BoardAnalytics::SetBoostersSpentSink([this](const std::string& currency, float amount, const std::string& type,
                                                const std::string& id) {
      // One line per spend, in the order currency, amount, type, id, with the amount cut to a
      // whole number for exact comparison.
      spent.push_back(currency + " " + std::to_string(static_cast<int>(amount)) + " " + type + " " + id);
    });
    proceededToken = BoostersController::Instance().BoosterProceeded.Subscribe(
        [this](const BoostersController::PresetPtr&, bool ok) { proceeded.push_back(ok); });
    board = MakeBoard({5, 5});
    completedToken = board->BoosterCompleted.Subscribe([this] { ++completedEvents; });
    // Rows are written top first, so the last one is y = 0. That puts 3 at (0, 0), 2 at (1, 1), 4
    // at (2, 2) and 5 at (3, 0); the tests below rely on these.
    Fill(board, {{0, 0, 0, 0, 0},  //
                 {0, 0, 0, 0, 0},  //
                 {0, 0, 4, 0, 0},  //
                 {1, 2, 2, 0, 0},  //
                 {3, 1, 2, 5, 0}});
    UserProgress& progress = UserProgress::Current();
    progress.SetBooster_1(2);
    progress.SetBooster_2(2);
    progress.SetBooster_3(2);
  }

  // The controller is reached through Instance() and the sink is set on BoardAnalytics, not on the
  // board. Both callbacks hold `this`, so they are removed before the fixture goes away.
  void TearDown() override {
    BoostersController::Instance().BoosterProceeded.Unsubscribe(proceededToken);
    BoardAnalytics::SetBoostersSpentSink(nullptr);
    BoardEngineTest::TearDown();
  }

  // As the launcher: select, then tap the target.
  void Use(BoosterType type, eng::Component* target) {
    // Selection comes first because it sets the type that the click then acts on.
    board->HighlightBoosterTarget(type, true);
    board->OnHighlightedTargetClick(target);
  }

  // Gives null for an empty cell, so callers that dereference the result must pick a filled one.
  NumberedBrick* At(Vector2Int c) { return board->field[c].get(); }
  // Resets current progress first, so the field comes from stored progress rather than from the
  // board's own state.
  std::vector<int> SavedField() {
    UserProgress::ResetCurrent();
    return UserProgress::Current().GetGameState<GameState>("TestGame")->GetField();
  }

  TestBoard* board = nullptr;
  std::vector<bool> proceeded;
  std::vector<std::string> spent;
  int completedEvents = 0;
  EventToken proceededToken = 0, completedToken = 0;
};

TEST_F(BoosterDispatch, ClearBrickTakesTheSnapshotChargesAtOnceAndCompletesOnce) {
  // Taken before the booster runs, to compare with the snapshot it leaves behind.
  const std::vector<int> before = board->gameState->GetField();
  Use(BoosterType::ClearBrick, At({1, 1}));
  // at once: one snapshot of the board before, the brick gone from the grid and the saved board,
  // one taken from the player's stock with its spend event, reported as applied
  ASSERT_EQ(board->gameState->fieldSaves.size(), 1u);
  EXPECT_EQ(board->gameState->fieldSaves.back().field, before);
  EXPECT_FALSE(board->Has(1, 1));
  // (1, 1) lies on the diagonal, so index 1 * 5 + 1 = 6 is the same whether cells are stored by
  // row or by column.
  EXPECT_EQ(board->gameState->GetField()[1 * 5 + 1], 0);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
  EXPECT_EQ(spent, (std::vector<std::string>{"SecondBooster 1 GamePlay SecondBooster0001"}));
  EXPECT_EQ(proceeded, (std::vector<bool>{true}));
  EXPECT_FALSE(board->isBoosterSelected);
  // The charge and the report above do not wait for the animation; only the completion does.
  EXPECT_EQ(board->boostersComplete, 0);
  Seconds(0.3f);
  EXPECT_EQ(board->boostersComplete, 1);
  EXPECT_EQ(completedEvents, 1);
  // A long extra wait shows that neither the completion nor the charge happens a second time.
  Seconds(2.f);
  EXPECT_EQ(board->boostersComplete, 1);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
}

TEST_F(BoosterDispatch, ACompletionReachedWhileTheBoosterStartsWaitsForItsChargeAndRunsOnce) {
  // row 0 ends on an empty cell, so the clear completes while it is still starting
  std::vector<std::string> seen;
  board->BoosterCompleted.Subscribe([&] {
    // Captures what a completion handler can see: how many reports were already made, and whether
    // cell (0, 0), which held 3, is already 0 in the board's state.
    seen.push_back("complete proceeded=" + std::to_string(proceeded.size()) +
                   " saved=" + std::to_string(board->gameState->GetField()[0]));
  });
  Use(BoosterType::ClearHorizontalLine, At({0, 0}));
  // proceeded=1 and saved=0 mean that the report and the field update both came before the
  // completion, even though the last cell of the row was empty.
  EXPECT_EQ(seen, (std::vector<std::string>{"complete proceeded=1 saved=0"}));
  Seconds(1.f);
  EXPECT_EQ(board->boostersComplete, 1);
}

TEST_F(BoosterDispatch, LeavingDuringTheAnimationKeepsTheChargeAndTheClearedBoard) {
  Use(BoosterType::ClearNumber, At({2, 1}));  // every 2
  // The board goes away in mid-animation, so whatever is checked below must have been stored
  // already.
  eng::Object::Destroy(board->gameObject());
  Seconds(0.5f);
  EXPECT_EQ(UserProgress::Current().Booster_3(), 1);
  const std::vector<int> saved = SavedField();
  for (int v : saved) EXPECT_NE(v, 2);
  // The 4 at (2, 2), index 12, survives, so the saved board was not simply wiped.
  EXPECT_EQ(saved[2 * 5 + 2], 4);
}

TEST_F(BoosterDispatch, EachBoosterTypeClearsItsCellsAndTakesItsOwnStock) {
  // Each case gives the grid and all three stocks expected after one use. For the explosion at (0,
  // 0), the 3, 1, 1 and 2 in the corner block go and Booster_1 drops to 1. The two line types take
  // from none of the stocks.
  struct Case {
    BoosterType type;
    Vector2Int target;
    std::vector<int> rows;  // top first, after the use
    int booster1, booster2, booster3;
  } cases[] = {
      {BoosterType::ClearNumber, {1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 1, 0, 0, 0, 0, 3, 1, 0, 5, 0},
       2, 2, 1},
      {BoosterType::Explosion, {0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 5, 0},
       1, 2, 2},
      {BoosterType::ClearHorizontalLine, {3, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0},
       2, 2, 2},
      {BoosterType::ClearVerticalLine, {2, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 3, 1, 0, 5, 0},
       2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Stocks are set again for each case, since the undo at the end of the loop is there for the
    // board.
    UserProgress::Current().SetBooster_1(2);
    UserProgress::Current().SetBooster_2(2);
    UserProgress::Current().SetBooster_3(2);
    const int completeBefore = board->boostersComplete;
    Use(c.type, At(c.target));
    EXPECT_EQ(board->Numbers(), c.rows);
    EXPECT_EQ(UserProgress::Current().Booster_1(), c.booster1);
    EXPECT_EQ(UserProgress::Current().Booster_2(), c.booster2);
    EXPECT_EQ(UserProgress::Current().Booster_3(), c.booster3);
    // Long enough for the slowest type, the explosion, which completes only after its effect of
    // about one second.
    Seconds(1.1f);
    EXPECT_EQ(board->boostersComplete, completeBefore + 1);
    // back to the starting board for the next case
    board->HighlightBoosterTarget(BoosterType::Undo, true);
    // Undo takes the field itself as its target, not a brick.
    board->OnHighlightedTargetClick(board->fieldTransform.get());
    Frame();
  }
}

TEST_F(BoosterDispatch, ExplosionAtACornerTakesItsThreeNeighboursAndShowsAThreeCellEffectForOneSecond) {
  // Held as a Ref because the cell empties at once while the brick object lives on for its
  // animation.
  eng::Ref<NumberedBrick> corner(At({0, 0}));
  Use(BoosterType::Explosion, At({0, 0}));
  EXPECT_FALSE(board->Has(0, 0));
  EXPECT_FALSE(board->Has(1, 1));
  // (2, 0) is two columns from the corner, just outside the blast.
  EXPECT_TRUE(board->Has(2, 0));
  eng::GameObject* effect = eng::GameObject::Find("DestroyVFX");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform()->parent(), board->fieldTransform.get());
  // Three cells of 100 units each, centred at (50, 50), the middle of cell (0, 0). The effect
  // keeps its full size even though part of it hangs over the board's edge.
  EXPECT_EQ(effect->rectTransform()->sizeDelta, eng::Vector2(300, 300));
  EXPECT_EQ(effect->rectTransform()->anchoredPosition, eng::Vector2(50, 50));
  eng::Ref<eng::GameObject> effectRef(effect);
  Seconds(0.2f);
  EXPECT_TRUE(corner);  // still shown until its destroy animation has played
  Seconds(0.7f);
  EXPECT_TRUE(effectRef);
  // At 0.9 seconds the effect is still there and completion has not come. At 1.05 seconds the
  // effect is gone and completion has run, so it follows the effect and not the bricks.
  EXPECT_EQ(board->boostersComplete, 0);
  Seconds(0.15f);
  EXPECT_FALSE(effectRef);
  EXPECT_EQ(board->boostersComplete, 1);
}

TEST_F(BoosterDispatch, NoStockChangesInAGamePhase) {
  // With the phase set to 1 the booster still clears its brick, but takes no stock and sends no
  // spend event.
  UserProgress::Current().SetGamePhase(1);
  Use(BoosterType::Explosion, At({3, 0}));
  EXPECT_EQ(UserProgress::Current().Booster_1(), 2);
  EXPECT_TRUE(spent.empty());
  EXPECT_FALSE(board->Has(3, 0));
}

TEST_F(BoosterDispatch, StocksNeverStayNegative) {
  UserProgress::Current().SetBooster_1(0);
  // Explosion takes from Booster_1, yet the -3 in Booster_2 is raised to 0 as well, so the floor
  // applies beyond the stock being charged.
  UserProgress::Current().SetBooster_2(-3);
  Use(BoosterType::Explosion, At({3, 0}));
  EXPECT_EQ(UserProgress::Current().Booster_1(), 0);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 0);
}

TEST_F(BoosterDispatch, AWrongOrEmptyTargetChangesNothingAndChargesNothing) {
  using UB = eng::UIBuilder;
  auto* figure = UB::CreateObject("Figure", canvas->transform(), UB::Anchored({0.5f, 0.1f}, {0, 0}, {100, 100}))
                     ->AddComponent<FigureController>();
  // an empty tile of the board: a plain brick in a cell with nothing around it
  eng::GameObject* tileGo = UB::CreateObject("Tile", board->fieldTransform->transform(),
                                             UB::Anchored({0, 0}, board->GetBrickPosition({4, 4}), {100, 100}));
  tileGo->AddComponent<eng::Image>();
  // The tile only sits at the position of (4, 4) and is not entered in the field, so that cell
  // still counts as empty.
  Brick* tile = tileGo->AddComponent<Brick>();
  struct Case {
    BoosterType type;
    eng::Component* target;
  } cases[] = {
      {BoosterType::ClearBrick, figure},                 // not a numbered brick
      {BoosterType::ClearNumber, tile},                  // not a numbered brick
      {BoosterType::Explosion, tile},                    // nothing within the 3 x 3 block
      {BoosterType::ClearHorizontalLine, tile},          // row 4 is empty
      {BoosterType::RemoveFigure, At({1, 1})},           // not a figure
      {BoosterType::RemoveFigure, figure},               // a figure without bricks
  };
  const std::vector<int> rows = board->Numbers();
  for (const Case& c : cases) {
    Use(c.type, c.target);
    EXPECT_EQ(board->Numbers(), rows);
  }
  // One refusal for each of the six cases: a refused use is still reported, only as false.
  EXPECT_EQ(proceeded, std::vector<bool>(6, false));
  // No snapshot may remain from a refused use, or a later undo would take back nothing visible.
  EXPECT_TRUE(board->gameState->fieldSaves.empty());
  EXPECT_EQ(UserProgress::Current().Booster_1(), 2);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 2);
  EXPECT_EQ(UserProgress::Current().Booster_3(), 2);
  // Longer than the explosion effect, so a late completion would have shown up.
  Seconds(1.5f);
  EXPECT_EQ(board->boostersComplete, 0);
}

TEST_F(BoosterDispatch, ASecondTapOnTheSameSelectionDoesNothing) {
  board->HighlightBoosterTarget(BoosterType::ClearBrick, true);
  board->OnHighlightedTargetClick(At({0, 0}));
  // The first click ended the selection, so this one finds no booster waiting, though its target
  // is a valid brick.
  board->OnHighlightedTargetClick(At({1, 0}));
  EXPECT_TRUE(board->Has(1, 0));
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
  EXPECT_EQ(proceeded.size(), 1u);
}

TEST_F(BoosterDispatch, TapsOnBricksReachTheBoosterOnlyWhileOneWaits) {
  // Goes through a tap at a canvas position instead of calling the click handler. With no booster
  // selected, the brick stays.
  Tap(CellCanvas({2, 2}));
  EXPECT_TRUE(board->Has(2, 2));
  board->HighlightBoosterTarget(BoosterType::ClearBrick, true);
  Tap(CellCanvas({2, 2}));
  EXPECT_FALSE(board->Has(2, 2));
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
}

TEST_F(BoosterDispatch, UndoRightAfterABoosterPutsTheBoardBack) {
  const std::vector<int> rows = board->Numbers();
  Use(BoosterType::ClearNumber, At({1, 1}));
  // Lets the three bricks numbered 2 finish disappearing before the undo rebuilds the board.
  Seconds(0.3f);
  Use(BoosterType::Undo, board->fieldTransform.get());
  EXPECT_EQ(proceeded, (std::vector<bool>{true, true}));
  EXPECT_EQ(board->clearGames, 1);
  EXPECT_EQ(board->Numbers(), rows);
  // The undo used up the snapshot that the booster had taken.
  EXPECT_TRUE(board->gameState->fieldSaves.empty());
  // The restored board is also stored, so reloading does not bring back the cleared one.
  EXPECT_EQ(SavedField(), board->gameState->GetField());
}

TEST_F(BoosterDispatch, UndoWithNothingToTakeBackRebuildsTheSameBoardAndReportsFailure) {
  const std::vector<int> rows = board->Numbers();
  const int starts = board->startGames;
  Use(BoosterType::Undo, board->fieldTransform.get());
  EXPECT_EQ(proceeded, (std::vector<bool>{false}));
  // The board is started again even though there was no snapshot, so a false report does not mean
  // that nothing ran.
  EXPECT_EQ(board->startGames, starts + 1);
  EXPECT_EQ(board->Numbers(), rows);
}

TEST_F(BoosterDispatch, APerGameStockEntryGoesOnlyWithAnAppliedBooster) {
  auto preset = std::make_shared<BoosterPreset>();
  preset->name = "Hammer";
  preset->Type = BoosterType::ClearBrick;
  preset->CountToBuy = 1;
  BoostersController& boosters = BoostersController::Instance();
  boosters.SetBoostersConfig({{preset, 2}});
  // Loads the per-game counts from the configuration, giving this preset 2.
  board->SetStartBoosters();
  // The count belongs to a preset rather than a booster type, so the preset in use has to be set
  // before the booster runs.
  boosters.CurrentBooster = preset;
  EXPECT_EQ(boosters.GetBoosterPurchaseCount(*preset), 2);
  // The field is not a numbered brick, so the use is refused and the count stays at 2.
  Use(BoosterType::ClearBrick, board->fieldTransform.get());  // wrong kind
  EXPECT_EQ(boosters.GetBoosterPurchaseCount(*preset), 2);
  Use(BoosterType::ClearBrick, At({0, 0}));
  EXPECT_EQ(boosters.GetBoosterPurchaseCount(*preset), 1);
  // Starting again refills the count from the configuration: 1 goes back to 2.
  board->SetStartBoosters();
  EXPECT_EQ(boosters.GetBoosterPurchaseCount(*preset), 2);
}

TEST_F(BoosterDispatch, SelectionLiftsTheTargetsOfTheTypeAndDeselectionLowersThem) {
  // A target without an applier counts as not lifted, so the check also works on objects that were
  // never selected.
  auto lifted = [](eng::Component* c) {
    auto* applier = c->GetComponent<SortingOrderApplier>();
    return applier && applier->IsLifted();
  };
  // Set before selecting, and the lifted brick's canvas then carries this same order of 30.
  board->SetHighlightSortingOrder(30);
  board->HighlightBoosterTarget(BoosterType::ClearNumber, true);
  EXPECT_TRUE(board->isBoosterSelected);
  EXPECT_TRUE(lifted(At({0, 0})));
  EXPECT_FALSE(lifted(board->fieldTransform.get()));
  EXPECT_EQ(At({2, 2})->GetComponent<eng::Canvas>()->sortingOrder, 30);
  board->HighlightBoosterTarget(BoosterType::ClearNumber, false);
  EXPECT_FALSE(board->isBoosterSelected);
  EXPECT_FALSE(lifted(At({0, 0})));
  // Lowering also removes the canvas from the brick, rather than leaving one with a reset order.
  EXPECT_EQ(At({0, 0})->GetComponent<eng::Canvas>(), nullptr);

  // These types lift the whole field instead of single bricks, in contrast to ClearNumber above.
  for (BoosterType type : {BoosterType::Undo, BoosterType::Explosion, BoosterType::ClearHorizontalLine,
                           BoosterType::ClearVerticalLine}) {
    board->HighlightBoosterTarget(type, true);
    EXPECT_TRUE(lifted(board->fieldTransform.get()));
    EXPECT_FALSE(lifted(At({0, 0})));
    board->HighlightBoosterTarget(type, false);
    EXPECT_FALSE(lifted(board->fieldTransform.get()));
  }
  // Figures are the targets here, so the field stays down, but the type is still recorded.
  board->HighlightBoosterTarget(BoosterType::RemoveFigure, true);
  EXPECT_FALSE(lifted(board->fieldTransform.get()));
  EXPECT_EQ(board->boosterType, BoosterType::RemoveFigure);
}

TEST_F(BoosterDispatch, ALiftedBrickTakesTapsAboveABlocker) {
  using UB = eng::UIBuilder;
  UB::AddImage("Blocker", canvas->transform(), UB::Stretch(), {}, eng::Color(0, 0, 0, 0.4f));
  board->SetHighlightSortingOrder(5);
  // selected but not lifted: the blocker takes the tap
  board->isBoosterSelected = true;
  // The fields are set by hand to skip the lifting that HighlightBoosterTarget does, which leaves
  // a booster waiting under the blocker.
  board->boosterType = BoosterType::ClearBrick;
  Tap(CellCanvas({0, 0}));
  EXPECT_TRUE(board->Has(0, 0));
  // The same tap now gets through, because the brick is lifted to order 5, above the full-size
  // image.
  board->HighlightBoosterTarget(BoosterType::ClearBrick, true);
  Tap(CellCanvas({0, 0}));
  EXPECT_FALSE(board->Has(0, 0));
}

}  // namespace
