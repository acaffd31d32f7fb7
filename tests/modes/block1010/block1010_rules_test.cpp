// The 1010 board's rules on their own: shapes and their numbers, the saved form of a cell, line
// clears with stones, merges with stars and breaking stones, the continue's cross, the daily
// goal and the journey set-ups.
#include <gtest/gtest.h>

#include <set>

#include "block1010_fixture.h"
#include "board/level.h"
#include "engine/log.h"
#include "modes/block1010/block1010_rules.h"

namespace {
using namespace Block1010Rules;
using b1010::FromRows;
using b1010::ToRows;

TEST(Block1010Shapes, ElevenShapesOfOneToFourBricksTurnByQuarters) {
  const int bricks[kShapeCount] = {1, 2, 3, 4, 3, 4, 4, 4, 4, 4, 4};
  for (int i = 0; i < kShapeCount; ++i) EXPECT_EQ(Shape(i).BrickCount(), bricks[i]) << i;
  struct Case {
    int shape;
    float turn;
    int width, height;
  } cases[] = {{3, 0, 4, 1}, {3, 90, 1, 4}, {3, 270, 1, 4}, {3, 180, 4, 1}, {6, 90, 2, 3}, {8, 0, 3, 2}};
  for (const Case& c : cases) {
    int w = 0, h = 0;
    for (const Vector2Int& o : ShapeOffsets(c.shape, c.turn)) {
      w = std::max(w, o.x + 1);
      h = std::max(h, o.y + 1);
    }
    EXPECT_EQ(w, c.width) << c.shape << " turned " << c.turn;
    EXPECT_EQ(h, c.height) << c.shape << " turned " << c.turn;
  }
}

TEST(Block1010Shapes, NumbersRunOnByOneFromTheBottomRowWrappingBelowFour) {
  struct Case {
    int shape, start;
    std::vector<int> numbers;
  } cases[] = {
      {6, 2, {2, 3, 0, 1}},  // bottom row 2 3 0, the top brick 1
      {5, 3, {3, 0, 1, 2}},
      {0, 0, {0}},
      {2, 3, {3, 0, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(FigureNumbers(Shape(c.shape), c.start), c.numbers) << c.shape;
}

TEST(Block1010Record, ACellIsStoredSoThatZeroMeansEmpty) {
  struct Case {
    int cell, saved;
  } cases[] = {{kEmpty, 0}, {0, 1}, {3, 4}, {kStone, -1}, {5, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeCell(c.cell), c.saved) << c.cell;
    EXPECT_EQ(DecodeCell(c.saved), c.cell) << c.saved;
  }
  bool valid = true;
  EXPECT_EQ(DecodeCell(-7, &valid), kEmpty);
  EXPECT_FALSE(valid);
  const Board board = FromRows({"0 . S", "3 0 ."});
  Board back;
  ASSERT_TRUE(DecodeBoard(EncodeBoard(board), 3, 2, back));
  EXPECT_EQ(ToRows(back), ToRows(board));
  EXPECT_FALSE(DecodeBoard(EncodeBoard(board), 2, 2, back)) << "a board of another size";
}

TEST(Block1010Lines, FullRowsAndColumnsClearOnceAndStonesHoldTheirLines) {
  Board ten(10, 10, kEmpty);
  for (int i = 0; i < 10; ++i) ten[{i, 4}] = ten[{6, i}] = i % 4;
  EXPECT_EQ(LineClearCells(ten).size(), 19u) << "the crossing cell once";

  struct Case {
    std::vector<std::string> rows;
    std::size_t cleared;
  } cases[] = {
      {{"1 2 3", ". . .", ". . ."}, 3},
      {{"1 S 3", ". . .", ". . ."}, 0},
      {{"1 . .", "1 . .", "0 . ."}, 3},
      {{"S . .", "1 . .", "0 2 1"}, 3},  // the stone column stays, the bottom row goes
      {{"0 1 2", "0 1 2", "0 1 2"}, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(LineClearCells(FromRows(c.rows)).size(), c.cleared) << c.rows[0];
}

TEST(Block1010Merges, MergeNumbersFollowTheGroupSize) {
  struct Case {
    int base, group, stars, after;
  } cases[] = {{0, 2, 6, 5}, {3, 3, 6, 6}, {1, 4, 6, 7}, {5, 2, 6, 6}, {6, 3, 6, 8}};
  for (const Case& c : cases) EXPECT_EQ(GetMergeNumberUpdate(c.base, c.group, c.stars), c.after) << c.base;
  EXPECT_EQ(StarsFor(5), 1);
  EXPECT_EQ(StarsFor(6), 2);
  EXPECT_EQ(StarsFor(4), 0);
}

struct DropCase {
  const char* name;
  std::vector<std::string> before;
  std::vector<Vector2Int> cells;
  std::vector<int> numbers;
  std::vector<std::string> after;
  int points;
  int stars;
  int stones;
  bool starBrick;
};

class Block1010Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Block1010Drop, SettlesTheBoard) {
  const DropCase& c = GetParam();
  Board board = FromRows(c.before);
  const DropResult r = Drop(board, c.cells, c.numbers);
  EXPECT_EQ(ToRows(board), ToRows(FromRows(c.after)));
  EXPECT_EQ(r.points, c.points);
  EXPECT_EQ(r.stars, c.stars);
  EXPECT_EQ(r.stonesBroken, c.stones);
  EXPECT_EQ(r.starBrickMade, c.starBrick);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Block1010Drop,
    ::testing::Values(
        DropCase{"NoEqualNeighbour", {". . .", ". 2 .", ". . ."}, {{0, 0}}, {1}, {". . .", ". 2 .", "1 . ."}, 1, 0, 0, false},
        // a pair merges into the placed brick: 5, one star, and the brick goes
        DropCase{"Pair", {". . .", ". . .", "1 . ."}, {{1, 0}}, {1}, {". . .", ". . .", ". . ."}, 1 + 5 + 100, 1, 0, false},
        // three make 6: two stars and a star brick
        DropCase{"Three", {". . .", "2 . .", "2 . ."}, {{1, 0}}, {2}, {". . .", ". . .", ". . ."}, 1 + 6 + 200, 2, 0, true},
        // a zero merges like any number
        DropCase{"Zeros", {". . .", ". . .", ". 0 ."}, {{0, 0}}, {0}, {". . .", ". . .", ". . ."}, 106, 1, 0, false},
        // stones beside the absorbed brick and beside the target break
        DropCase{"Stones",
                 {"S . . .", "3 S . .", "3 . . S"},
                 {{2, 0}},
                 {1},
                 {"S . . .", "3 S . .", "3 . 1 S"},
                 1,
                 0,
                 0,
                 false},
        DropCase{"StonesBreak",
                 {"S . . .", "1 S . .", "1 . . ."},
                 {{1, 0}},
                 {1},
                 {". . . .", ". . . .", ". . . ."},
                 1 + 6 + 200,
                 2,
                 2,
                 true},
        // a placed brick that its line took starts no merge, though a 1 still touches its cell
        DropCase{"ClearedByTheLine", {". . .", "1 . .", "2 3 ."}, {{2, 0}}, {1}, {". . .", "1 . .", ". . ."}, 1 + 3, 0, 0, false},
        // two placed bricks of one group: one target, the other absorbed
        DropCase{"TwoPlacedInOneGroup", {". . .", ". . .", "3 . ."}, {{1, 0}, {1, 1}}, {3, 3}, {". . .", ". . .", ". . ."}, 2 + 6 + 200, 2, 0, true},
        // a stone keeps its row from clearing; the placed 0 merges with nothing
        DropCase{"StoneRow", {". . .", ". . .", "2 S ."}, {{2, 0}}, {0}, {". . .", ". . .", "2 S 0"}, 1, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Block1010Merges, TheLowestPlacedNumberMergesFirst) {
  // the 0 goes first and takes its pair; the 2 then finds its own
  Board board = FromRows({". . . . .", "0 . . 2 .", ". . . . ."});
  const DropResult r = Drop(board, {{2, 1}, {1, 1}}, {2, 0});
  ASSERT_EQ(r.merges.size(), 2u);
  EXPECT_EQ(r.merges[0].target, (Vector2Int{1, 1}));
  EXPECT_EQ(r.merges[0].before, 0);
  EXPECT_EQ(r.merges[1].target, (Vector2Int{2, 1}));
  // the walkers' paths end on the target
  EXPECT_EQ(r.merges[0].paths[0], (std::vector<Vector2Int>{{1, 1}}));
}

TEST(Block1010Merges, AWalkFollowsTheGroupToTheTarget) {
  Board board = FromRows({"1 1 .", ". 1 .", ". . .", ". . ."});
  const DropResult r = Drop(board, {{1, 1}}, {1});
  ASSERT_EQ(r.merges.size(), 1u);
  const MergeStep& m = r.merges[0];
  EXPECT_EQ(m.after, 7);
  ASSERT_EQ(m.absorbed.size(), 3u);
  // the far corner walks two cells, through its group
  for (std::size_t i = 0; i < m.absorbed.size(); ++i)
    if (m.absorbed[i] == Vector2Int{0, 3}) EXPECT_EQ(m.paths[i], (std::vector<Vector2Int>{{1, 3}, {1, 2}, {1, 1}}));
}

TEST(Block1010Fit, AFigureFitsOnlyOnFreeCellsOfTheBoard) {
  const Board board = FromRows({". . S", ". 1 .", ". . ."});
  EXPECT_TRUE(CanPlace(board, FigureCells({0, 0}, ShapeOffsets(1, 0))));
  EXPECT_FALSE(CanPlace(board, FigureCells({1, 1}, ShapeOffsets(0, 0)))) << "on a brick";
  EXPECT_FALSE(CanPlace(board, FigureCells({2, 2}, ShapeOffsets(0, 0)))) << "on a stone";
  EXPECT_FALSE(CanPlace(board, FigureCells({2, 0}, ShapeOffsets(1, 0)))) << "over the edge";
  EXPECT_FALSE(FitsAnywhere(board, ShapeOffsets(3, 0)));
  EXPECT_TRUE(FitsAnywhere(board, ShapeOffsets(2, 90)));
}

TEST(Block1010Continue, TheCrossTakesBricksAndLeavesStones) {
  Board board(8, 8, 1);
  board[{3, 0}] = kStone;
  board[{0, 4}] = kStone;
  const std::vector<Vector2Int> cells = ContinueCells(board, 3, 5);
  EXPECT_EQ(cells.size(), 3u * 8u * 2u - 9u - 2u);
  for (const Vector2Int& c : cells) {
    EXPECT_TRUE(IsBrick(board[c]));
    EXPECT_TRUE((c.x >= 3 && c.x <= 5) || (c.y >= 3 && c.y <= 5)) << c;
  }
  // a smaller board takes the part of the cross it has
  EXPECT_EQ(ContinueCells(Board(5, 5, 0), 3, 5).size(), 2u * 5u * 2u - 4u);
}

TEST(Block1010Daily, TheGoalFollowsTheDayOfTheMonth) {
  struct Case {
    int day, goal;
  } cases[] = {{9, 30}, {7, 10}, {14, 10}, {21, 10}, {28, 10}, {1, 20}, {3, 15}, {4, 25}, {5, 20}, {6, 10}, {31, 15}};
  for (const Case& c : cases) EXPECT_EQ(DailyGoal(c.day), c.goal) << c.day;
}

// ---- journey levels ----

Level LevelWith(std::vector<std::pair<std::string, int>> goals) {
  Level level;
  level.num = 7;
  level.size = {5, 7};
  level.Blocks = std::vector<LevelBlock>(35);
  for (const auto& [name, count] : goals) {
    Target t;
    t.targetName = name;
    auto kind = std::make_shared<TargetScriptable>();
    kind->name = name;
    kind->targetSprites = {SpriteObject{}};
    t.target = kind;
    t.count.values[0] = count;
    level.targets.push_back(t);
  }
  return level;
}

TEST(Block1010Journey, GoalKindsAndCountsComeFromTheLevelsTargets) {
  struct Case {
    const char* name;
    int count;
    int kind, stars, score;
  } cases[] = {
      {"EmptyStarGoal", 40, 1, 40, 0},
      {"FixedBlocks_w_StarGoal", 6, 3, 6, 0},
      {"FixedBlocks_w_ScoreGoal", 900, 2, 0, 900},
      // a plain score goal plays as the score goal it is, so it can be won
      {"EmptyScoreGoal", 800, 2, 0, 800},
  };
  for (const Case& c : cases) {
    ScriptedRandom rng;
    const JourneySetup s = SetUpJourney(LevelWith({{c.name, c.count}}), 8, 8, rng);
    EXPECT_EQ(s.goalKind, c.kind) << c.name;
    EXPECT_EQ(s.goal_Star, c.stars) << c.name;
    EXPECT_EQ(s.goal_Score, c.score) << c.name;
  }
}

TEST(Block1010Journey, AStoneLevelWithoutStonesGetsNineOnDistinctEmptyCells) {
  Level level = LevelWith({{"DefaultStoneGoal", 1}});
  level.Blocks[0] = LevelBlock{};
  level.Blocks[0].type = BlocksTypes::Item;
  level.Blocks[0].color = 2;  // top-left of the layout: board cell (0, 6), number 1
  ScriptedRandom rng;
  for (int i = 0; i < 9; ++i) rng.Push(0);  // always the first free cell left
  const JourneySetup s = SetUpJourney(level, 8, 8, rng);
  EXPECT_EQ(s.goalKind, 0);
  EXPECT_EQ(s.goal_Stone, 9);
  EXPECT_EQ(CountStones(s.board), 9);
  EXPECT_EQ(s.board[(Vector2Int{0, 6})], 1) << "the level's brick keeps its cell";
  std::set<int> stoneCells;
  for (std::size_t i = 0; i < s.board.cells.size(); ++i)
    if (IsStone(s.board.cells[i])) stoneCells.insert(static_cast<int>(i));
  EXPECT_EQ(stoneCells.size(), 9u);
}

// The shipped set: every level reads without a mend, fits the board, and its goal can be met
// (stone levels place the stones they ask for).
TEST(Block1010Journey, EveryShippedLevelReadsCleanlyAndStoneLevelsPlaceTheirStones) {
  int stoneLevels = 0;
  for (int n = 1; n <= 50; ++n) {
    SCOPED_TRACE(n);
    eng::Debug::BeginCapture();
    Level level;
    ASSERT_TRUE(Level::TryLoad(n, level, Level::kBlock1010Set));
    EXPECT_FALSE(eng::Debug::CapturedContains("[Level]")) << "the asset needed mending";
    ScriptedRandom rng;
    const JourneySetup s = SetUpJourney(level, 8, 8, rng);
    if (s.goalKind == 0) {
      ++stoneLevels;
      EXPECT_GE(s.goal_Stone, 3);
      EXPECT_EQ(CountStones(s.board), s.goal_Stone);
    } else {
      EXPECT_EQ(s.goalKind, 1);
      EXPECT_GE(s.goal_Star, 2);
    }
    EXPECT_TRUE(rng.Errors().empty()) << "a shipped stone level drew random stones";
  }
  EXPECT_GE(stoneLevels, 25);
  // A set name that is not one of the game's own reads the shared levels.
  eng::Debug::BeginCapture();
  Level level;
  EXPECT_TRUE(Level::TryLoad(1, level, "../Levels"));
  EXPECT_TRUE(eng::Debug::CapturedContains("is not a level set"));
}

TEST(Block1010Journey, LevelItemsPlaceBricksAndStonesByColour) {
  Level level = LevelWith({{"EmptyStarGoal", 3}});
  const int colours[] = {0, 1, 2, 3, 4, 5, 6, 11};
  for (int x = 0; x < 5; ++x) {
    level.Blocks[static_cast<std::size_t>(x)].type = BlocksTypes::Item;
    level.Blocks[static_cast<std::size_t>(x)].color = colours[x];
    level.Blocks[static_cast<std::size_t>(5 + x)].type = BlocksTypes::Item;
    level.Blocks[static_cast<std::size_t>(5 + x)].color = colours[x + 3 < 8 ? x + 3 : 7];
  }
  ScriptedRandom rng;
  const JourneySetup s = SetUpJourney(level, 5, 7, rng);
  // layout row 0 is the board's top row
  EXPECT_EQ(ToRows(s.board).substr(0, 20), ". 0 1 2 3\n2 3 . . S\n");
  EXPECT_EQ(s.goal_Stone, 1);
}

TEST(Block1010Journey, BlockGoalsThisBoardCannotCountPlayAsStones) {
  for (const char* name : {"RemoveFixedBlocks", "RemoveFixedBlocks_w_Scrollingboard"}) {
    Level level = LevelWith({{name, 4}});
    for (int x = 0; x < 3; ++x) {
      level.Blocks[static_cast<std::size_t>(30 + x)].type = BlocksTypes::ItemFixed;  // bottom layout row
      level.Blocks[static_cast<std::size_t>(30 + x)].color = x + 1;
    }
    ScriptedRandom rng;
    const JourneySetup s = SetUpJourney(level, 8, 8, rng);
    EXPECT_EQ(s.goalKind, 0) << name;
    EXPECT_EQ(s.goal_Stone, 3) << name;
    EXPECT_EQ(s.goal_Block_Sub[1] + s.goal_Block_Sub[2] + s.goal_Block_Sub[3], 3) << name;
    EXPECT_TRUE(IsStone(s.board[(Vector2Int{0, 0})])) << name;
  }
}

TEST(Block1010Start, NineStartingBricksOnDistinctCells) {
  Board board(8, 8, kEmpty);
  ScriptedRandom rng;
  for (int i = 0; i < 9; ++i) {
    rng.Push(0);
    rng.Push(i % 4);
  }
  const std::vector<Vector2Int> cells = SpawnStartingBricks(board, rng);
  EXPECT_EQ(cells.size(), 9u);
  int bricks = 0;
  for (int v : board.cells) bricks += IsBrick(v);
  EXPECT_EQ(bricks, 9);
  EXPECT_TRUE(rng.Errors().empty());
}

}  // namespace
