// The countdown board in a headless play area: the Classic opening, the fall and the taps, the
// landing and the game over, the saved game, the merges and the danger warning.
#include "countdown_fixture.h"

#include "core/play_manager.h"
#include "core/pref_keys.h"

namespace {

TEST_F(CountdownTest, AClassicGameOpensWithAFullBottomRowAndOneDieFalling) {
  // falling die (early draw, then 3), the row's five faces and their deal, the preview (2)
  rng.ints = {1, 3, 1, 2, 3, 4, 5, 4, 0, 2, 0, 0, 1, 2};
  // No saved game is given, so the board opens a new one and uses the scripted draws in order. The
  // deal picks by index from the faces still left: index 4 of 1 2 3 4 5 gives 5, index 0 of 1 2 3
  // 4 gives 1, index 2 of 2 3 4 gives 4, then 2 and 3 follow. One draw more or less in the opening
  // would shift all the values after it.
  MakeBoard(0);
  EXPECT_EQ(Rows(), RowsOf({"5 1 4 2 3"}));
  EXPECT_EQ(board->countCurrentBrick, 1);
  EXPECT_EQ(Falling(), 3);
  EXPECT_EQ(board->currentBrickCoords[0], (Vector2Int{2, 6}));
  EXPECT_EQ(board->countNextBrick, 1);
  EXPECT_EQ(Next(), 2);
  // The preview anchor whose index is the number of dice minus one stands at full scale. With one
  // die that is anchor 0.
  EXPECT_FLOAT_EQ(PreviewScale(0), 1.f);
  EXPECT_FLOAT_EQ(PreviewScale(1), 0.f);
  EXPECT_FLOAT_EQ(board->speed, 0.4f) << "stage 1 with no experience";
  // Stored parses the text in the preferences, so these checks show that the opening was written
  // out and not just held in memory. The 35 cells are 5 columns of 7 rows.
  const GameState2048Bricks stored = Stored();
  EXPECT_EQ(stored.field.size(), 35u);
  EXPECT_FALSE(stored.isGameOver);
  EXPECT_EQ(stored.currentBrick, 3);
  EXPECT_EQ(stored.nextBrick, 2);
}

TEST_F(CountdownTest, UntappedTheDieFallsOneRowPerStepDrawnBetweenRowsAndIsSavedEachRow) {
  MakeBoard(0, Saved({"1 2 . 4 5"}, 3));
  // The speed is in rows per second, so its inverse is the time for one row; at 0.4 that is 2.5
  // seconds.
  const float step = 1.f / board->speed;
  const eng::Vector2 row6 = board->GetBrickPosition({2.f, 6.f});
  const eng::Vector2 row5 = board->GetBrickPosition({2.f, 5.f});
  // Halfway through a step the logical cell is still row 6 while the drawn die has already moved
  // down, which the two bounds below check.
  Seconds(step * 0.5f);
  EXPECT_EQ(board->currentBrickCoords[0].y, 6);
  const float y = board->currentBrick[0]->Rect()->anchoredPosition.y;
  EXPECT_LT(y, row6.y - 1.f);
  EXPECT_GT(y, row5.y + 1.f);
  // The two waits add up to 1.05 steps, just enough to cross into row 5 and far from reaching row
  // 4.
  Seconds(step * 0.55f);
  EXPECT_EQ(board->currentBrickCoords[0].y, 5);
  EXPECT_EQ(Stored().currentBrickCoordsCoords, SavedCell(Vector2Int{2, 5}));
  // six rows down it lands on the floor of the empty column, on the frame after it got there
  Seconds(step * 5.f);
  EXPECT_TRUE(board->isLanding);
  Rest();
  EXPECT_EQ(Rows(), RowsOf({"1 2 3 4 5"}));
}

TEST_F(CountdownTest, ATapSlidesThePieceWhenItsRowIsFreeAndDropsItFast) {
  struct Case {
    std::vector<std::string> rows;
    int tap;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {{"1 . . . 4"}, 0, {"3 . . . .", "1 . . . 4"}},  // the way along the top row is free
      {{"1 . . 5 4"}, 4, {". . . . 3", "1 . . 5 4"}},  // a die lower down is not in the way
      {{"1 . . . 4"}, 2, {"1 . 3 . 4"}},               // its own column: dropped where it is
  };
  for (const Case& c : cases) {
    MakeBoard(0, Saved(c.rows, 3));
    board->OnTapMove(c.tap);
    EXPECT_TRUE(board->isFalling);
    // The slide happens inside the tap call, so the new column can be read at once, without
    // stepping a frame.
    const int column = board->currentBrickCoords[0].x;
    board->OnTapMove(c.tap == 0 ? 4 : 0);  // later taps wait for the next piece
    EXPECT_EQ(board->currentBrickCoords[0].x, column);
    // the drop runs at fallSpeed: six rows in a third of a second
    Seconds(6.f / board->fallSpeed + 0.05f);
    EXPECT_TRUE(board->isLanding) << c.tap;
    Rest();
    EXPECT_EQ(Rows(), RowsOf(c.after)) << c.tap;
    // The next case builds a board under the same game id, so the old one is destroyed and a frame
    // is run first.
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

TEST_F(CountdownTest, ATapTowardABlockedColumnDropsThePieceInItsOwn) {
  // the die waits in row 3 of the centre column with a die beside it in that row
  auto state = Saved({". . . 2 .", ". . . 6 .", ". . . 5 .", ". . . 4 ."}, 3);
  MakeBoard(0, state);
  // A piece starts in row 6, above all these dice. Writing row 3 puts it level with the 2 in
  // column 3: the tapped cell (4, 3) is free, but the way to it is not.
  board->currentBrickCoords[0] = {2, 3};
  board->OnTapMove(4);
  EXPECT_EQ(board->currentBrickCoords[0].x, 2);
  EXPECT_TRUE(board->isFalling);
  Rest();
  // The 3 comes to rest beside the 4 in column 3. The faces differ, so nothing merges and the
  // landed face can be checked.
  EXPECT_EQ(FaceAt(2, 0), 3);
}

TEST_F(CountdownTest, ALandingInRowFourPlaysOnAndTheNextPieceComesFromThePreview) {
  // The 1s and 2s alternate so that the column holds without merging, and a 3 on top matches none
  // of them. The landing cell is row 4, one below the row that ends the game.
  MakeBoard(0, Saved({". . 1 . .", ". . 2 . .", ". . 1 . .", ". . 2 . ."}, 3, {4}));
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  Drop(2);
  EXPECT_EQ(overs, 0);
  EXPECT_EQ(FaceAt(2, 4), 3);
  EXPECT_EQ(Falling(), 4) << "the preview falls next";
  EXPECT_EQ(board->currentBrickCoords[0], (Vector2Int{2, 6}));
  EXPECT_FALSE(Stored().isGameOver);
  // the landing took one undo snapshot, of the board without the landed die
  const GameState2048Bricks stored = Stored();
  ASSERT_EQ(stored.fieldSaves.size(), 1u);
  ASSERT_EQ(stored.saves.size(), 1u);
  // Cells are stored column by column, so (x, y) is at x * 7 + y. Here 2 * 7 + 4 = 18 is the cell
  // the die landed in.
  EXPECT_EQ(stored.fieldSaves[0].field[2 * 7 + 4], 0);
  EXPECT_EQ(stored.saves[0].currentBrick, 3);
}

TEST_F(CountdownTest, ALandingInTheSecondRowFromTheTopEndsTheGameAndHoldsTheBoard) {
  // Five dice fill rows 0 to 4 of the centre column, so the piece has to stop in row 5, with row 6
  // as the top.
  MakeBoard(0, Saved({". . 1 . .", ". . 2 . .", ". . 1 . .", ". . 2 . .", ". . 1 . ."}, 3));
  Drop(2);
  EXPECT_TRUE(Stored().isGameOver);
  EXPECT_EQ(Stored().field[2 * 7 + 5], 3) << "the record holds the board the game ended on";
  EXPECT_EQ(screens.popups, std::vector<std::string>{"game_continue"});
  Seconds(5.f);
  // The piece slot still points at the landed die after five seconds, so no later piece has taken
  // its place.
  EXPECT_EQ(board->currentBrick[0].get(), DieAt(2, 5)) << "no new piece";
  EXPECT_FALSE(board->TakesTaps());
}

TEST_F(CountdownTest, AnOccupiedSpawnCellEndsTheGameRatherThanOverwritingTheDie) {
  // a fixed die floats in the top row of the centre column
  MakeBoard(0, Saved({"1 . . . ."}, 4));
  // The falling piece is not part of the field, so it can share cell (2, 6) with this die for now.
  // The tap takes it to column 4, where it lands on the floor, far below the losing row. The game
  // ends when the next piece needs (2, 6).
  board->field[Vector2Int{2, 6}] = board->SpawnBrick_Item_Fixed({2, 6}, 6, false, false, true);
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  Drop(4);
  EXPECT_EQ(overs, 1);
  EXPECT_EQ(FaceAt(2, 6), 6);
  EXPECT_TRUE(Stored().isGameOver);
}

TEST_F(CountdownTest, AGameLeftWithAThreeDicePieceResumesAsItsBottomDieWithThePreviewWhole) {
  auto state = Saved({". 5 . . .", "1 2 . 3 ."}, 2, {5, 6});
  state->numberOfCurrentBricks = 3;
  // This cell is away from the spawn cell, so the check for (2, 6) below shows that the piece
  // starts again at the top and not where the record left it.
  state->currentBrickCoordsCoords = Vector2Int{0, 2};
  state->currentBrick_1 = 3;
  state->currentBrick_2 = 4;
  state->score = state->topScore = 250;
  state->ownCountContinue = 2;
  state->ownStars = 4;
  state->countContinue = 7;  // the base's own pair is kept apart
  state->stars = 9;
  MakeBoard(0, state);
  EXPECT_EQ(Rows(), RowsOf({". 5 . . .", "1 2 . 3 ."}));
  EXPECT_EQ(board->countCurrentBrick, 1);
  EXPECT_EQ(Falling(), 2);
  EXPECT_EQ(board->currentBrickCoords[0], (Vector2Int{2, 6}));
  EXPECT_EQ(board->countNextBrick, 2);
  EXPECT_EQ(Next(0), 5);
  EXPECT_EQ(Next(1), 6);
  EXPECT_FLOAT_EQ(PreviewScale(1), 1.f);
  EXPECT_FLOAT_EQ(PreviewScale(2), 0.f);
  EXPECT_EQ(app->continue_no, 2);
  EXPECT_EQ(UserProgress::Current().Stars(), 4);
  EXPECT_EQ(PlayManager::Instance()->score, 250);
  const GameState2048Bricks stored = Stored();
  EXPECT_EQ(stored.ownCountContinue, 2);
  EXPECT_EQ(stored.ownStars, 4);
  EXPECT_EQ(stored.score, 250);
}

TEST_F(CountdownTest, ARecordThatCannotBeResumedStartsANewGame) {
  struct Case {
    const char* name;
    std::function<void(GameState2048Bricks&)> spoil;
  };
  const Case cases[] = {
      {"over", [](GameState2048Bricks& s) { s.isGameOver = true; }},
      {"another size", [](GameState2048Bricks& s) { s.field.assign(25, 1); }},
      {"a bad preview", [](GameState2048Bricks& s) { s.numberOfNextBricks = 9; }},
  };
  for (const Case& c : cases) {
    // A single die in the bottom row tells the two outcomes apart: a resumed board would have one
    // die there, a new Classic game has five.
    auto state = Saved({". . 7 . ."}, 3);
    c.spoil(*state);
    MakeBoard(0, state);
    int bottom = 0;
    for (int x = 0; x < kW; ++x) bottom += FaceAt(x, 0) > 0;
    EXPECT_EQ(bottom, kW) << c.name << ": a Classic opening";
    EXPECT_EQ(Stored().field.size(), 35u) << c.name;
    EXPECT_FALSE(Stored().isGameOver) << c.name;
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

// ---- merges ---------------------------------------------------------------------------------

TEST_F(CountdownTest, TwoThreesMergeIntoTheLandedDieForFortyPoints) {
  MakeBoard(0, Saved({". . 3 . ."}, 3));
  // The piece lands in row 1 on the other 3, takes the new face and drops to the floor. Two equal
  // dice give the next face up, and the score is ten times that face: 4 * 10 = 40.
  Drop(2);
  EXPECT_EQ(Rows(), RowsOf({". . 4 . ."}));
  EXPECT_EQ(screens.addScores, std::vector<int>{40});
  EXPECT_EQ(Stored().score, 40);
}

TEST_F(CountdownTest, AChainFallsAndMergesAgainWithAGrowingCombo) {
  // the 3 lands beside a 3 whose 4 falls next to the new 4
  MakeBoard(0, Saved({". 4 . . .", ". 3 . . ."}, 3));
  Drop(2);
  EXPECT_EQ(Rows(), RowsOf({". . 5 . ."}));
  // The second merge makes a 5 at combo 2, so it scores 5 * 10 * 2 = 100. With the first 40 that
  // gives the stored 140.
  EXPECT_EQ(screens.addScores, (std::vector<int>{40, 100}));
  EXPECT_EQ(screens.combo, 2);
  EXPECT_EQ(screens.comboEffects, 1);
  EXPECT_EQ(Stored().score, 140);
}

TEST_F(CountdownTest, GravityPacksLooseDiceAndLeavesFixedDiceWhereTheyStand) {
  MakeBoard(0, Saved({"2 . . . .", ". 6 . . .", "4 5 . . .", ". . . . .", ". . . . ."}, 1));
  // The fixed 5 keeps row 2 without support, and the loose 6 above it rests on it, so neither
  // moves. In column 0 the 4 falls from row 2 to row 0 and the 2 from row 4 to row 1.
  board->field[Vector2Int{1, 2}]->SetIsFixed(true);
  std::vector<Vector2Int> fallen;
  bool done = false;
  board->Normalize([&](std::vector<Vector2Int> cells) {
    fallen = std::move(cells);
    done = true;
  });
  // The callback comes after the fall has played out and writes to locals by reference, so it has
  // to arrive before the test returns.
  Seconds(1.f);
  ASSERT_TRUE(done);
  // The list holds the cells where dice came to rest and leaves out those that did not move, such
  // as the 6.
  EXPECT_EQ(fallen, (std::vector<Vector2Int>{{0, 0}, {0, 1}}));
  EXPECT_EQ(Rows(), RowsOf({". 6 . . .", ". 5 . . .", "2 . . . .", "4 . . . ."}));
}

TEST_F(CountdownTest, APairSettlesItsUpperDieFirst) {
  // a 1 falls first; then the pair 2 below, 3 above, with a 3 right of the upper die
  MakeBoard(0, Saved({". . . 3 .", ". 2 . 1 ."}, 1, {2, 3}));
  Drop(0);
  ASSERT_EQ(board->countCurrentBrick, 2);
  EXPECT_EQ(Falling(0), 2);
  EXPECT_EQ(Falling(1), 3);
  screens.addScores.clear();
  // The pair lands with its 2 in row 0 and its 3 in row 1, each beside an equal die. Upper first
  // gives 4 * 10 = 40, then 3 * 10 * 2 = 60; the reverse order would give 30, then 80.
  Drop(2);
  EXPECT_EQ(Rows(), RowsOf({". . 4 . .", "1 . 3 1 ."}));
  EXPECT_EQ(screens.addScores, (std::vector<int>{40, 60})) << "the upper merge first, then the lower with combo 2";
}

TEST_F(CountdownTest, EveryTargetOfAPassTakesItsNewFaceAndOnlyTheLastGroupScores) {
  for (int form = 0; form < 2; ++form) {
    MakeBoard(0, Saved({"2 2 . 5 5"}, 1));
    // The screens outlive the board of each round, so the first round's score must be cleared
    // before the second is counted.
    screens.addScores.clear();
    bool settled = false;
    // The groups do not touch: the 2 in column 0 goes into column 1 and the 5 in column 3 into
    // column 4. Both targets change face, yet one score is shown.
    const std::vector<Vector2Int> targets{{1, 0}, {4, 0}};
    if (form == 0)
      board->Merge(targets, [&settled] { settled = true; });
    else
      board->Merge_Two({}, targets, [&settled] { settled = true; });
    Seconds(2.f);
    ASSERT_TRUE(settled) << form;
    EXPECT_EQ(Rows(), RowsOf({". 3 . . 6"})) << form;
    EXPECT_EQ(screens.addScores.size(), 1u) << form;
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

TEST_F(CountdownTest, AStarDieIsPaidThenClearedAndTheFallQuickens) {
  MakeBoard(0, Saved({"6 . 6 . 1"}, 6));
  // The piece lands between the two 6s. Three equal dice raise the face by two, to 8, which lies
  // above the plain faces and pays two stars.
  Drop(1);
  EXPECT_EQ(screens.addScores, std::vector<int>{400}) << "three 6s: face 8, (800 - 600) x 2";
  EXPECT_EQ(UserProgress::Current().Stars(), 2);
  EXPECT_EQ(Stored().score, 400 + 2 * 100);
  EXPECT_EQ(Stored().ownStars, 2);
  EXPECT_EQ(Rows(), RowsOf({". . . . 1"}));
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::GetStarsMultiple(2), 0), 1);
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 2);
  EXPECT_FLOAT_EQ(board->speed, 0.3f + 0.6f) << "half the stage's goal filled";
}

TEST_F(CountdownTest, AQuitWhileAPaidStarDieIsStillShownNeverPaysItAgain) {
  MakeBoard(0, Saved({"2 . 3 4 5", "6 . 6 3 1"}, 6));
  board->OnTapMove(1);
  // Stepping one frame at a time stops at the first frame where the stars are counted, while the
  // die is still in view. The cap of 600 frames keeps the loop finite if nothing is paid.
  for (int i = 0; i < 600 && UserProgress::Current().Stars() == 0; ++i) Frame();
  ASSERT_EQ(UserProgress::Current().Stars(), 2);
  ASSERT_NE(FaceAt(1, 0), 0) << "the star die is still on screen";
  // the stars and the board without their die are in the store together
  const GameState2048Bricks stored = Stored();
  EXPECT_EQ(stored.ownStars, 2);
  EXPECT_EQ(stored.field[static_cast<std::size_t>(board->field.Index({1, 0}))], 0);
  for (int face : stored.field) EXPECT_LE(face, CountdownRules::kHighestPlainFace);
  EXPECT_LE(stored.currentBrick, CountdownRules::kHighestPlainFace) << "the landed die is not the piece to come back";

  // the game is left at that moment and resumed
  eng::Object::Destroy(board->gameObject());
  Frame();
  // Dropping the progress held in memory makes the next board take its game from the store, as
  // after a restart. MakeBoard gets no state for the same reason.
  UserProgress::ResetCurrent();
  MakeBoard(0);
  Rest();
  // One more piece is played so that the resumed board settles again, which would pay the star die
  // if it had come back.
  board->OnTapMove(0);
  Rest();
  EXPECT_EQ(UserProgress::Current().Stars(), 2);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::GetStarsMultiple(2), 0), 1);
}

TEST_F(CountdownTest, AStarDieUnderTheFallingPieceWaitsAndAFixedOneIsNeverPaid) {
  MakeBoard(0, Saved({"1 . . . ."}, 2));
  board->field[Vector2Int{4, 0}] = board->SpawnBrick(Vector2Int{4, 0}, 9);
  board->field[Vector2Int{4, 0}]->SetIsFixed(true);
  board->field[board->currentBrickCoords[0]] = board->SpawnBrick(board->currentBrickCoords[0], 10);
  board->CheckStarBrickObjects();
  // At 0.4 rows a second the piece moves 0.8 of a row in two seconds, so it still covers the loose
  // 10 when the result is checked.
  Seconds(2.f);
  EXPECT_EQ(UserProgress::Current().Stars(), 0);
  EXPECT_FALSE(board->switchClearStarBricks);
  EXPECT_EQ(FaceAt(4, 0), 9);
}

// ---- the landing spots and the danger warning ------------------------------------------------

TEST_F(CountdownTest, TheDangerWarningAndTheRedSpotsFollowTheHeightOfTheBoard) {
  struct Case {
    std::vector<std::string> rows;
    bool warning;
    bool redSpot;
  };
  const Case cases[] = {
      {{"1 . . . ."}, false, false},
      {{". . 4 . .", ". . 3 . .", ". . 2 . .", ". . 1 . ."}, false, false},
      {{". . 5 . .", ". . 4 . .", ". . 3 . .", ". . 2 . .", ". . 1 . ."}, true, true},
      {{"5 . . . .", "4 . . . .", "3 . . . .", "2 . . . .", "1 . . . ."}, true, false},
  };
  for (const Case& c : cases) {
    // The faces within a column differ and none is a 6, so nothing merges and the heights hold.
    // The warning follows the tallest column, the red spot the column under the piece: five dice
    // in column 0 give the first without the second.
    MakeBoard(0, Saved(c.rows, 6));
    Frame(3);
    EXPECT_EQ(board->switchGameOverCaution, c.warning) << c.rows.size();
    EXPECT_EQ(board->ImageGameOverCaution->enabled(), c.warning) << c.rows.size();
    EXPECT_EQ(board->warning_LandingSpotImage[0], c.redSpot) << c.rows.size();
    EXPECT_TRUE(board->LandingSpotImage[0]->enabled());
    if (c.warning) {
      // the warning pulses; a red spot blinks every quarter second
      const float before = board->ImageGameOverCaution->color.a;
      Seconds(0.3f);
      EXPECT_NE(board->ImageGameOverCaution->color.a, before);
    }
    if (c.redSpot) {
      bool lit = false, dark = false;
      // Forty frames are about two thirds of a second, longer than two blinks of a quarter second,
      // so both the lit and the dark phase must turn up.
      for (int i = 0; i < 40; ++i) {
        Frame();
        const float a = board->LandingSpotImage[0]->color.a;
        lit = lit || a == 1.f;
        dark = dark || a == 0.f;
      }
      EXPECT_TRUE(lit && dark);
    }
    eng::Object::Destroy(board->gameObject());
    Frame();
  }
}

TEST_F(CountdownTest, AnEmptyColumnShowsAFaintSpotOnTheFloorAndTheLaneLightsOnLanding) {
  MakeBoard(0, Saved({"1 . . . 4"}, 3));
  eng::Image* spot = board->LandingSpotImage[0].get();
  EXPECT_TRUE(spot->enabled());
  EXPECT_FLOAT_EQ(spot->color.a, 0.1f);
  EXPECT_EQ(spot->rectTransform()->anchoredPosition, board->GetBrickPosition({2.f, 0.f}));
  board->OnTapMove(2);
  // The time of seven rows covers the six-row drop and ends while the landing still plays. Rest
  // would run past the moment when the lane is lit.
  Seconds(7.f / board->fallSpeed + 0.05f);
  EXPECT_TRUE(board->LandingLaneImage->enabled()) << "the lane of the landed die";
  Rest();
  EXPECT_FALSE(board->LandingLaneImage->enabled());
}

}  // namespace
