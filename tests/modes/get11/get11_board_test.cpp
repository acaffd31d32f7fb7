// The tap-to-merge board in the play scene: taps merge with their score, bricks fall and the
// board refills, star bricks pay and go without holding the board, the game ends without
// equal neighbours, a continue costs no booster, and each play type sets up its own game.
#include <gtest/gtest.h>

#include "core/pref_keys.h"
#include "engine/date_time.h"
#include "get11_fixture.h"

namespace {

using Panel = BoardScreens::Panel;

// The merged brick stays in the tapped cell and is worth its new number times the bricks merged:
// two 1s make a 2, which scores 2 * 2 = 4. Only column 1 loses a brick, so a single draw refills
// the board.
TEST_F(Get11Test, ATapPullsTheEqualNeighbourInScoresAndTheColumnFallsAndRefills) {
  UserProgress::Current().SetStage_Level(1);
  SaveBoard(kClassic, {
                          "2 3 2 3 2",
                          "3 2 3 2 3",
                          "2 3 2 3 2",
                          "3 2 3 2 3",
                          "1 1 4 5 4",
                      });
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  draws.Push({4});  // the brick that falls into the right-hand column's top
  TapCell({0, 0});
  Rest();
  EXPECT_EQ(Rows(), BoardToRows(BoardFromRows({
                        "2 4 2 3 2",
                        "3 3 3 2 3",
                        "2 2 2 3 2",
                        "3 3 3 2 3",
                        "2 2 4 5 4",
                    })));
  EXPECT_EQ(board->gameState->score, 4);
  EXPECT_EQ(BrickObjects(), 25);
  // the board a 5 holds draws 1..4
  EXPECT_EQ(draws.ranges.back(), (std::pair<int, int>{1, 5}));
  const GameState stored = Stored();
  EXPECT_EQ(stored.score, 4);
  EXPECT_EQ(stored.field, board->Numbers().cells);
  ASSERT_EQ(stored.fieldSaves.size(), 1u) << "the tap took its undo snapshot";
  // The snapshot holds the score from before the merge, which is what an undo has to bring back.
  EXPECT_EQ(stored.fieldSaves[0].score, 0);
}

TEST_F(Get11Test, ALoneBrickMergesNothingButASavedBoardsEmptyCellsFillOnTheFirstTap) {
  SaveBoard(kClassic, {
                          "1 . 3 . 1",
                          "2 . 4 . 2",
                          "1 3 1 3 1",
                          "2 4 2 4 2",
                          "1 2 1 2 1",
                      });
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  EXPECT_EQ(BrickObjects(), 21) << "the saved holes stay empty";
  // The holes fill row by row, not column by column: the two 3s go to row 3 of columns 1 and 3,
  // and the two 2s to row 4 above them.
  draws.Push({3, 3, 2, 2});
  TapCell({0, 0});
  Rest();
  EXPECT_EQ(Rows(), BoardToRows(BoardFromRows({
                        "1 2 3 2 1",
                        "2 3 4 3 2",
                        "1 3 1 3 1",
                        "2 4 2 4 2",
                        "1 2 1 2 1",
                    })));
  EXPECT_EQ(board->gameState->score, 0);
  EXPECT_TRUE(Stored().fieldSaves.empty()) << "nothing merged, nothing to undo";
}

// Stage 3 puts the star number at 8, and a star brick pays its number less 8 plus 2 stars, so the
// 9 pays 3. The payment reaches the total, the stage's experience and the stage's own star count
// alike.
TEST_F(Get11Test, AStarBrickPaysItsStarsAndGoesAndTheBoardTakesTheNextTap) {
  UserProgress& progress = UserProgress::Current();
  progress.SetStage_Level(3);  // star number 8
  progress.SetStage_Exp(0);
  SaveBoard(kClassic, {
                          "1 2 1 2 1",
                          "2 1 2 1 2",
                          "1 2 1 2 1",
                          "2 1 2 1 2",
                          "7 7 7 3 4",
                      });
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  ASSERT_EQ(board->numberForStars, 8);
  // The two pushes serve two separate refills. Columns 1 and 2 fill after the merge, while the 9
  // still stands in column 0; that column gets its brick only once the 9 has gone.
  draws.Push({3, 4});  // the tops of columns 1 and 2
  draws.Push({3});     // the top of column 0, once the star brick has gone
  TapCell({0, 0});
  // the three 7s make a 9 (7 + 3 - 1): a star brick worth 3 stars
  Seconds(0.6f);
  // The 9 has to be seen on the board before Rest, because by then it has been paid and removed.
  EXPECT_EQ(board->Numbers()[Vector2Int(0, 0)], 9);
  Rest();

  // The merge scores 9 * 3 = 27 and the three stars add 1000 each, 3027 in all.
  EXPECT_EQ(board->gameState->score, 9 * 3 + 3 * 1000);
  EXPECT_EQ(progress.Stars(), 3);
  EXPECT_EQ(progress.Stage_Exp(), 3);
  EXPECT_EQ(progress.Stars_ThisStage(), 3);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::GetStarsMultiple(3), 0), 1);
  EXPECT_EQ(screens.scoreComments, (std::vector<int>{3}));
  EXPECT_FALSE(board->AnyStarBrick());
  EXPECT_EQ(BrickObjects(), 25);
  EXPECT_EQ(Stored().field, board->Numbers().cells);
  EXPECT_EQ(Stored().score, board->gameState->score);

  // nothing holds the board: the next pair merges
  EXPECT_FALSE(board->IsBusy());
  EXPECT_FALSE(board->switchClearStarBricks);
  EXPECT_FALSE(screens.panels[Panel::ScreenBlocker]);
  const Grid<int> numbers = board->Numbers();
  Vector2Int pair{-1, -1};
  // The scan goes up each column in turn and finds column 0, row 4: the 3 drawn last stands beside
  // the 3 drawn for column 1. The pair.x < 0 in both loops stops the search at the first hit.
  for (int x = 0; x < 5 && pair.x < 0; ++x)
    for (int y = 0; y < 5 && pair.x < 0; ++y)
      if (Get11Rules::Group(numbers, {x, y}).size() > 1) pair = {x, y};
  ASSERT_GE(pair.x, 0);
  const int before = board->gameState->score;
  TapCell(pair);
  Rest();
  EXPECT_GT(board->gameState->score, before);

  // leaving for home from the pause menu keeps the stage's stars
  board->Pause_GoHome_Save_Temp_GetStars_Multiple();
  // The stars were already booked when the brick was paid, so leaving must neither take them back
  // nor add them again.
  EXPECT_EQ(progress.Stage_Exp(), 3);
}

TEST_F(Get11Test, StarBricksLeftOnASavedBoardArePaidOnceWhenItResumes) {
  UserProgress& progress = UserProgress::Current();
  progress.SetStage_Level(3);
  SaveBoard(kClassic, {
                          "1 2 1 2 1",
                          "2 1 2 1 2",
                          "1 2 1 2 1",
                          "2 1 2 1 2",
                          "8 3 10 3 4",
                      },
            100);
  // These draws go in before the board is made, because the star bricks are paid and replaced
  // while the saved game starts, without a tap.
  draws.Push({3, 2});  // the two cells the star bricks leave (the board's 4 draws 1..3)
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  // an 8 and a 10 at star number 8: 2 and 4 stars, two multiples, one payment of 6
  EXPECT_EQ(progress.Stars(), 6);
  // The saved 100 stays, and 6 stars at 1000 each come on top. The bricks were not merged in this
  // session, so they bring no merge score.
  EXPECT_EQ(board->gameState->score, 100 + 6000);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::GetStarsMultiple(2), 0), 1);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::GetStarsMultiple(4), 0), 1);
  EXPECT_EQ(screens.scoreComments, (std::vector<int>{2, 4}));
  EXPECT_FALSE(board->AnyStarBrick());

  // the stored board has them no more: a second start pays nothing
  Reload();
  // The payment must have been saved together with the board that no longer holds the star bricks;
  // otherwise this start would find the 8 and the 10 again and pay twice.
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  EXPECT_EQ(UserProgress::Current().Stars(), 6);
  EXPECT_EQ(board->gameState->score, 6100);
}

// The only pair is the two 8s in column 4. Tapping the lower one makes a 9 between two 11s, and
// the 1 that falls in on top touches only a 5 and that 9, so no move is left.
TEST_F(Get11Test, NoTwoEqualBricksTouchingEndsTheGameOnceAndOffersTheContinue) {
  UserProgress::Current().SetStage_Level(10);
  SaveBoard(kClassic, {"9 5 6 5 8", "5 10 7 11 8", "9 7 11 6 11", "5 10 6 7 5", "11 7 12 8 6"});
  ASSERT_TRUE(MakeBoard(0));
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  Rest();
  draws.Push({1});
  TapCell({4, 3});
  Rest();
  // The extra time gives a second GameOver the chance to show up, so the count of 1 means once and
  // not merely so far.
  Seconds(2.f);
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(Stored().isGameOver);
  EXPECT_EQ(screens.popups, (std::vector<std::string>{"game_continue"}));
  EXPECT_TRUE(screens.panels[Panel::ScreenBlocker]) << "the follow-up leaves the blocker to the continue offer";
}

TEST_F(Get11Test, AContinueClearsThreeLinesCostsNoBoosterAndSettlesOnce) {
  UserProgress& progress = UserProgress::Current();
  progress.SetStage_Level(10);
  SaveBoard(kClassic, {"9 5 6 5 8", "5 10 7 11 8", "9 7 11 6 11", "5 10 6 7 5", "11 7 12 8 6"});
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  draws.Push({1});
  TapCell({4, 3});
  Rest();
  ASSERT_TRUE(board->gameState->isGameOver);
  // The boosters are set only after the loss, two of each, so that any use by the continue would
  // bring the sum below 6.
  progress.SetBooster_1(2);
  progress.SetBooster_2(2);
  progress.SetBooster_3(2);
  int boosterFollowUps = 0;
  board->BoosterCompleted.Subscribe([&boosterFollowUps] { ++boosterFollowUps; });
  int overs = 0;
  // Subscribing after the first loss means that overs counts only a new game over raised by the
  // continue.
  board->GameOver.Subscribe([&overs] { ++overs; });

  // column 1 and row 2, and row 3 (height - 2): 13 cells, each drawn once
  draws.Push({1, 2});
  // Three lines of five are 15 cells, but column 1 crosses both rows, which leaves 13. Filling
  // them all with 1s also puts equal bricks side by side, so the game can go on.
  for (int i = 0; i < 13; ++i) draws.Push({1});
  const std::size_t drawsBefore = draws.ranges.size();
  board->ContinueGame();
  Rest();
  Seconds(2.f);
  EXPECT_FALSE(board->gameState->isGameOver);
  EXPECT_FALSE(Stored().isGameOver);
  EXPECT_EQ(Stored().countContinue, 1);
  EXPECT_TRUE(Stored().fieldSaves.empty());
  // Two draws choose the column and the row, and 13 fill the cells. A crossing cell cleared twice
  // would show here as an extra draw.
  EXPECT_EQ(draws.ranges.size() - drawsBefore, 2u + 13u);
  EXPECT_EQ(BrickObjects(), 25);
  EXPECT_EQ(boosterFollowUps, 0);
  EXPECT_FALSE(board->isUsingBooster);
  EXPECT_EQ(overs, 0);
  EXPECT_EQ(progress.Booster_1() + progress.Booster_2() + progress.Booster_3(), 6);
  EXPECT_EQ(screens.lastChanceCompleted, 1);
  EXPECT_FALSE(board->IsBusy());
}

// The old save carries a score, the game-over flag and two undo steps. Any of them surviving in
// the new save would let an undo bring back a board from the finished game.
TEST_F(Get11Test, ANewGameStartsWithoutTheUndoStepsOfTheLastOne) {
  for (int gameMode : {0, 1}) {
    SCOPED_TRACE(gameMode);
    GameState old;
    old.field = BoardFromRows({"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1"}).cells;
    old.score = 80;
    old.isGameOver = true;  // a Classic game that ended: no resume
    old.fieldSaves.push_back({40, old.field, {}});
    old.fieldSaves.push_back({60, old.field, {}});
    // The old game must be stored before MakeBoard, which reads the save under the play type's own
    // id.
    eng::PlayerPrefs::SetString(IdOf(gameMode), eng::Json::ToString(old));
    ASSERT_TRUE(MakeBoard(gameMode));
    Rest();
    const GameState stored = Stored(IdOf(gameMode));
    EXPECT_TRUE(stored.fieldSaves.empty());
    EXPECT_EQ(stored.score, 0);
    EXPECT_FALSE(stored.isGameOver);
    EXPECT_EQ(BrickObjects(), 25);
    // A fresh deal holds only 1..3, so the opening has no star brick even at star number 6.
    for (int n : stored.field) EXPECT_TRUE(n >= 1 && n <= 3) << n;
    // The next play type has to start from its own board and not from the one just made.
    Reload();
  }
}

// The three days cover the three kinds of daily game. As the star number rises from 6 to 8, fewer
// latches are asked for, 5 down to 3, and the multiple falls from 7 to 3.
TEST_F(Get11Test, TheDailyChallengeTakesItsStarNumberAndLatchGoalFromTheDay) {
  struct Case {
    int day, stars, latches, multiple;
    const char* title;
  } cases[] = {{3, 6, 5, 7, "Septuple"}, {1, 7, 4, 5, "Quintuple"}, {2, 8, 3, 3, "Triple"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    Seconds(0.3f);  // the app's own start-up steps are over
    App()->date_DailyChallenge = eng::DateTime(2026, 3, c.day);
    ASSERT_TRUE(MakeBoard(1));
    // The date is checked again after the start, so a start that replaced it fails here and not as
    // a puzzling mismatch in the goals below.
    ASSERT_EQ(App()->date_DailyChallenge.Day(), c.day);
    Rest();
    EXPECT_EQ(board->numberForStars, c.stars);
    EXPECT_EQ(board->goal_Latch, c.latches);
    EXPECT_EQ(board->goalStars_Daily, c.multiple);
    EXPECT_EQ(App()->goal_DailyChallenge, c.latches);
    ASSERT_NE(board->txtGoal_Latch_Title.get(), nullptr);
    EXPECT_EQ(board->txtGoal_Latch_Title->text, c.title);
    // the day's kind shows beside its name: one star marked with the multiple it asks for
    std::vector<std::string> shown;
    // Collecting the text of each active icon proves two things at once: exactly one icon shows,
    // and it carries the right multiple.
    for (const eng::Ref<eng::GameObject>& icon : board->Goal_Latch_Image)
      if (icon && icon->activeSelf()) shown.push_back(icon->transform()->Find("Times")->GetComponent<eng::Text>()->text);
    EXPECT_EQ(shown, std::vector<std::string>{"x" + std::to_string(c.multiple)});
    ASSERT_NE(board->textStarNumberBlock.get(), nullptr);
    // The label names the largest number that is still a regular brick, one below the star number:
    // 5 when stars begin at 6.
    EXPECT_EQ(board->textStarNumberBlock->text, std::to_string(c.stars - 1));
    EXPECT_TRUE(screens.panels[Panel::Panel_dayMMMMd]);
    Reload();
  }
}

TEST_F(Get11Test, TheClassicStageSetsTheStarNumberAndANewGameStartsAtTheFirstStage) {
  UserProgress& progress = UserProgress::Current();
  // a resumed game keeps its stage
  progress.SetStage_Level(3);
  progress.SetStage_Exp(5);
  // The bottom row starts with three 1s, so the resumed board still has a move and does not end at
  // once.
  SaveBoard(kClassic, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "2 1 2 1 2", "1 1 1 2 1"});
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  EXPECT_EQ(board->numberForStars, 8);
  EXPECT_EQ(board->max_Stage_Exp, 20);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 3);
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 5);
  ASSERT_NE(board->textStarNumberBlock.get(), nullptr);
  EXPECT_EQ(board->textStarNumberBlock->text, "7");
  Reload();

  // a new game after stage 7 starts again at stage 1
  UserProgress::Current().SetStage_Level(7);
  UserProgress::Current().SetStage_Exp(9);
  // Without a saved game the start counts as new, and the stage and experience set just above must
  // be thrown away.
  eng::PlayerPrefs::DeleteKey(kClassic);
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 1);
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 0);
  EXPECT_EQ(board->numberForStars, 6);
  EXPECT_EQ(board->max_Stage_Exp, 20);
}

// Stage 3 needs 20, so 27 clears it and carries 7 over to stage 4. Completion is noticed as soon
// as the board is made; the stage itself changes only after the delay.
TEST_F(Get11Test, AStageWhoseExperienceWasEarnedInFullIsClearedWhenTheGameResumes) {
  UserProgress& progress = UserProgress::Current();
  progress.SetStage_Level(3);
  progress.SetStage_Exp(27);
  SaveBoard(kClassic, {"1 2 1 2 1", "2 1 2 1 2", "1 2 1 2 1", "2 1 2 1 2", "1 1 1 2 1"});
  ASSERT_TRUE(MakeBoard(0));
  EXPECT_TRUE(board->isLevelComplete);
  Seconds(ProgressionGameController::kLevelCompleteDelay + 0.2f);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 4);
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 7) << "the surplus is kept";
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::ClearStageLevel(3), 0), 1);
  // the popup closes: play goes on at stage 4, whose star number is 9
  board->OnLevelCompletePopupHidden();
  EXPECT_EQ(board->numberForStars, 9);
  EXPECT_FALSE(board->IsBusy());
}

// The tapped 1 has an equal neighbour on purpose: without the booster the same tap would merge the
// pair and score 4. A score of 0 with one booster spent shows that only the booster acted.
TEST_F(Get11Test, ATapWhileABoosterIsArmedGoesToTheBoosterAndNeverMerges) {
  UserProgress& progress = UserProgress::Current();
  progress.SetStage_Level(1);
  progress.SetBooster_2(2);
  SaveBoard(kClassic, {"2 3 2 3 2", "3 2 3 2 3", "2 3 2 3 2", "3 2 3 2 3", "1 1 4 5 4"});
  ASSERT_TRUE(MakeBoard(0));
  Rest();
  board->HighlightBoosterTarget(BoosterType::ClearBrick, true);
  draws.Push({4});
  TapCell({0, 0});
  Rest();
  EXPECT_EQ(board->gameState->score, 0);
  EXPECT_EQ(progress.Booster_2(), 1);
  // the hammer took the 1; the column fell and a 4 came in on top
  EXPECT_EQ(Rows(), BoardToRows(BoardFromRows({"4 3 2 3 2", "2 2 3 2 3", "3 3 2 3 2", "2 2 3 2 3", "3 1 4 5 4"})));
}

}  // namespace

namespace {

// The daily deal follows 1 + (x + y) % 3, where neighbours always differ. Cell (0, 1) would be a 2
// and is made a 1, which pairs it with the 1 below and leaves one possible merge.
TEST_F(Get11Test, TheUndoPutsTheBoardBeforeTheLastMergeBackInEveryPlayType) {
  App()->date_DailyChallenge = eng::DateTime(2026, 3, 3);
  // the deal, column by column: no two equal neighbours but the two 1s at the bottom left
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) draws.Push({x == 0 && y == 1 ? 1 : 1 + (x + y) % 3});
  ASSERT_TRUE(MakeBoard(1));
  Rest();
  const Grid<int> dealt = board->Numbers();
  Vector2Int pair{-1, -1};
  for (int x = 0; x < 5 && pair.x < 0; ++x)
    for (int y = 0; y < 5 && pair.x < 0; ++y)
      if (Get11Rules::Group(dealt, {x, y}).size() > 1) pair = {x, y};
  // The search result is asserted before Tap, since {-1, -1} would mean that the scripted deal has
  // no pair.
  ASSERT_GE(pair.x, 0) << Rows();
  const std::string before = Rows();
  ASSERT_TRUE(board->Tap(pair));
  Rest();
  // The board must have changed first, or the comparison after the undo would also pass if neither
  // the merge nor the undo did anything.
  ASSERT_NE(Rows(), before);
  ASSERT_GT(board->gameState->score, 0);

  board->HighlightBoosterTarget(BoosterType::Undo, true);
  // The undo acts on the whole board, yet it is set off by clicking a highlighted brick; the one
  // in cell (0, 0) serves here.
  board->OnHighlightedTargetClick(static_cast<Brick*>(board->field[{0, 0}].get()));
  Rest();
  EXPECT_EQ(Rows(), before) << "the daily board is the one before the merge, not a new deal";
  EXPECT_EQ(board->gameState->score, 0);
  // The undone board has to reach the save too, or a restart would bring the merge back.
  EXPECT_EQ(Stored(IdOf(1)).field, board->Numbers().cells);
  EXPECT_EQ(BrickObjects(), 25);
  EXPECT_FALSE(board->IsBusy());
}

}  // namespace

namespace {

// Neither play type takes its star number from a Classic stage: both use 6, and only the goal
// differs. The deal stays within 1..3, so the star count starts at 0, as in "0/3".
TEST_F(Get11Test, TheJourneyAndTheTutorialPlayWithTheFirstStarNumber) {
  struct Case {
    int gameMode, goalStars;
  } cases[] = {{2, 3}, {3, 2}};  // the first journey level asks for three stars, the tutorial two
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gameMode);
    ASSERT_TRUE(MakeBoard(c.gameMode));
    Rest();
    EXPECT_EQ(board->numberForStars, 6);
    EXPECT_EQ(board->goal_Star, c.goalStars);
    ASSERT_NE(board->txtGoal_Star.get(), nullptr);
    EXPECT_EQ(board->txtGoal_Star->text, "0/" + std::to_string(c.goalStars));
    for (int n : board->Numbers().cells) EXPECT_TRUE(n >= 1 && n <= 3) << n;
    Reload();
  }
}

}  // namespace
