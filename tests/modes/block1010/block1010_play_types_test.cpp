// The 1010 board in its play types: the Classic stage goal and its clear, the daily goal by the
// day of the month and the star merges that count toward it, journey stone levels won by
// breaking every stone, an undo that keeps the journey level, and the tutorial's star goal.
#include <filesystem>
#include <fstream>

#include "block1010_fixture.h"
#include "core/play_type.h"
#include "engine/date_time.h"
#include "engine/resources.h"

namespace {
namespace fs = std::filesystem;

class Block1010PlayTypes : public Block1010Test {
 protected:
  void TearDown() override {
    eng::Resources::SetRoot("");
    Block1010Test::TearDown();
  }

  // Nine starting bricks on an 8 x 8 board: a pair of 2s at (0, 1) and (0, 2) waiting for a
  // third, then 0 1 0 1 0 1 up column 5 from (5, 2), and a 3 at (6, 0).
  void ScriptStartingBricks() {
    const int at[9] = {1, 1, 40, 40, 40, 40, 40, 40, 40};
    const int numbers[9] = {2, 2, 0, 1, 0, 1, 0, 1, 3};
    for (int i = 0; i < 9; ++i) {
      rng.Push(at[i]);
      rng.Push(numbers[i]);
    }
  }

  // A game data folder whose first journey level is this one.
  void UseJourneyLevel(const std::string& levelJson) {
    const fs::path root = dir.Path() / "data";
    fs::create_directories(root);
    const fs::path source = eng::Resources::Root();
    for (const auto& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() == "Sounds") continue;
      fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
    }
    std::ofstream(root / "Levels" / "Block1010" / "Level_1.json") << levelJson;
    eng::Resources::SetRoot(root);
  }

  // Level 1: a stone goal, stones at the layout's bottom row either side of a 1.
  static std::string StoneLevel() {
    std::string blocks;
    for (int i = 0; i < 35; ++i) {
      if (i) blocks += ",";
      if (i == 30 || i == 32)
        blocks += R"({"type": 2, "color": 11})";
      else if (i == 31)
        blocks += R"({"type": 2, "color": 2})";
      else
        blocks += "{}";
    }
    return R"({"num": 1, "moves": 20, "colors": 4, "size": {"x": 5, "y": 7},
      "targets": [{"index": 0, "target": "DefaultStoneGoal", "count": {"values": [0]}}],
      "Blocks": [)" +
           blocks + "]}";
  }
};

TEST_F(Block1010PlayTypes, TheClassicStageGoalGrowsByTenAndKeepsBookedExperience) {
  MakeBoard(nullptr, 0, {8, 8});
  UserProgress& progress = UserProgress::Current();
  struct Case {
    int stage, exp, goal, keptExp;
  } cases[] = {{1, 0, 20, 0}, {5, 3, 60, 3}, {30, 0, 300, 0}, {2, 45, 30, 45}, {1, 1200, 20, 200}};
  for (const Case& c : cases) {
    progress.SetStage_Level(c.stage);
    progress.SetStage_Exp(c.exp);
    board->CheckExpMax();
    EXPECT_EQ(board->max_Stage_Exp, c.goal) << c.stage;
    EXPECT_EQ(progress.Stage_Exp(), c.keptExp) << c.stage;
    EXPECT_EQ(board->numberForStars, 6);
  }
}

TEST_F(Block1010PlayTypes, AStarThatReachesTheClassicGoalClearsTheStageOnce) {
  MakeBoard(Saved({". . . . .", ". . . . .", ". . . . .", ". . . . .", "1 . . . ."}));
  UserProgress& progress = UserProgress::Current();
  progress.SetStage_Level(1);
  progress.SetStage_Exp(19);
  board->CheckExpMax();
  ASSERT_TRUE(DropAt(0, {1, 0}));  // a pair: one star
  EXPECT_TRUE(board->isLevelComplete) << "held from the payment on";
  EXPECT_FALSE(board->TakesDrops());
  Settle();
  Seconds(3.f);
  EXPECT_EQ(screens.levelCompletePopups, 1);
  EXPECT_EQ(progress.Stage_Level(), 2);
  EXPECT_EQ(progress.Stage_Exp(), 0);
  board->OnLevelCompletePopupHidden();
  EXPECT_TRUE(board->TakesDrops());
  EXPECT_EQ(board->max_Stage_Exp, 30);
}

TEST_F(Block1010PlayTypes, TheDailyGoalFollowsTheDayAndCountsMergesOfTwoStars) {
  app->date_DailyChallenge = eng::DateTime(2026, 3, 9);
  ScriptStartingBricks();
  Deal(0, 0, 2);
  Deal(0, 0, 1);
  Deal(0, 0, 3);
  MakeBoard(nullptr, static_cast<int>(PlayType::DailyChallenge), {8, 8});
  EXPECT_EQ(board->goal_Latch, 30) << "the 9th: 9 mod 7 = 2";
  EXPECT_EQ(board->goalStars_Daily, 2);
  EXPECT_EQ(app->goal_DailyChallenge, 30);
  ASSERT_EQ(board->Numbers()[(Vector2Int{5, 3})], 1) << Rows();
  ASSERT_TRUE(DropAt(0, {0, 0}));  // three 2s: two stars
  Settle();
  EXPECT_EQ(board->count_Latch, 1);
  ASSERT_TRUE(DropAt(1, {4, 3}));  // a 1 beside the 1 at (5, 3): one star
  Settle();
  EXPECT_EQ(board->count_Latch, 1) << "a single star counts no latch";
  EXPECT_TRUE(rng.Errors().empty()) << rng.Errors().front();
}

TEST_F(Block1010PlayTypes, AJourneyStoneLevelIsWonWhenTheLastStoneBreaks) {
  UseJourneyLevel(StoneLevel());
  app->level_Journery = 1;
  Deal(0, 0, 1);
  Deal(0, 0, 3);
  Deal(0, 0, 3);
  MakeBoard(nullptr, static_cast<int>(PlayType::Journey), {8, 8});
  EXPECT_EQ(app->goal_Journery, 0);
  EXPECT_EQ(board->goal_Stone, 2);
  EXPECT_EQ(screens.captions[BoardScreens::Caption::textCurrentLevel_Journey], "Journey Lv.1");
  ASSERT_TRUE(board->Goal_Stone.get());
  EXPECT_TRUE(board->Goal_Stone->activeSelf());
  EXPECT_EQ(board->txtGoal_Stone->text, "0/2");
  EXPECT_EQ(b1010::ToRows(board->Numbers()).substr(112, 16), "S 1 S . . . . .\n");

  ASSERT_TRUE(DropAt(0, {1, 1}));  // the pair over the 1 breaks both stones beside it
  Settle();
  EXPECT_EQ(board->txtGoal_Stone->text, "2/2");
  EXPECT_FALSE(board->TakesDrops()) << "a won level takes no more drops";
  Seconds(4.f);  // the wait, the lightning over the bricks, then the popup
  EXPECT_EQ(screens.levelCompletePopups, 1);
  Seconds(2.f);
  EXPECT_EQ(screens.levelCompletePopups, 1) << "one level complete";
}

TEST_F(Block1010PlayTypes, AnUndoInAJourneyLevelGoesBackAMoveNotToANewLevel) {
  UseJourneyLevel(StoneLevel());
  app->level_Journery = 1;
  Deal(5, 0, 0);
  Deal(0, 0, 3);
  Deal(0, 0, 3);
  MakeBoard(nullptr, static_cast<int>(PlayType::Journey), {8, 8});
  ASSERT_TRUE(DropAt(1, {7, 7}));
  Settle();
  const std::string before = Rows();
  ASSERT_TRUE(DropAt(0, {5, 5}));
  Settle();
  ASSERT_NE(Rows(), before);
  board->isBoosterSelected = true;
  board->boosterType = BoosterType::Undo;
  board->OnHighlightedTargetClick(static_cast<Brick*>(nullptr));
  Settle();
  EXPECT_EQ(Rows(), before) << "the single at (7, 7) stays; the square is back in its slot";
  EXPECT_EQ(board->figures[0], 5);
  EXPECT_EQ(board->goal_Stone, 2);
}

TEST_F(Block1010PlayTypes, TheTutorialIsWonByItsTwoStars) {
  ScriptStartingBricks();
  Deal(0, 0, 2);
  Deal(0, 0, 1);
  Deal(0, 0, 3);
  MakeBoard(nullptr, static_cast<int>(PlayType::Tutorial), {8, 8});
  EXPECT_EQ(board->goal_Star, 2);
  EXPECT_EQ(board->numberForStars, 6);
  EXPECT_FALSE(screens.panels[BoardScreens::Panel::Boosters_Panel]);
  ASSERT_TRUE(DropAt(0, {0, 0}));  // three 2s: two stars
  Settle();
  Seconds(3.f);
  EXPECT_EQ(screens.levelCompletePopups, 1);
  EXPECT_TRUE(eng::PlayerPrefs::HasKey("complete_the_tutorial"));
}

}  // namespace
