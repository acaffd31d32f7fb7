/*
 * Checks the rules of the merge board, from a single drop with its merges, star payments and next
 * piece to boosters, undo, continue and loading a saved game. Boards are written as text rows, top
 * row first, while cells are (x, y) counted from the bottom left. A drop test builds a Game,
 * queues the random draws and calls Drop, which settles the whole move at once and returns a timed
 * list of events. The test then compares those events with the final board and with the GameState
 * record, which must agree with the board because undo and loading work from it.
 */
#include "modes/merge/merge_rules.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "support/board_text.h"
#include "support/scripted_random.h"

namespace {

using Cells = std::vector<Vector2Int>;

// Picks the events of one kind out of a drop's mixed list and keeps their order, so steps[0] is
// the earlier merge. The events are copied, so the result stays valid after the DropResult is
// gone.
template <class E>
std::vector<E> Of(const DropResult& r) {
  std::vector<E> out;
  for (const MergeEvent& e : r.events)
    if (const E* p = std::get_if<E>(&e)) out.push_back(*p);
  return out;
}

// A board of the rules' size from rows (top first), with a piece on hand; the record holds
// the same board, as after the last save.
struct Game {
  MergeRules rules;
  MergeBoard board;
  GameState state;
  ScriptedRandom random;

  Game(MergeRulesConfig config, const std::vector<std::string>& rows, std::vector<int> piece)
      : rules(config) {
    board.field = BoardFromRows(rows);
    // Catches rows that don't match the configured size. It has to be an EXPECT, since the ASSERT
    // macros return from the function and can't be used in a constructor.
    EXPECT_EQ(board.field.Size(), config.bricksCount);
    board.nextBricks = std::move(piece);
    // Without this the record would start out empty, and the snapshot a drop pushes for undo would
    // not hold the starting board.
    MergeRules::WriteBoard(board, state);
  }

  // Plays one drop with exactly the given draws. A draw too many shows up in Errors and a draw too
  // few in Left, so a change in how often the rules ask for a random number fails the test even
  // when the board comes out right.
  DropResult Drop(const Cells& cells, std::vector<int> draws) {
    for (int d : draws) random.Push(d);
    DropResult r = rules.Drop(board, state, cells, random);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(random.Errors().empty()) << random.Errors().front();
    EXPECT_EQ(random.Left(), 0u);
    return r;
  }
  std::string Rows() const { return BoardToRows(board.field); }
};

// With the default of 7, bricks of 7 and up are star bricks and 6 is the top regular number.
MergeRulesConfig Size(int w, int h, int numberForStars = 7) {
  MergeRulesConfig c;
  c.bricksCount = {w, h};
  c.numberForStars = numberForStars;
  return c;
}

// Below the top regular number, here 6, the size of the group doesn't matter: six 5s still make a
// 6. From 6 on, the result is n + k - 1, so three 6s make 8 and four make 9, which is how a bigger
// group ends up paying more stars.
TEST(MergeRules, MergedNumberRisesByOneBelowTheTopAndByTheGroupFromThere) {
  const MergeRules rules(Size(5, 5, 7));
  struct Case {
    int n, k, expected;
  } cases[] = {{1, 3, 2}, {5, 3, 6}, {5, 6, 6}, {6, 3, 8}, {6, 4, 9}, {8, 3, 10}};
  for (const Case& c : cases) EXPECT_EQ(rules.GetMergeNumberUpdate(c.n, c.k), c.expected) << c.n << " x" << c.k;
  EXPECT_EQ(MergeRules::GetColorIndex(6), 5);
}

TEST(MergeRules, ThreeInARowMergeIntoTheDroppedBrickWithTheFarthestWalkingFirst) {
  Game g(Size(5, 3), {
                         ". . . . .",
                         ". . . . .",
                         "2 2 . . .",
                     },
         {2});
  // The first draw sets the size of the next piece, 0 for one brick and 1 for a pair, and the
  // draws after it give the numbers. Here the next piece is a single 4.
  const DropResult r = g.Drop({{2, 0}}, {0, 4});
  ASSERT_TRUE(r.placed);
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 1u);
  const MergeStepEvent& s = steps[0];
  EXPECT_EQ(s.into, Vector2Int(2, 0));
  EXPECT_EQ(s.number, 2);
  EXPECT_EQ(s.newNumber, 3);
  EXPECT_EQ(s.group, (Cells{{2, 0}, {1, 0}, {0, 0}}));
  ASSERT_EQ(s.walks.size(), 2u);
  // A path leaves out the cell the brick starts from and ends on the cell it merges into, so its
  // length is the number of steps walked. A brick waits lockSteps minus that length: the brick at
  // (1, 0) waits 2 - 1 = 1 step.
  EXPECT_EQ(s.walks[1].path, (Cells{{1, 0}, {2, 0}}));
  EXPECT_EQ(s.lockSteps, 2);
  // the nearer brick waits one step so both arrive together
  EXPECT_EQ(s.WalkTarget(0, 0), std::nullopt);
  EXPECT_EQ(s.WalkTarget(0, 1), Vector2Int(2, 0));
  EXPECT_EQ(s.WalkTarget(1, 0), Vector2Int(1, 0));
  EXPECT_EQ(s.WalkTarget(1, 1), Vector2Int(2, 0));
  // Two steps of 0.1 s each. The next piece follows another 0.1 s later, hence the 0.3 further
  // down.
  EXPECT_FLOAT_EQ(s.arriveTime, 0.2f);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . . . .\n. . 3 . .\n");
  // A merge adds its new number to the score, not the sum of the bricks that went into it.
  EXPECT_EQ(g.state.score, 3);
  EXPECT_EQ(r.scoreGained, 3);
  EXPECT_EQ(g.board.nextBricks, (std::vector<int>{4}));
  EXPECT_FLOAT_EQ(r.nextPieceTime, 0.3f);
  EXPECT_EQ(g.state.field, g.board.field.cells);
  EXPECT_EQ(g.state.nextBricks, (std::vector<int>{4}));
  EXPECT_FALSE(r.gameOver);
}

// The dropped 3 joins a plus shape of four, a group of five. The group formula used from the top
// number on would give 3 + 5 - 1 = 7 and so a star brick; below the top the result is just 4.
TEST(MergeRules, FourOrMoreBelowTheTopRiseByOneOnly) {
  Game g(Size(5, 3), {
                         ". 3 . . .",
                         "3 3 . . .",
                         ". 3 . . .",
                     },
         {3});
  const DropResult r = g.Drop({{2, 1}}, {0, 1});
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].groupSize, 5);
  EXPECT_EQ(steps[0].newNumber, 4);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . 4 . .\n. . . . .\n");
}

TEST(MergeRules, AnLShapeWalksAlongTheGroupLongestFirst) {
  Game g(Size(4, 4), {
                         ". . . .",
                         "1 . . .",
                         "1 . . .",
                         "1 1 . .",
                     },
         {1});
  const DropResult r = g.Drop({{2, 0}}, {0, 2});
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 1u);
  const MergeStepEvent& s = steps[0];
  // The longest walk sets the length of the whole step. The four walks take 4, 3, 2 and 1 steps,
  // so they start one after another and all end on the fourth step, at 0.4 s.
  EXPECT_EQ(s.lockSteps, 4);
  ASSERT_EQ(s.walks.size(), 4u);
  // (0,2) walks down the column and along the row
  const BrickWalk* top = nullptr;
  for (const BrickWalk& w : s.walks)
    if (w.from == Vector2Int(0, 2)) top = &w;
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->path, (Cells{{0, 1}, {0, 0}, {1, 0}, {2, 0}}));
  // at the first step only the longest walk moves
  int moving = 0;
  for (std::size_t w = 0; w < s.walks.size(); ++w) moving += s.WalkTarget(w, 0).has_value();
  EXPECT_EQ(moving, 1);
  EXPECT_FLOAT_EQ(s.arriveTime, 0.4f);
  EXPECT_EQ(g.Rows(), ". . . .\n. . . .\n. . . .\n. . 2 .\n");
}

TEST(MergeRules, TheLowerDroppedNumberResolvesFirstAndItsResultJoinsTheOther) {
  // the 2 merges into its own cell as a 3, which the dropped 3's group then takes in
  Game g(Size(5, 3), {
                         ". . . . .",
                         "3 3 . . .",
                         ". . . 2 2",
                     },
         {3, 2});
  // The order shows only on the board. If the 3s went first they would make a 4 at (2, 1) and the
  // 2s would leave a 3 below it, with the same score of 4 + 3 = 7. Taking the 2s first puts their
  // new 3 into the other group, which then counts four bricks and leaves a single 4.
  const DropResult r = g.Drop({{2, 1}, {2, 0}}, {0, 5});
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].into, Vector2Int(2, 0));
  EXPECT_EQ(steps[0].newNumber, 3);
  EXPECT_EQ(steps[0].chain, 0);
  EXPECT_EQ(steps[1].into, Vector2Int(2, 1));
  EXPECT_EQ(steps[1].groupSize, 4);
  EXPECT_EQ(steps[1].newNumber, 4);
  // Each dropped brick that merges runs its own chain, and stepIndex counts from 0 within it. The
  // second chain starts the moment the first one's bricks arrive, without the merge animation
  // pause that separates two steps of the same chain.
  EXPECT_EQ(steps[1].chain, 1);
  EXPECT_EQ(steps[1].stepIndex, 0);
  EXPECT_FLOAT_EQ(steps[1].time, steps[0].arriveTime);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . 4 . .\n. . . . .\n");
  EXPECT_EQ(g.state.score, 7);
}

TEST(MergeRules, TwoSeparateGroupsFromOneDropBothMerge) {
  Game g(Size(5, 4), {
                         "4 . . . .",
                         "4 . . . .",
                         ". . . . .",
                         ". 1 1 . .",
                     },
         {4, 1});
  // turned pair: the 4 above the 1
  const DropResult r = g.Drop({{0, 1}, {0, 0}}, {0, 3});
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 2u);
  // The 1 resolves first although the 4 comes first in the piece, because the order goes by number
  // and not by position in the pair.
  EXPECT_EQ(steps[0].into, Vector2Int(0, 0));
  EXPECT_EQ(steps[0].newNumber, 2);
  EXPECT_EQ(steps[1].into, Vector2Int(0, 1));
  EXPECT_EQ(steps[1].newNumber, 5);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . . . .\n5 . . . .\n2 . . . .\n");
  EXPECT_EQ(g.state.score, 7);
}

TEST(MergeRules, AMergedBrickChainsWithItsNewNeighboursAfterItsAnimation) {
  Game g(Size(5, 3), {
                         ". . . . .",
                         ". 3 3 . .",
                         "2 2 . . .",
                     },
         {2});
  // The three 2s become a 3 at (2, 0), which now touches the 3 at (2, 1) and through it the one at
  // (1, 1). That second merge belongs to the same chain, so it has stepIndex 1.
  const DropResult r = g.Drop({{2, 0}}, {0, 1});
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].stepIndex, 1);
  EXPECT_EQ(steps[1].into, Vector2Int(2, 0));
  EXPECT_EQ(steps[1].number, 3);
  EXPECT_EQ(steps[1].newNumber, 4);
  EXPECT_FLOAT_EQ(steps[1].time, steps[0].arriveTime + MergeRules::kMergeAnimationTime);
  // the next piece waits for the whole chain
  EXPECT_FLOAT_EQ(r.nextPieceTime, steps[1].arriveTime + MergeRules::kNextPieceDelay);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . . . .\n. . 4 . .\n");
  EXPECT_EQ(g.state.score, 3 + 4);
  EXPECT_EQ(g.state.field, g.board.field.cells);
}

TEST(MergeRules, AStarBrickPaysExplodesWithItsNeighboursAndScores) {
  Game g(Size(5, 3, 7), {
                            ". 6 6 . .",
                            "5 5 . 4 .",
                            "3 . . . .",
                        },
         {5});
  // Three 5s make a 6 at (2, 1), which joins the two 6s above it and becomes an 8. The blast
  // covers the 3 by 3 block around that cell, so the 4 at (3, 1) goes with the star brick while
  // the 3 at (0, 0) is out of reach.
  const DropResult r = g.Drop({{2, 1}}, {0, 2});
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[1].newNumber, 8);  // three 6s: 6 + 3 - 1
  const auto formed = Of<StarFormedEvent>(r);
  ASSERT_EQ(formed.size(), 1u);
  EXPECT_EQ(formed[0].cell, Vector2Int(2, 1));
  const float made = formed[0].time;
  EXPECT_FLOAT_EQ(made, steps[1].arriveTime);

  const auto boom = Of<StarExplosionEvent>(r);
  ASSERT_EQ(boom.size(), 1u);
  EXPECT_FLOAT_EQ(boom[0].destroyTime, made + 0.25f);
  EXPECT_FLOAT_EQ(boom[0].effectEndTime, made + 1.0f);
  EXPECT_EQ(boom[0].destroyed, (Cells{{2, 1}, {3, 1}}));
  EXPECT_EQ(boom[0].cells.size(), 9u);

  const auto paid = Of<StarPaidEvent>(r);
  ASSERT_EQ(paid.size(), 1u);
  // A star brick of 7 pays two stars and every number above it one more: 8 pays three and 9 pays
  // four. Each star is worth 1000 points.
  EXPECT_EQ(paid[0].stars, 3);
  EXPECT_EQ(paid[0].bonus, 3000);
  EXPECT_FLOAT_EQ(paid[0].landTime, made + 1.76f);
  EXPECT_EQ(r.starsPaid, 3);
  EXPECT_TRUE(r.starBrickMade);
  EXPECT_EQ(g.state.score, 6 + 8 + 3000);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . . . .\n3 . . . .\n");
  // The next piece waits for the blast at 0.25 s but not for the stars, which land only at 1.76 s.
  // The player can therefore have the new piece while the stars are still in flight.
  EXPECT_FLOAT_EQ(r.nextPieceTime, made + 0.25f + 0.1f);
  // events come in time order
  for (std::size_t i = 1; i < r.events.size(); ++i) EXPECT_LE(EventTime(r.events[i - 1]), EventTime(r.events[i]));
}

TEST(MergeRules, FourOfTheTopRegularNumberPayFourStars) {
  Game g(Size(5, 3, 7), {
                            ". . . . .",
                            "6 6 . 6 .",
                            ". . . . .",
                        },
         {6});
  const DropResult r = g.Drop({{2, 1}}, {0, 1});
  const auto steps = Of<MergeStepEvent>(r);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].newNumber, 9);
  EXPECT_EQ(r.starsPaid, 4);
  EXPECT_EQ(g.state.score, 9 + 4000);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . . . .\n. . . . .\n");
}

TEST(MergeRules, AStarCheckPaysTheLastStarBrickInColumnOrderAndClearsLeftoversUnpaid) {
  // a 7 left from a stage level-up sits later in scan order than the new star
  Game g(Size(5, 5, 7), {
                            ". . . . 7",
                            ". . . . .",
                            ". . . . .",
                            "6 6 . . .",
                            ". . . . 7",
                        },
         {6});
  // The scan goes column by column from the bottom up, and the last star brick it meets is the
  // payer. That is the old 7 at (4, 4), so the move pays two stars rather than the three of the
  // new 8. The paid 7 is still on the board when the leftovers are cleared, so it is listed there
  // together with the one at (4, 0).
  const DropResult r = g.Drop({{2, 1}}, {0, 1});
  const auto paid = Of<StarPaidEvent>(r);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].cell, Vector2Int(4, 4));
  EXPECT_EQ(paid[0].stars, 2);
  const auto leftovers = Of<StarLeftoversClearedEvent>(r);
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_EQ(leftovers[0].number, 7);
  EXPECT_EQ(leftovers[0].cells, (Cells{{4, 0}, {4, 4}}));
  EXPECT_EQ(g.state.score, 8 + 2000);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
  EXPECT_FLOAT_EQ(r.nextPieceTime, leftovers[0].time + MergeRules::kDestroyAnimationTime + 0.1f);
}

TEST(MergeRules, ABrickAlreadyPaidIsSkippedByTheNextCheckWhichPaysItsOwnStarBrick) {
  // the first star's check pays the leftover 7 (last in column order); the second star is
  // made while that 7 still waits for the leftover scan, and pays for itself
  Game g(Size(5, 5, 7), {
                            ". . . . 7",
                            ". . . . .",
                            ". . . . .",
                            "6 . . . 6",
                            ". 6 . 6 .",
                        },
         {6, 6});
  // Both 6s are set by hand, as a dealt pair never repeats a number. Each corner makes an 8.
  // Without the memory of what has been paid, the second check would find the 7 at (4, 4) again
  // and the total would be four stars; skipping it gives 2 + 3 = 5.
  const DropResult r = g.Drop({{0, 0}, {4, 0}}, {0, 1});
  const auto formed = Of<StarFormedEvent>(r);
  ASSERT_EQ(formed.size(), 2u);
  const auto paid = Of<StarPaidEvent>(r);
  ASSERT_EQ(paid.size(), 2u);
  EXPECT_EQ(paid[0].cell, Vector2Int(4, 4));
  EXPECT_EQ(paid[0].stars, 2);
  EXPECT_EQ(paid[1].cell, Vector2Int(4, 0));
  EXPECT_EQ(paid[1].stars, 3);
  EXPECT_EQ(r.starsPaid, 5);
  const auto leftovers = Of<StarLeftoversClearedEvent>(r);
  ASSERT_EQ(leftovers.size(), 1u);
  EXPECT_EQ(leftovers[0].cells, (Cells{{4, 4}}));
  EXPECT_EQ(g.state.score, 8 + 8 + 5000);
  EXPECT_EQ(g.Rows(), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . . . .\n");
}

TEST(MergeRules, AStarCheckOnABoardAtRestPaysOnceAndClearsEveryStarBrick) {
  Game g(Size(3, 3, 7), {
                            "8 . 7",
                            ". 1 .",
                            "7 . .",
                        },
         {2});
  // With no drop there is no merge time to count from, so the event times start at zero: the
  // payment comes at 0.25 s and the landing at 1.76 s.
  const DropResult r = g.rules.StarCheck(g.board, g.state);
  EXPECT_FALSE(r.placed);
  const auto paid = Of<StarPaidEvent>(r);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0].cell, Vector2Int(2, 2));
  EXPECT_FLOAT_EQ(paid[0].time, 0.25f);
  EXPECT_FLOAT_EQ(paid[0].landTime, 1.76f);
  // There is one event for each number, not for each brick: the two 7s share one and the 8 has its
  // own.
  EXPECT_EQ(Of<StarLeftoversClearedEvent>(r).size(), 2u);
  EXPECT_EQ(r.starsPaid, 2);
  EXPECT_EQ(g.state.score, 2000);
  EXPECT_EQ(g.Rows(), ". . .\n. 1 .\n. . .\n");
  EXPECT_EQ(g.state.field, g.board.field.cells);
  EXPECT_EQ(g.board.nextBricks, (std::vector<int>{2}));
  // nothing left to pay: nothing happens
  EXPECT_TRUE(g.rules.StarCheck(g.board, g.state).events.empty());
}

TEST(MergeRules, GameOverWhenTheNextPieceFitsNowhere) {
  Game g(Size(3, 3), {
                         "1 2 3",
                         "4 5 1",
                         "2 3 .",
                     },
         {4});
  // The first draw asks for a pair, but the drop has just filled the last free cell, so the piece
  // is cut to one brick and only one number is drawn. Even that brick has no cell to go to, which
  // ends the game.
  const DropResult r = g.Drop({{2, 0}}, {1, 3});
  EXPECT_TRUE(Of<MergeStepEvent>(r).empty());
  const auto next = Of<NextPieceEvent>(r);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_TRUE(next[0].cut);
  EXPECT_EQ(next[0].numbers, (std::vector<int>{3}));
  EXPECT_TRUE(r.gameOver);
  EXPECT_TRUE(g.state.isGameOver);
  ASSERT_FALSE(Of<GameOverEvent>(r).empty());
  EXPECT_FLOAT_EQ(r.nextPieceTime, 0.1f);
}

TEST(MergeRules, APairThatFitsNowhereBecomesOneBrick) {
  const MergeRules rules(Size(3, 3));
  MergeBoard board{BoardFromRows({
                       "1 . 2",
                       ". 3 .",
                       "4 . 5",
                   }),
                   {}};
  // Four cells are free, but no two of them share a side, so a single brick fits and a pair
  // doesn't.
  EXPECT_TRUE(rules.IsCanPlaceBricks(board.field, 1));
  EXPECT_FALSE(rules.IsCanPlaceBricks(board.field, 2));
  ScriptedRandom random({1, 2});
  const NextPieceResult next = rules.SpawnNextBricks(board, random);
  EXPECT_TRUE(next.cut);
  EXPECT_EQ(board.nextBricks, (std::vector<int>{2}));
  // a restored pair keeps its first brick
  ScriptedRandom again({4});
  // Restoring a piece makes no size draw, since the saved list gives the size. It still makes one
  // number draw for each brick kept, and the cut leaves one, so the 4 is used up and thrown away.
  const std::vector<int> saved{3, 1};
  rules.SpawnNextBricks(board, again, &saved);
  EXPECT_EQ(board.nextBricks, (std::vector<int>{3}));
  EXPECT_EQ(again.Left(), 0u);
}

TEST(MergeRules, APairNeverCarriesOneNumberTwiceAndARestoredPieceKeepsItsNumbers) {
  const MergeRules rules(Size(5, 5, 7));
  MergeBoard board = rules.NewBoard();
  // The 1 asks for a pair and the first 3 is taken. The next two 3s repeat it and are drawn again,
  // and the 5 completes the pair.
  ScriptedRandom random({1, 3, 3, 3, 5});
  rules.SpawnNextBricks(board, random);
  EXPECT_EQ(board.nextBricks, (std::vector<int>{3, 5}));
  EXPECT_EQ(random.Left(), 0u);
  EXPECT_EQ(random.Ranges()[1], (std::pair<int, int>{1, 6}));  // numbers 1 .. numberForStars - 2

  // the draws are made and discarded, redrawn while they repeat a number already in the piece
  ScriptedRandom restore({2, 2, 1});
  // The first 2 is drawn and dropped in favour of the saved 2. For the second brick the draw of 2
  // repeats a number already in the piece, so it is drawn again as 1, and then the saved 4 is
  // used.
  const std::vector<int> saved{2, 4};
  rules.SpawnNextBricks(board, restore, &saved);
  EXPECT_EQ(board.nextBricks, saved);
  EXPECT_EQ(restore.Left(), 0u);
  EXPECT_TRUE(restore.Errors().empty());
}

TEST(MergeRules, ADropThatDoesNotFitChangesNothing) {
  Game g(Size(3, 3), {
                         ". . .",
                         ". 2 .",
                         ". . .",
                     },
         {1, 3});
  const std::string before = g.Rows();
  struct Case {
    Cells cells;
  } cases[] = {{{{1, 1}, {2, 1}}}, {{{2, 2}, {3, 2}}}, {{{0, 0}}}, {{{0, 0}, {0, 0}}}};
  // The cases are a taken cell, a cell off the board, one cell for two bricks, and the same cell
  // twice. A refused drop must return before it draws or saves anything; a snapshot left behind
  // would give the player an undo step that does nothing.
  for (const Case& c : cases) {
    const DropResult r = g.Drop(c.cells, {});
    EXPECT_FALSE(r.placed);
    EXPECT_TRUE(g.state.fieldSaves.empty());
    EXPECT_EQ(g.Rows(), before);
    EXPECT_EQ(g.board.nextBricks, (std::vector<int>{1, 3}));
  }
}

TEST(MergeRules, EachDropPushesTheBoardAsLastSavedForUndo) {
  Game g(Size(3, 3), {
                         ". . .",
                         ". . .",
                         "1 1 .",
                     },
         {1});
  g.state.SetScore(40);
  // The snapshot is taken before the drop changes anything, so it holds the score of 40 and not
  // the 42 that follows from merging the three 1s into a 2.
  const GameSave before{40, g.state.field, g.state.nextBricks};
  g.Drop({{2, 0}}, {0, 2});
  ASSERT_EQ(g.state.fieldSaves.size(), 1u);
  EXPECT_EQ(g.state.fieldSaves.back(), before);

  g.random.Push(1);  // the restored piece still draws
  const BoosterResult undo = g.rules.ExecuteBooster(g.board, g.state, BoosterType::Undo, {}, g.random);
  EXPECT_TRUE(undo.proceeded);
  EXPECT_EQ(g.Rows(), ". . .\n. . .\n1 1 .\n");
  EXPECT_EQ(g.board.nextBricks, (std::vector<int>{1}));
  EXPECT_EQ(g.state.score, 40);
  // nothing left to take back: the saved board is rebuilt unchanged and the undo fails
  g.random.Push(1);
  EXPECT_FALSE(g.rules.ExecuteBooster(g.board, g.state, BoosterType::Undo, {}, g.random).proceeded);
  EXPECT_EQ(g.Rows(), ". . .\n. . .\n1 1 .\n");
  EXPECT_TRUE(g.random.Errors().empty());
}

TEST(MergeRules, ContinueClearsTheSecondRowFromTheTopARandomRowAndARandomColumn) {
  Game g(Size(4, 4), {
                         "1 2 3 4",
                         "2 3 4 1",
                         "3 4 1 2",
                         "4 1 2 3",
                     },
         {5, 2});
  g.state.isGameOver = true;
  g.state.countContinue = 1;
  g.state.SaveGameState();
  // The column is drawn before the row, although the column is cleared last. Swapping the two
  // draws in the rules would clear row 3 and column 0 here.
  g.random.Push(3);  // column
  g.random.Push(0);  // row
  const ContinueResult r = g.rules.ContinueGame(g.board, g.state, g.random);
  EXPECT_EQ(r.x, 3);
  EXPECT_EQ(r.y, 0);
  ASSERT_EQ(r.clears.size(), 3u);
  EXPECT_EQ(r.clears[0].destroyed.front(), Vector2Int(0, 2));
  EXPECT_EQ(r.clears[2].destroyed, (Cells{{3, 1}, {3, 3}}));  // rows 0 and 2 already went
  EXPECT_EQ(g.Rows(), "1 2 3 .\n. . . .\n3 4 1 .\n. . . .\n");
  EXPECT_FALSE(g.state.isGameOver);
  EXPECT_EQ(g.state.countContinue, 2);
  // Continuing empties the undo list, so no undo can lead back to the board that ended the game.
  EXPECT_TRUE(g.state.fieldSaves.empty());
  EXPECT_EQ(g.board.nextBricks, (std::vector<int>{5, 2}));
  EXPECT_EQ(g.state.field, g.board.field.cells);
}

TEST(MergeRules, EachBoosterClearsItsCells) {
  const std::initializer_list<std::string> rows = {
      "1 2 . 4",
      "2 . 2 1",
      "3 2 1 .",
      "4 1 3 2",
  };
  struct Case {
    BoosterType type;
    Vector2Int target;
    bool acted;
    float completion;
    std::string after;
  } cases[] = {
      {BoosterType::ClearBrick, {1, 1}, true, 0.25f, "1 2 . 4\n2 . 2 1\n3 . 1 .\n4 1 3 2\n"},
      {BoosterType::ClearBrick, {1, 2}, false, 0.f, "1 2 . 4\n2 . 2 1\n3 2 1 .\n4 1 3 2\n"},
      {BoosterType::ClearNumber, {0, 2}, true, 0.25f, "1 . . 4\n. . . 1\n3 . 1 .\n4 1 3 .\n"},
      {BoosterType::ClearNumber, {2, 3}, false, 0.f, "1 2 . 4\n2 . 2 1\n3 2 1 .\n4 1 3 2\n"},
      {BoosterType::Explosion, {0, 0}, true, 1.0f, "1 2 . 4\n2 . 2 1\n. . 1 .\n. . 3 2\n"},
      {BoosterType::Explosion, {2, 3}, true, 1.0f, "1 . . .\n2 . . .\n3 2 1 .\n4 1 3 2\n"},
      {BoosterType::ClearHorizontalLine, {3, 2}, true, 0.25f, "1 2 . 4\n. . . .\n3 2 1 .\n4 1 3 2\n"},
      {BoosterType::ClearVerticalLine, {3, 1}, true, 0.25f, "1 2 . .\n2 . 2 .\n3 2 1 .\n4 1 3 .\n"},
      {BoosterType::ClearVerticalLine, {2, 0}, true, 0.f, "1 2 . 4\n2 . . 1\n3 2 . .\n4 1 . 2\n"},
  };
  for (const Case& c : cases) {
    // Boosters change the board, so each case starts from a fresh game.
    Game g(Size(4, 4), rows, {3});
    const BoosterResult r = g.rules.ExecuteBooster(g.board, g.state, c.type, c.target, g.random);
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_TRUE(r.proceeded);
    // A snapshot is taken even when the booster finds nothing to clear, as with an empty target
    // cell for ClearBrick or ClearNumber. Whether anything happened is told by acted, not by
    // proceeded. Explosion acts on an empty target too, since it only needs bricks around it.
    EXPECT_TRUE(r.snapshotTaken);
    EXPECT_EQ(g.state.fieldSaves.size(), 1u);
    EXPECT_EQ(r.acted, c.acted);
    if (c.acted) {
      EXPECT_FLOAT_EQ(r.completionTime, c.completion);
      EXPECT_EQ(g.state.field, g.board.field.cells);
    }
    EXPECT_EQ(g.Rows(), c.after);
    EXPECT_EQ(g.board.nextBricks, (std::vector<int>{3}));
  }
}

TEST(MergeRules, RemoveFigureDealsAFreshPieceWithoutASnapshot) {
  Game g(Size(3, 3), {". . .", ". . .", ". . ."}, {1, 2});
  // The old piece is not restored, so this deal draws a size first: 0 for one brick, then its
  // number 4.
  g.random.Push(0);
  g.random.Push(4);
  const BoosterResult r = g.rules.ExecuteBooster(g.board, g.state, BoosterType::RemoveFigure, {}, g.random);
  EXPECT_TRUE(r.proceeded);
  EXPECT_FALSE(r.snapshotTaken);
  EXPECT_TRUE(g.state.fieldSaves.empty());
  EXPECT_EQ(g.board.nextBricks, (std::vector<int>{4}));
  EXPECT_EQ(g.state.nextBricks, (std::vector<int>{4}));
}

TEST(MergeRules, LoadGameResumesOnlyASoundUnfinishedBoard) {
  const MergeRules rules(Size(2, 2));
  MergeBoard board;
  ScriptedRandom random;

  GameState over;
  over.field = {1, 0, 0, 2};
  over.nextBricks = {3};
  over.isGameOver = true;
  // A finished game leaves the board empty, while a record that lacks only its piece gets its
  // bricks back.
  EXPECT_FALSE(rules.LoadGame(over, board, random).resumed);
  EXPECT_EQ(board.field.cells, (std::vector<int>{0, 0, 0, 0}));

  GameState wrongSize;
  wrongSize.field = {1, 0, 0};
  wrongSize.nextBricks = {3};
  EXPECT_FALSE(rules.LoadGame(wrongSize, board, random).resumed);

  // no piece: the bricks come back and a new game starts over them
  GameState noPiece;
  // A negative cell is read as empty instead of making the whole board unusable, so -4 comes back
  // as 0.
  noPiece.field = {1, 0, -4, 2};
  EXPECT_FALSE(rules.LoadGame(noPiece, board, random).resumed);
  EXPECT_EQ(board.field.cells, (std::vector<int>{1, 0, 0, 2}));

  GameState good;
  good.field = {1, 2, 0, 0};
  good.nextBricks = {3, 4};
  // One draw for each saved brick. Neither 1 repeats a number in the piece, so nothing is drawn
  // again.
  random.Push(1);
  random.Push(1);
  const LoadGameResult loaded = rules.LoadGame(good, board, random);
  EXPECT_TRUE(loaded.resumed);
  EXPECT_EQ(board.nextBricks, (std::vector<int>{3, 4}));
  EXPECT_EQ(board.field.cells, good.field);

  // a damaged piece is no piece: the bricks stay and a new game starts over them
  for (const std::vector<int>& piece : {std::vector<int>{0, 2}, std::vector<int>{2, 5, 1}, std::vector<int>{-1}}) {
    GameState damaged;
    damaged.field = {0, 3, 0, 0};
    damaged.nextBricks = piece;
    eng::Debug::BeginCapture();
    EXPECT_FALSE(rules.LoadGame(damaged, board, random).resumed) << piece.size();
    EXPECT_TRUE(eng::Debug::CapturedContains("[MergeRules] The saved piece"));
    eng::Debug::EndCapture();
    EXPECT_EQ(board.field.cells, damaged.field);
  }
  // Only the successful load had draws queued. An empty error list therefore also shows that the
  // refused loads asked for no random number.
  EXPECT_TRUE(random.Errors().empty());
  EXPECT_EQ(random.Left(), 0u);
}

TEST(MergeRules, NewGameClearsTheRecordsGameButKeepsTheBest) {
  GameState state;
  state.SetScore(300);
  state.isGameOver = true;
  state.SaveGameState();
  int updates = 0;
  // The listener is added after the setup, so only the reset itself is counted. It must notify
  // once, however many fields it clears.
  state.StateUpdate.Add([&] { ++updates; });
  MergeRules::NewGame(state);
  EXPECT_EQ(state.score, 0);
  EXPECT_EQ(state.topScore, 300);
  EXPECT_FALSE(state.isGameOver);
  EXPECT_TRUE(state.fieldSaves.empty());
  EXPECT_EQ(updates, 1);
}

TEST(MergeRules, StarCheckOnItsOwnPaysOneAndLeftoversGoWithTheirNumber) {
  const MergeRules rules(Size(3, 3, 7));
  Grid<int> field = BoardFromRows({
      "8 . 7",
      ". 1 .",
      "7 . 1001",
  });
  // The check only picks the payer and leaves the field as it is, which is why (2, 2) still turns
  // up among the leftovers. A cell of 1001 is above the highest number the board allows, so it
  // neither counts as a star brick nor gets cleared.
  const StarCheckResult check = rules.CheckStarBricks(field);
  EXPECT_TRUE(check.found);
  ASSERT_TRUE(check.paidCell.has_value());
  EXPECT_EQ(*check.paidCell, Vector2Int(2, 2));
  EXPECT_EQ(check.stars, 2);
  const auto cleared = rules.ClearStarLeftovers(field);
  ASSERT_EQ(cleared.size(), 2u);
  EXPECT_EQ(cleared[0].number, 7);
  EXPECT_EQ(cleared[0].cells, (Cells{{0, 0}, {2, 2}}));
  EXPECT_EQ(cleared[1].number, 8);
  EXPECT_EQ(BoardToRows(field), ". . .\n. 1 .\n. . 1001\n");
  EXPECT_FALSE(rules.CheckStarBricks(field).found);
}

TEST(MergeRules, NextPieceBricksSitEitherSideOfTheCentre) {
  // The first two arguments are the brick's index and the size of the piece. A single brick sits
  // on the centre, and a pair sits at equal distances on either side of it, the first brick on the
  // left.
  EXPECT_EQ(MergeRules::NextBrickPosition(0, 1, 100, 0.5f), eng::Vector2(0, 0));
  EXPECT_EQ(MergeRules::NextBrickPosition(0, 2, 100, 0.5f), eng::Vector2(-60, 0));
  EXPECT_EQ(MergeRules::NextBrickPosition(1, 2, 100, 0.5f), eng::Vector2(60, 0));
}

}  // namespace

namespace {

// Numbers no play can make (and whose merges would overflow) and boards of another size are
// refused at load, each with its line.
TEST(MergeRules, ASavedBoardBeyondWhatItAllowsIsRefusedWithALine) {
  const MergeRules rules(Size(2, 2));
  struct Case {
    const char* name;
    std::vector<int> field, piece;
    std::string line;
  } cases[] = {
      {"the largest int", {1, 2147483647, 0, 0}, {1}, "holds the number 2147483647, beyond the board's 1000"},
      {"one past a star brick", {1001, 0, 0, 0}, {1}, "holds the number 1001, beyond the board's 1000"},
      {"a piece beyond", {1, 0, 0, 0}, {2147483647}, "The saved piece of 1 bricks is damaged"},
      {"another size", {1, 2, 3}, {1}, "The saved board has 3 cells where this board has 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameState saved;
    saved.field = c.field;
    saved.nextBricks = c.piece;
    MergeBoard board;
    ScriptedRandom random;
    eng::Debug::BeginCapture();
    EXPECT_FALSE(rules.LoadGame(saved, board, random).resumed);
    EXPECT_TRUE(eng::Debug::CapturedContains(c.line));
    eng::Debug::EndCapture();
    // A refusal must not leave the bad number behind, because a new game may start over the bricks
    // that were read.
    for (int n : board.field.cells) EXPECT_LE(n, MergeRules::kMaxNumber);
  }
  GameState top;
  // The limit itself is allowed: 1000 loads where 1001 is refused.
  top.field = {1000, 0, 0, 0};
  top.nextBricks = {1};
  MergeBoard board;
  ScriptedRandom random;
  random.Push(1);
  EXPECT_TRUE(rules.LoadGame(top, board, random).resumed);
}

}  // namespace
