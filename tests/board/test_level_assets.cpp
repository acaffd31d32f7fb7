/*
 * Checks how level files become Level objects: a sound file comes back unchanged, small faults are
 * mended, and a file that cannot be used gives way to a plain star level. The tests of faults and
 * of the round trip copy the goal kinds to a temporary folder, write their own level files there
 * and then point the resource root at it, while the journey test reads the shipped levels.
 * Captured log lines are part of the result, since a clean load must be silent and a mended one
 * must name its faults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "board/level.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "support/temp_dir.h"

class LevelAssets : public ::testing::Test {
 protected:
  // The resource root outlives a single test, so it is set again at both ends; otherwise the next
  // test could look in a temporary folder that is gone.
  void SetUp() override { eng::Resources::SetRoot(""); }
  void TearDown() override { eng::Resources::SetRoot(""); }
  // A data folder of the test's own, with the game's goal kinds in it.
  void UseOwnData() {
    for (const std::string& name : TargetScriptable::KnownNames()) {
      auto text = eng::Resources::LoadText(std::string(TargetScriptable::kFolder) + name);
      ASSERT_TRUE(text) << name;
      dir.Write("data/Targets/" + name + ".json", *text);
    }
    // The root moves only after the loop, because LoadText above still has to read the goal kinds
    // from the game's own data.
    eng::Resources::SetRoot(dir / "data");
  }
  void WriteLevel(int n, const std::string& text) { dir.Write("data/Levels/Level_" + std::to_string(n) + ".json", text); }

  // The level that stands in for an unusable file: 5 x 7, so 35 cells, with one star goal of 3. It
  // carries the number that was asked for, whatever the file says.
  static void ExpectFallback(const Level& level, int num) {
    EXPECT_EQ(level.num, num);
    EXPECT_EQ(level.size.x, 5);
    EXPECT_EQ(level.size.y, 7);
    EXPECT_EQ(level.Blocks.size(), 35u);
    ASSERT_EQ(level.targets.size(), 1u);
    EXPECT_EQ(level.targets[0].target->name, "EmptyStarGoal");
    EXPECT_EQ(level.targets[0].count.values[0], 3);
  }

  TempDir dir{"mb-levels"};
};

TEST_F(LevelAssets, ANewLevelHasTheEditorsDefaults) {
  Level level;
  EXPECT_EQ(level.size.x, 12);
  EXPECT_EQ(level.size.y, 12);
  EXPECT_EQ(level.moves, 20);
  EXPECT_EQ(level.colors, 6);
  EXPECT_EQ(level.stars.values, (std::vector<int>{100, 200, 300}));
  // The layout starts with 36 cells while 12 x 12 would be 144, so code that builds a level in
  // memory must set size and Blocks together, as the round-trip test does with 3 x 2 and six
  // cells.
  EXPECT_EQ(level.Blocks.size(), 36u);
  EXPECT_TRUE(level.targets.empty());
  EXPECT_EQ(Target{}.count.values.size(), 20u);
}

TEST_F(LevelAssets, EarnedStarsCountTheThresholdsReached) {
  const StarsArray stars;
  // A threshold counts once it is reached, not passed: 99 earns nothing, 100 earns one star, 299
  // two and 300 three. Negative scores stay at 0 and large ones stop at 3.
  const std::pair<int, int> cases[] = {{-5, 0}, {99, 0}, {100, 1}, {250, 2}, {299, 2}, {300, 3}, {100000, 3}};
  for (auto [score, expected] : cases) EXPECT_EQ(stars.GetEarnedStars(score), expected) << score;
}

TEST_F(LevelAssets, ALevelComesBackAsItWasWritten) {
  UseOwnData();
  Level level;
  level.num = 7;
  level.moves = 24;
  level.colors = 5;
  level.size = {3, 2};
  level.stars.values = {250, 500, 750};
  level.Blocks.assign(6, LevelBlock{});
  level.Blocks[0].type = BlocksTypes::ItemFixed;
  level.Blocks[0].color = 4;
  level.Blocks[1].type = BlocksTypes::Item;
  level.Blocks[1].color = 2;
  // Cells are stored row by row, so with a width of 3 index 4 is x = 1, y = 1, which is how it is
  // read back below.
  level.Blocks[4].type = BlocksTypes::Square;
  Target star;
  star.index = 0;
  // Only the name is set here; the target object itself is looked up during loading, and the
  // checks below follow that link.
  star.targetName = "FixedBlocks_w_StarGoal";
  star.count.values[0] = 6;
  level.targets.push_back(star);
  level.simulationAggregate.push_back({1, 900, 2, 7, 5, 24, false, 80});
  WriteLevel(7, eng::Json::ToString(level, true));

  Level back;
  eng::Debug::BeginCapture();
  ASSERT_TRUE(Level::TryLoad(7, back));
  EXPECT_TRUE(eng::Debug::EndCapture().empty());
  // Comparing the JSON text covers every field that is written, including the simulation record
  // that no other check looks at. Both sides use the compact form, so the indented file makes no
  // difference.
  EXPECT_EQ(eng::Json::ToString(back), eng::Json::ToString(level));
  ASSERT_EQ(back.targets.size(), 1u);
  ASSERT_TRUE(back.targets[0].target);
  EXPECT_EQ(back.targets[0].target->name, "FixedBlocks_w_StarGoal");
  EXPECT_EQ(back.targets[0].target->targetSprites.size(), 1u);
  EXPECT_FALSE(back.targets[0].target->countFromField);
  EXPECT_EQ(back.Block(0, 0)->type, BlocksTypes::ItemFixed);
  EXPECT_EQ(back.Block(1, 0)->color, 2);
  EXPECT_EQ(back.Block(1, 1)->type, BlocksTypes::Square);
  // Coordinates are checked one by one before the index is computed. Without that, (3, 0) would
  // give index 3 and quietly return the cell at (0, 1).
  EXPECT_EQ(back.Block(3, 0), nullptr);
  EXPECT_EQ(back.Block(0, 2), nullptr);
  EXPECT_EQ(back.Block(-1, 0), nullptr);
}

TEST_F(LevelAssets, AnUnreadableOrImpossibleLevelLogsAndPlaysAsAPlainStarLevel) {
  UseOwnData();
  // Four ways to fail: JSON that breaks off, a list where an object belongs, a width of 0 and a
  // height of 1000. The last two are valid JSON, so the size needs a check of its own.
  const std::map<int, std::string> assets = {
      {3, "{\"num\": 3, \"size\": "},
      {4, "[4]"},
      {5, R"({"num": 5, "size": {"x": 0, "y": 7}})"},
      {6, R"({"num": 6, "size": {"x": 5, "y": 1000}})"},
  };
  for (const auto& [n, text] : assets) {
    WriteLevel(n, text);
    Level level;
    eng::Debug::BeginCapture();
    // A false result still leaves a playable level in the output, so a caller may go on with it.
    EXPECT_FALSE(Level::TryLoad(n, level)) << text;
    EXPECT_TRUE(eng::Debug::CapturedContains("[Level] Levels/Level_" + std::to_string(n))) << text;
    eng::Debug::EndCapture();
    ExpectFallback(level, n);
  }
  eng::Debug::BeginCapture();
  // The test's own folder has no level 49. Load has no success flag, so the log line is the only
  // sign that the fallback was used.
  ExpectFallback(Level::Load(49), 49);
  EXPECT_TRUE(eng::Debug::CapturedContains("[Level] No level asset at Levels/Level_49"));
  eng::Debug::EndCapture();
}

TEST_F(LevelAssets, SmallFaultsAreMendedAndLogged) {
  UseOwnData();
  // One file with many faults, so that mending one is shown not to stop the others: a wrong
  // number, no moves, negative colours, no star thresholds, one cell for four and a goal name that
  // is really a path.
  WriteLevel(8, R"({"num": 80, "moves": 0, "colors": -1, "size": {"x": 2, "y": 2},
                    "stars": {"values": []},
                    "targets": [{"target": "EmptyStarGoal", "count": {"values": [9]}},
                                {"target": "../Levels/Level_1", "count": {"values": [4]}}],
                    "Blocks": [{"type": 2, "color": 1}]})");
  Level level;
  eng::Debug::BeginCapture();
  ASSERT_TRUE(Level::TryLoad(8, level));
  EXPECT_TRUE(eng::Debug::CapturedContains("it calls itself level 80"));
  EXPECT_TRUE(eng::Debug::CapturedContains("a move budget of 0 is read as 20"));
  EXPECT_TRUE(eng::Debug::CapturedContains("-1 colours are read as 6"));
  EXPECT_TRUE(eng::Debug::CapturedContains("1 layout cells for 2 x 2"));
  EXPECT_TRUE(eng::Debug::CapturedContains("\"../Levels/Level_1\" is not a goal kind"));
  eng::Debug::EndCapture();
  // The number in the file name wins over the 80 written inside.
  EXPECT_EQ(level.num, 8);
  EXPECT_EQ(level.moves, 20);
  EXPECT_EQ(level.colors, 6);
  EXPECT_EQ(level.stars.values, (std::vector<int>{100, 200, 300}));
  ASSERT_EQ(level.Blocks.size(), 4u);
  EXPECT_EQ(level.Blocks[0].type, BlocksTypes::Item);
  // The three cells left out are filled in as None, so the layout matches 2 x 2 again.
  EXPECT_EQ(level.Blocks[3].type, BlocksTypes::None);
  ASSERT_EQ(level.targets.size(), 2u);
  EXPECT_EQ(level.targets[0].count.values.size(), 20u);  // counts left out are 0
  EXPECT_EQ(level.targets[0].count.values[0], 9);
  // The unknown goal keeps its name for the readers and counts nothing.
  EXPECT_EQ(level.targets[1].target->name, "../Levels/Level_1");
  EXPECT_TRUE(level.targets[1].target->targetSprites.empty());
}

// The journey levels as designed: every board that reads them can play and win each one.
TEST_F(LevelAssets, AllFiftyJourneyLevelsLoadAndCanBeWon) {
  const std::set<std::string> winnable = {"EmptyStarGoal", "FixedBlocks_w_StarGoal", "FixedBlocks_w_ScoreGoal"};
  const int width = 5, height = 7;   // the countdown board, the smallest reader
  const int gameOverRow = height - 2;  // a die resting there ends the countdown game
  // The last amount seen for each goal kind. A kind not met yet reads as 0, so its first level
  // passes the comparison.
  std::map<std::string, int> lastGoal;
  for (int n = 1; n <= 50; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Level level;
    eng::Debug::BeginCapture();
    ASSERT_TRUE(Level::TryLoad(n, level));
    const auto lines = eng::Debug::EndCapture();
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(lines.empty()) << lines.front().second;
    EXPECT_EQ(level.num, n);
    EXPECT_GE(level.moves, 1);
    EXPECT_LE(level.size.x, width);
    EXPECT_LE(level.size.y, height);

    ASSERT_EQ(level.targets.size(), 1u);
    const Target& goal = level.targets[0];
    EXPECT_TRUE(winnable.count(goal.target->name)) << goal.target->name;
    ASSERT_EQ(goal.target->targetSprites.size(), 1u);
    EXPECT_GT(goal.count.values[0], 0);
    EXPECT_GE(goal.count.values[0], lastGoal[goal.target->name]) << "goals never drop";
    lastGoal[goal.target->name] = goal.count.values[0];

    int fixed = 0;
    for (int y = 0; y < level.size.y; ++y)
      for (int x = 0; x < level.size.x; ++x) {
        const LevelBlock* b = level.Block(x, y);
        ASSERT_NE(b, nullptr);
        if (b->type == BlocksTypes::None) continue;
        ASSERT_TRUE(b->type == BlocksTypes::Item || b->type == BlocksTypes::ItemFixed);
        // With a height of 7 the game-over row is 5, so dice may start in rows 0 to 2 only.
        EXPECT_LT(y, gameOverRow - 2) << "(" << x << ", " << y << ") leaves room to play";
        // Row 0 is the floor, so each die above it needs a die in the cell directly below.
        if (y > 0) {
          EXPECT_NE(level.Block(x, y - 1)->type, BlocksTypes::None) << "dice rest on something";
        }
        // Fixed dice may have colours 0 to 6, ordinary ones only 1 to 4.
        if (b->type == BlocksTypes::ItemFixed) {
          ++fixed;
          EXPECT_GE(b->color, 0);
          EXPECT_LE(b->color, 6);
        } else {
          EXPECT_GE(b->color, 1) << "a colour both readers place";
          EXPECT_LE(b->color, 4);
        }
        // Looking right and up is enough, because each pair of neighbours is met once from its
        // left or lower cell. At the edge Block returns null and the pair is skipped.
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
          const LevelBlock* o = level.Block(x + dx, y + dy);
          if (o && o->type == b->type) {
            EXPECT_NE(o->color, b->color) << "(" << x << ", " << y << ") touches its twin";
          }
        }
      }
    const bool fixedGoal = goal.target->name != "EmptyStarGoal";
    // This holds both ways: a goal about fixed blocks needs at least one of them, and a star level
    // must have none.
    EXPECT_EQ(fixed > 0, fixedGoal);
  }
  EXPECT_LE(lastGoal["EmptyStarGoal"], 12) << "the last levels stay gentle";
}
