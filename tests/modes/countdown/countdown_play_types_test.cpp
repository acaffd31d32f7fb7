// The countdown board's play types played through: the daily layout and its latches, journey
// levels with their goal kinds and the rising board, the tutorial run, the Classic stage, and
// what follows a game over (the continue and the last chance) and a booster.
#include <filesystem>
#include <fstream>

#include "art/effect_library.h"
#include "countdown_fixture.h"
#include "core/pref_keys.h"
#include "engine/button.h"
#include "engine/date_time.h"
#include "engine/resources.h"
#include "engine/time.h"

namespace {
namespace fs = std::filesystem;

// The board as a new game of another play type left it, emptied for a layout of the test's own.
void EmptyBoard(GameController_CountDown* board) {
  for (auto& cell : board->field.cells) {
    // The cell is emptied along with its object, so the game finds it free at once. The falling
    // piece is not in the field and stays.
    if (NumberedBrick* die = cell.get()) eng::Object::Destroy(die->gameObject());
    cell.reset();
  }
}

void SetFalling(GameController_CountDown* board, int face) {
  // Face and colour index are set together to the same value. Just the bottom die is changed, so
  // callers need a piece of one die.
  board->currentBrick[0]->SetNumber(face);
  board->currentBrick[0]->SetColorIndex(face);
}

TEST_F(CountdownTest, TheDailyChallengeOfADateLaysItsFixedDiceAndCountsThemAsTheGoal) {
  // The layout follows from this date when the board starts, so it has to be set before MakeBoard.
  app->date_DailyChallenge = eng::DateTime(2026, 1, 1);
  MakeBoard(1);
  EXPECT_EQ(Rows(), RowsOf({". . . . .", "7 . 6 . 7", "6 1 . 1 6", ". . 2 . ."}));
  for (const auto& die : board->field.cells)
    if (die) EXPECT_TRUE(die->IsFixed());
  // The goal is the number of fixed dice laid out: three in the upper row, four in the middle one
  // and one at the bottom.
  EXPECT_EQ(board->goal_Latch, 8);
  EXPECT_EQ(board->count_Latch, 0);
  EXPECT_EQ(app->goal_DailyChallenge, 8);
  EXPECT_NE(screens.captions[BoardScreens::Caption::textCurrentLevel_Daily].find("2026"), std::string::npos);
  EXPECT_TRUE(board->Goal_Latch->activeSelf());
}

namespace {
int StarBursts(const GameController_CountDown* board) {
  eng::Transform* parent = board->fieldTransform->parent();
  int n = 0;
  for (int i = 0; i < parent->childCount(); ++i) {
    eng::GameObject* go = parent->GetChild(i)->gameObject();
    // An object whose destruction was requested can still be among the children, so it is left out
    // of the count.
    n += go->name == "StarVFX_3" && !go->IsDestroyRequested();
  }
  return n;
}
}  // namespace

TEST_F(CountdownTest, ConsumingTheLastFixedDieWinsTheDay) {
  art::EffectLibrary::RegisterStandardEffects();
  app->date_DailyChallenge = eng::DateTime(2026, 1, 1);
  MakeBoard(1);
  EmptyBoard(board);
  board->field[Vector2Int{1, 0}] = board->SpawnBrick_Item_Fixed({1, 0}, 4, false, false, true);
  // The goal of 8 belonged to the layout that was just cleared. It becomes 1 to match the single
  // fixed die now on the board.
  board->goal_Latch = 1;
  SetFalling(board, 4);
  // The piece lands on the fixed 4 and merges with it. That uses up the fixed die, which counts
  // toward the goal, and the new 5 drops to the floor.
  Drop(1);
  EXPECT_EQ(board->count_Latch, 1);
  EXPECT_TRUE(board->isLevelComplete);
  EXPECT_EQ(Rows(), RowsOf({". 5 . . ."}));
  EXPECT_EQ(Stored().score, 100 + 50) << "the latch and the merge";
  Seconds(1.6f);
  EXPECT_EQ(screens.popupGameComplete, 0) << "the lightning sweeps before the popup";
  Seconds(1.6f);
  EXPECT_EQ(StarBursts(board), 1) << "one burst on the 5";
  EXPECT_EQ(screens.popupGameComplete, 1);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::DailyChallenge(2026, 1, 1), 0), 2);
  EXPECT_FALSE(board->TakesTaps());
}

// Journey levels of the test's own, in a data folder that holds only them and the goal kinds.
class CountdownJourney : public CountdownTest {
 protected:
  void SetUp() override {
    CountdownTest::SetUp();
    const fs::path root = dir.Path() / "levels-data";
    fs::create_directories(root / "Levels");
    // The goal kinds are copied while the resource root still points at the regular data. After
    // SetRoot the source path would lie in the new folder itself.
    fs::copy(eng::Resources::Root() / "Targets", root / "Targets", fs::copy_options::recursive);
    eng::Resources::SetRoot(root);
  }
  void TearDown() override {
    eng::Resources::SetRoot("");
    CountdownTest::TearDown();
  }

  // Level 1 of `rows` layout rows with one goal; `blocks` are (column, row, type, colour).
  void WriteLevel(const std::string& goal, int count, int rows, int moves,
                  std::vector<std::array<int, 4>> blocks) {
    Level level = Level::Fallback(1);
    level.num = 1;
    level.moves = moves;
    level.size = {5, rows};
    level.Blocks.assign(static_cast<std::size_t>(5 * rows), LevelBlock{});
    for (const auto& b : blocks) {
      // Layout cells run row by row from the lowest, so block (4, 2) is at 4 + 2 * 5 = 14. The
      // board's field runs column by column instead, so an index from one does not fit the other.
      // In the levels below, type 2 gives a loose die and type 3 a fixed one.
      LevelBlock& block = level.Blocks[static_cast<std::size_t>(b[0] + b[1] * 5)];
      block.type = static_cast<BlocksTypes>(b[2]);
      block.color = b[3];
    }
    Target target;
    target.targetName = goal;
    target.count.values[0] = count;
    level.targets = {target};
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a board reads it.
    std::ofstream(eng::Resources::Root() / "Levels" / "Level_1.json") << eng::Json::ToString(level);
  }
};

TEST_F(CountdownJourney, TheGoalKindComesFromTheNameOfTheLevelsGoal) {
  struct Case {
    const char* goal;
    int kind, score, stars;
  };
  const Case cases[] = {
      {"EmptyScoreGoal", 0, 30, 0},          {"EmptyStarGoal", 1, 0, 30},  {"FixedBlocks_w_ScoreGoal", 2, 30, 0},
      {"FixedBlocks_w_StarGoal", 3, 0, 30}, {"RemoveFixedBlocks", 4, 0, 0}, {"NoSuchGoal", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // a loose die of colour 0 and a fixed one of colour 3
    WriteLevel(c.goal, 30, 7, 20, {{0, 0, 2, 0}, {1, 0, 3, 3}});
    app->level_Journery = 1;
    MakeBoard(2);
    // An unknown goal name falls back to kind 0, with neither a score nor stars to reach.
    EXPECT_EQ(app->goal_Journery, c.kind) << c.goal;
    EXPECT_EQ(board->goal_Score, c.score) << c.goal;
    EXPECT_EQ(board->goal_Star, c.stars) << c.goal;
    EXPECT_EQ(FaceAt(0, 0), 7) << "colour 0 is always a 7";
    ASSERT_NE(DieAt(1, 0), nullptr);
    EXPECT_TRUE(DieAt(1, 0)->IsFixed());
    // The level asks for 30, yet this goal is 1, because it is counted from the fixed dice in the
    // layout.
    EXPECT_EQ(board->goal_Latch, 1);
    // The slots are indexed by face modulo 7, so a 7 is counted in slot 0 and a lower face in the
    // slot of its own number.
    EXPECT_EQ(board->goal_Block_Sub[static_cast<std::size_t>(FaceAt(1, 0) % 7)], 1);
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

TEST_F(CountdownJourney, ALevelNumberOutsideTheMapIsKeptWithinIt) {
  WriteLevel("EmptyStarGoal", 2, 7, 20, {});
  // With the map ending at level 1, both 0 and 7 must come out as 1, which is also the one level
  // file in this data folder.
  app->levelForYou_LevelMapMax = 1;
  for (int level : {0, 1, 7}) {
    app->level_Journery = level;
    MakeBoard(2);
    EXPECT_EQ(board->level_Journey, 1) << level;
    EXPECT_EQ(board->goal_Star, 2) << level;
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

TEST_F(CountdownJourney, AStarGoalIsWonByAStarDie) {
  WriteLevel("EmptyStarGoal", 2, 7, 20, {{1, 0, 2, 0}});
  app->level_Journery = 1;
  MakeBoard(2);
  // Colour 0 put a 7 in column 1. Turning the drawn piece into a 7 as well makes the merge an 8,
  // which pays the two stars the goal asks for.
  SetFalling(board, 7);
  Drop(2);
  EXPECT_EQ(UserProgress::Current().Stars_Journey(), 2);
  Seconds(4.f);
  EXPECT_EQ(screens.popupGameComplete, 1);
  EXPECT_TRUE(board->isLevelComplete);
}

TEST_F(CountdownJourney, TheRisingBoardBringsInTheRowsBelowItEveryFewPieces) {
  // nine layout rows: the two lowest wait below the board
  WriteLevel("RemoveFixedBlocks_w_Scrollingboard", 1, 9, 2, {{0, 1, 2, 3}, {1, 0, 3, 5}, {4, 2, 3, 2}});
  app->level_Journery = 1;
  MakeBoard(2);
  ASSERT_EQ(app->goal_Journery, 5);
  // Nine layout rows less the seven of the board leave 2 below it. Layout row 2 is therefore board
  // row 0, where the fixed 2 written at (4, 2) shows.
  EXPECT_EQ(board->scrollingboard_y, 2);
  EXPECT_EQ(Rows(), RowsOf({". . . . 2"}));
  EXPECT_EQ(board->goal_Block_Sub[5], 1) << "fixed dice below the board count toward the goal";
  EXPECT_EQ(board->goal_Block_Sub[2], 1);
  // The layout holds two fixed dice but this count is 1, unlike the counts per face above, which
  // take in the 5 still below the board.
  EXPECT_EQ(board->goal_Latch, 1);
  EXPECT_EQ(board->textCountSpawnScrollingborad->text, "2");

  // No draws are scripted, so the pieces are 1s. Columns 3 and 1 are not neighbours, which keeps
  // the two dice from merging.
  Drop(3);
  EXPECT_EQ(board->textCountSpawnScrollingborad->text, "1");
  EXPECT_EQ(board->stepRolling, 0);
  // The level was written with 2 moves, so the second landing lifts the board and the counter
  // starts again from 2.
  Drop(1);
  EXPECT_EQ(board->stepRolling, 1);
  EXPECT_EQ(board->textCountSpawnScrollingborad->text, "2");
  // column 0 takes its incoming die at the bottom; column 4 lifts its fixed die; the others stay
  EXPECT_EQ(FaceAt(0, 0), 3);
  // No die comes in under column 4, yet its fixed die is lifted and hangs over an empty cell. The
  // loose 1s in columns 1 and 3 are back on the floor.
  EXPECT_EQ(FaceAt(4, 0), 0);
  EXPECT_EQ(FaceAt(4, 1), 2);
  EXPECT_EQ(FaceAt(3, 0), 1);
  EXPECT_EQ(FaceAt(1, 0), 1);
  // the next rise brings the second row: a fixed 5 under column 1, which lifts its die
  Drop(4);
  EXPECT_EQ(FaceAt(4, 2), 1) << "it rests on the fixed die";
  Drop(0);
  EXPECT_EQ(board->stepRolling, 2);
  ASSERT_NE(DieAt(1, 0), nullptr);
  EXPECT_TRUE(DieAt(1, 0)->IsFixed());
  EXPECT_EQ(FaceAt(1, 0), 5);
  EXPECT_EQ(FaceAt(1, 1), 1);
  // The second rise takes the fixed 2 from row 1 to row 2, and the 1 resting on it goes up to row
  // 3.
  EXPECT_EQ(FaceAt(4, 2), 2);
  EXPECT_EQ(FaceAt(4, 3), 1);
}

TEST_F(CountdownJourney, ARisingLevelWithNothingBelowTheBoardPlaysAsAFixedDiceGoal) {
  WriteLevel("RemoveFixedBlocks_w_Scrollingboard", 1, 7, 0, {{4, 0, 3, 2}});
  app->level_Journery = 1;
  MakeBoard(2);
  // Seven layout rows leave 7 - 7 = 0 below the board, so kind 5 is replaced by kind 4. The two
  // landings that follow set off no rise, though the level's moves are 0.
  EXPECT_EQ(app->goal_Journery, 4);
  Drop(0);
  Drop(0);
  EXPECT_EQ(board->stepRolling, 0);
  ASSERT_NE(DieAt(4, 0), nullptr);
  EXPECT_TRUE(DieAt(4, 0)->IsFixed());
  EXPECT_EQ(board->goal_Latch, 1);
}

TEST_F(CountdownTest, TheTutorialRunsFromItsHintsToItsStarGoal) {
  MakeBoard(3);
  EXPECT_EQ(Rows(), RowsOf({". 7 . 5 ."}));
  EXPECT_EQ(Falling(), 5);
  EXPECT_TRUE(board->isPopup);
  Seconds(0.3f);
  EXPECT_FALSE(screens.panels[BoardScreens::Panel::ScreenBlocker]) << "the hint's lane takes the tap";
  EXPECT_TRUE(board->LandingLaneImage_Tutorial->gameObject()->activeSelf());
  EXPECT_TRUE(board->Focus_Pointer_Hand->gameObject()->activeSelf());
  EXPECT_EQ(board->position_x_Tutorial, 3);
  const int row = board->currentBrickCoords[0].y;
  Seconds(3.f);
  EXPECT_EQ(board->currentBrickCoords[0].y, row) << "the first piece waits for the tap";

  // the hint's lanes: 3, then 2 and 2; each tap on the hinted lane sends the piece there
  board->LandingLaneImage_Tutorial->GetComponent<eng::Button>()->onClick.Invoke();
  Rest();
  EXPECT_EQ(Rows(), RowsOf({". 7 . 6 ."}));
  EXPECT_EQ(board->step_Tutorial, 2);
  // The next hint gets a moment to appear before its column is read.
  Seconds(0.3f);
  EXPECT_EQ(board->position_x_Tutorial, 2);
  board->Click_ScreenBlocker_Tutorial();
  Rest();
  EXPECT_EQ(Rows(), RowsOf({". 7 5 6 ."}));
  Seconds(0.3f);
  board->Click_ScreenBlocker_Tutorial();
  Rest();
  // 5 on 5, the 6 beside the 6, the 7 beside the 7: a star die of 8, two stars, the goal
  EXPECT_EQ(UserProgress::Current().Stars(), 2);
  Seconds(3.f);
  EXPECT_EQ(screens.popupGameComplete, 1);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::kCompleteTheTutorial, 0), 1);
}

TEST_F(CountdownTest, AClassicStageCompletesWithAStarDieAndPlayGoesOnFasterAtTheNext) {
  // The experience is set before the board starts because the opening speed depends on it. Stage 1
  // needs 4: the star die adds 2, so 3 + 2 = 5 completes the stage and leaves 1 for stage 2.
  UserProgress::Current().SetStage_Exp(3);
  MakeBoard(0, Saved({". 7 . . ."}, 7));
  EXPECT_NEAR(board->speed, 0.3f + 0.8f, 1e-4f);
  Drop(2);
  EXPECT_TRUE(board->isLevelComplete);
  Seconds(3.f);
  EXPECT_EQ(screens.popupGameComplete, 1);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 2);
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 1);
  const int row = board->currentBrickCoords[0].y;
  Seconds(3.f);
  EXPECT_EQ(board->currentBrickCoords[0].y, row) << "the piece waits for the popup";
  // The recorded screens show no real popup, so the test makes the call that follows its closing.
  // The fall stays held until then.
  board->OnLevelCompletePopupHidden();
  EXPECT_FALSE(board->isLevelComplete);
  EXPECT_NEAR(board->speed, 0.4f + 0.3f, 1e-4f);
  Seconds(1.f / board->speed + 0.1f);
  EXPECT_LT(board->currentBrickCoords[0].y, row);
}

TEST_F(CountdownTest, AContinueClearsTheUpperLooseDiceAndPlaysOnWithTheNextPiece) {
  MakeBoard(0, Saved({"5 . 1 . .", "3 . 2 . .", "4 . 1 . .", "3 . 2 . .", "4 . 1 . ."}, 3, {6}));
  // This die is made fixed in row 4, among the rows the continue clears, to show that just the
  // loose dice there are removed.
  DieAt(0, 4)->SetIsFixed(true);
  Drop(2);
  ASSERT_TRUE(Stored().isGameOver);
  board->ContinueGame();
  board->ContinueGame();  // a second call while one runs does nothing
  EXPECT_EQ(UserProgress::Current().GamePhase(), 1);
  Seconds(4.f);
  EXPECT_EQ(UserProgress::Current().GamePhase(), 0);
  // The loose dice from row 3 up are gone, with the landed 3 of row 5 among them, while rows 0 to
  // 2 are untouched.
  EXPECT_EQ(Rows(), RowsOf({"5 . . . .", ". . . . .", "4 . 1 . .", "3 . 2 . .", "4 . 1 . ."}))
      << "the fixed 5 stays where it stood";
  EXPECT_EQ(app->continue_no, 1);
  EXPECT_FALSE(Stored().isGameOver);
  EXPECT_EQ(Falling(), 6);
  EXPECT_EQ(board->currentBrickCoords[0], (Vector2Int{2, 6}));
  EXPECT_GE(screens.lastChanceCompleted, 1);
  EXPECT_TRUE(board->TakesTaps());
}

TEST_F(CountdownTest, ALastChanceOfTopRowsClearsTheTopOfTheBoardAndReleasesIt) {
  auto state = Saved({". . 1 . .", ". . 2 . .", ". . 1 . .", ". . 2 . .", ". . 1 . .", ". . 2 . .", ". . 1 . ."}, 4);
  // Saved fills 35 cells, but this board is 5 by 9. A record of another size starts a new game, so
  // the field is made 45 cells long.
  state->field.assign(45, 0);
  // The index is column * 9 + row for this taller board. Seven alternating dice fill rows 0 to 6,
  // so the next landing is in row 7, again the second row from the top.
  for (int y = 0; y < 7; ++y) state->field[static_cast<std::size_t>(2 * 9 + y)] = 1 + y % 2;
  app->game_mode = 0;
  id = IdOf(0);
  UserProgress::Current().SetGameState<GameState2048Bricks>(id, state);
  eng::GameObject* go = eng::PrefabRegistry::Instantiate(CountdownPrefabs::kPath, area->transform());
  go->name = id;
  board = go->GetComponent<GameController_CountDown>();
  // The size has to be in place before the first frame, in which the board starts and takes its
  // saved game. MakeBoard runs that frame itself, so its steps are repeated here by hand.
  board->bricksCount = {5, 9};
  board->random = &rng;
  Frame();
  Drop(2);  // the 4 lands in row 7: the game is over
  ASSERT_TRUE(Stored().isGameOver);
  board->LastChance({LastChanceType::LinesHorizontal, 4, 2});
  Rest();
  const GameState2048Bricks stored = Stored();
  EXPECT_FALSE(stored.isGameOver);
  // Both lists of undo snapshots are emptied along with the game-over mark, so no undo can go back
  // to before the last chance.
  EXPECT_TRUE(stored.fieldSaves.empty());
  EXPECT_TRUE(stored.saves.empty());
  EXPECT_EQ(FaceAt(2, 7), 0);
  EXPECT_EQ(FaceAt(2, 6), 1);
  EXPECT_TRUE(board->TakesTaps());
}

TEST_F(CountdownTest, ABoosterClearsItsTargetThenLooseDiceFallAndMerge) {
  MakeBoard(0, Saved({". 4 . . .", ". 2 4 . ."}, 1));
  UserProgress::Current().SetBooster_2(2);
  board->HighlightBoosterTarget(BoosterType::ClearBrick, true);
  EXPECT_TRUE(DieAt(1, 0)->sprite->raycastTarget) << "the dice take taps while a booster waits";
  const int row = board->currentBrickCoords[0].y;
  // The click comes while the highlight is still on. It removes the 2 and spends one of the two
  // boosters.
  board->OnHighlightedTargetClick(static_cast<Brick*>(DieAt(1, 0)));
  board->HighlightBoosterTarget(BoosterType::ClearBrick, false);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
  Rest();
  // the 4 above fell beside the other 4, into which it merged
  EXPECT_EQ(Rows(), RowsOf({". 5 . . ."}));
  EXPECT_FALSE(DieAt(1, 0)->sprite->raycastTarget);
  // The piece may or may not have fallen a row by now, so the check is just that it has not gone
  // up.
  EXPECT_LE(board->currentBrickCoords[0].y, row);
}

TEST_F(CountdownTest, TheUndoBoosterHoldsTheFallWhileItIsChosenAndOtherKindsLiftNothing) {
  MakeBoard(0, Saved({"1 . . . ."}, 2));
  const int row = board->currentBrickCoords[0].y;
  board->HighlightBoosterTarget(BoosterType::Undo, true);
  // At 0.4 rows a second, three seconds are 1.2 rows, so a piece that was not held would have
  // changed rows. The same wait after the release shows the fall going on.
  Seconds(3.f);
  EXPECT_EQ(board->currentBrickCoords[0].y, row);
  board->HighlightBoosterTarget(BoosterType::Undo, false);
  Seconds(3.f);
  EXPECT_LT(board->currentBrickCoords[0].y, row);
  // This kind is recorded as the chosen booster, but the dice do not become tap targets as they do
  // for ClearBrick.
  board->HighlightBoosterTarget(BoosterType::RemoveFigure, true);
  EXPECT_TRUE(board->isBoosterSelected);
  EXPECT_EQ(board->boosterType, BoosterType::RemoveFigure);
  EXPECT_FALSE(DieAt(0, 0)->sprite->raycastTarget);
}

}  // namespace
