// The merge board in play: pieces dragged on with injected touches, the merges played back in
// time, the board saved at once and resumed, game over, continue, boosters and pauses.
#include <cstdlib>

#include "board/boosters_helper.h"
#include "board/game_starter.h"
#include "merge_board_fixture.h"

namespace {

class MergeBoardPlay : public MergeBoardTest {
 protected:
  // A resumed Classic game at stage 2 (star number 7) on the given board and piece; `draws`
  // are the discarded draws of the restored piece.
  GameController_Merged* Resume(const std::vector<std::string>& rows, std::vector<int> piece, int score = 0) {
    eng::PlayerPrefs::SetInt("BestStageLevel", 2);
    const std::size_t n = piece.size();
    SaveBoard("Merged_Classic", rows, std::move(piece), score);
    for (std::size_t i = 0; i < n; ++i) random.Push(static_cast<int>(i) + 1);
    MakeBoard(0);
    Seconds(0.4f);  // the bricks pop in
    return board;
  }

  // The launcher's cover over the board while the game is over.
  static bool FieldBlocked() {
    auto* starter = eng::Object::FindObjectOfType<GameStarter>();
    return starter && starter->fieldBlocker && starter->fieldBlocker->activeSelf();
  }

  // Scripts the next piece: one brick of `number`.
  void NextPiece(int number) {
    random.Push(0);
    random.Push(number);
  }

  // A full 5 x 5 board without two equal neighbours, with (4, 4) left free between two 3s.
  static std::vector<std::string> AlmostFull() {
    return {"2 4 1 3 .", "5 2 4 1 3", "3 5 2 4 1", "1 3 5 2 4", "4 1 3 5 2"};
  }
};

TEST_F(MergeBoardPlay, ADraggedBrickLandsMergesAndTheBoardIsSavedBeforeAnythingMoves) {
  Resume({". . . . .",
          ". . . . .",
          ". . . . .",
          ". 4 . . .",
          "2 2 . 1 ."},
         {2});
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{2}));
  Shot("01_start");

  NextPiece(4);
  Drag({2, 0}, 1);
  const GameState saved = Saved();
  EXPECT_EQ(Rows(saved.field), ". . . . .\n. . . . .\n. . . . .\n. 4 . . .\n. . 3 1 .\n");
  EXPECT_EQ(saved.score, 3);
  EXPECT_EQ(saved.nextBricks, (std::vector<int>{4}));
  ASSERT_EQ(saved.fieldSaves.size(), 1u);  // the undo snapshot: the board before the drop
  EXPECT_EQ(Rows(saved.fieldSaves[0].field), ". . . . .\n. . . . .\n. . . . .\n. 4 . . .\n2 2 . 1 .\n");
  EXPECT_FALSE(saved.isGameOver);
  EXPECT_EQ(Played("board_landing"), 1);

  // the bricks still show the drop; the farther 2 walks first, the nearer one waits a step
  EXPECT_TRUE(board->IsPlayingBack());
  EXPECT_TRUE(board->isAnimating);
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . . . .\n. 4 . . .\n. . 2 1 .\n");
  EXPECT_TRUE(PieceOnScreen().empty());
  Seconds(0.08f);
  Shot("02_walking");
  Settle();
  Shot("03_settled");
  EXPECT_EQ(ViewRows(), BoardRows());
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . . . .\n. 4 . . .\n. . 3 1 .\n");
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{4}));
  EXPECT_EQ(Played("board_merging"), 1);
  EXPECT_FALSE(board->isAnimating);
  EXPECT_TRUE(random.Errors().empty()) << random.Errors().front();
}

TEST_F(MergeBoardPlay, AChainShowsEachMergeInTurnAndScoresEveryStep) {
  Resume({". . . . .",
          ". . . . .",
          ". . . . .",
          ". . 3 3 .",
          "2 2 . . ."},
         {2});
  NextPiece(1);
  Drag({2, 0}, 1);
  const float t0 = eng::Time::time();
  EXPECT_EQ(Saved().score, 3 + 4);
  EXPECT_EQ(BoardRows(), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . 4 . .\n");

  // the 2s arrive 0.2 s after the drop and the new 3 punches
  Seconds(t0 + 0.3f - eng::Time::time());
  Shot("05_chain_punch");
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . . . .\n. . 3 3 .\n. . 3 . .\n");
  EXPECT_EQ(Played("board_merging"), 1);
  // 0.25 s after that merge the 3 looks at its new neighbours: the 3s walk in
  Seconds(t0 + 0.55f - eng::Time::time());
  Shot("06_chain_walk");
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . 3 . .\n");
  EXPECT_TRUE(PieceOnScreen().empty());
  Seconds(t0 + 0.7f - eng::Time::time());
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . 4 . .\n");
  EXPECT_EQ(Played("board_merging"), 2);
  // the next piece comes 0.1 s after the board has settled
  Seconds(t0 + 0.8f - eng::Time::time());
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{1}));
  EXPECT_FALSE(board->IsPlayingBack());
}

TEST_F(MergeBoardPlay, AStarBrickSparklesExplodesWithItsNeighboursAndPaysItsStarsAtOnce) {
  Resume({". . . . .",
          ". 3 2 . .",
          "1 6 . . 4",
          ". 6 5 . .",
          ". . . 1 ."},
         {6, 5}, 120);
  Shot("10_pair");
  NextPiece(2);
  Drag({2, 2}, 2, "10b_dragging");  // the 6 beside the two 6s, the 5 to its right
  // 6 6 6 -> 8 with star number 7: a star brick that pays 3 stars and takes its eight
  // neighbours with it; all of it decided and saved at the drop
  const GameState saved = Saved();
  EXPECT_EQ(Rows(saved.field), ". . . . .\n. . . . .\n1 . . . 4\n. . . . .\n. . . 1 .\n");
  EXPECT_EQ(saved.score, 120 + 8 + 3000);
  EXPECT_EQ(saved.stars, 3);
  EXPECT_EQ(UserProgress::Current().Stars(), 3);
  EXPECT_EQ(PlayManager::Instance()->score, 120 + 8 + 3000);
  EXPECT_TRUE(board->switchClearStarBricks_DoubleCheck);

  Seconds(0.3f);
  Shot("11_star");
  EXPECT_TRUE(board->switchClearStarBricks);
  EXPECT_EQ(Count("StarVFX_3"), 1);
  EXPECT_EQ(Count("DestroyVFX"), 1);
  Seconds(0.2f);
  Shot("12_explosion");
  Settle();
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n1 . . . 4\n. . . . .\n. . . 1 .\n");
  EXPECT_FALSE(board->switchClearStarBricks);
  EXPECT_EQ(Played("board_destroying"), 1);
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{2}));
  // the stars land a moment after the next piece, which can be played meanwhile
  EXPECT_EQ(Played("special_powerup_5"), 0);
  Seconds(1.5f);
  Shot("13_after");
  EXPECT_EQ(Played("special_powerup_5"), 1);
  EXPECT_EQ(Count("StarVFX_3"), 0);
  EXPECT_EQ(Count("DestroyVFX"), 0);
}

TEST_F(MergeBoardPlay, ADropOffTheBoardOrOnABrickChangesNothing) {
  Resume({". . . . .", ". . . . .", ". . . . .", ". . . . .", "3 . . . ."}, {1, 2});
  const std::string before = eng::PlayerPrefs::GetString("Merged_Classic", "");
  Drag({4, 2}, 2);  // the second brick would hang off the right edge
  Drag({0, 0}, 2);  // the first brick on the 3
  Seconds(0.3f);
  EXPECT_EQ(eng::PlayerPrefs::GetString("Merged_Classic", ""), before);
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(board->IsPlayingBack());
  EXPECT_EQ(Played("board_landing"), 0);
}

TEST_F(MergeBoardPlay, TheLastFreeCellEndsTheGameAndOffersTheContinue) {
  Resume(AlmostFull(), {5});
  int gameOvers = 0;
  board->GameOver.Subscribe([&] { ++gameOvers; });
  random.Push(1);  // a pair is drawn, fits nowhere and is cut to one brick
  random.Push(2);
  Drag({4, 4}, 1);
  EXPECT_TRUE(Saved().isGameOver);  // decided with the drop
  EXPECT_EQ(gameOvers, 0);          // shown once the board has settled
  Settle();
  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(screens.popups, (std::vector<std::string>{"game_continue"}));
  EXPECT_TRUE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
  EXPECT_TRUE(FieldBlocked());  // the launcher covers the board
  EXPECT_GE(screens.tapToPlayClosed, 1);
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{2}));
}

TEST_F(MergeBoardPlay, AContinueClearsTheSecondRowFromTheTopARandomRowAndAColumn) {
  Resume(AlmostFull(), {5});
  random.Push(0);
  random.Push(2);
  Drag({4, 4}, 1);
  Settle();
  ASSERT_TRUE(Saved().isGameOver);
  int continues = 0;
  board->GameContinue.Subscribe([&] { ++continues; });
  App()->continue_no = 0;

  random.Push(1);  // column 1
  random.Push(0);  // row 0
  board->ContinueGame();
  const char* cleared =
      "2 . 1 3 5\n"
      ". . . . .\n"
      "3 . 2 4 1\n"
      "1 . 5 2 4\n"
      ". . . . .\n";
  GameState saved = Saved();
  EXPECT_EQ(Rows(saved.field), cleared);  // saved cleared at once
  EXPECT_FALSE(saved.isGameOver);
  EXPECT_EQ(saved.countContinue, 1);
  EXPECT_EQ(App()->continue_no, 1);
  EXPECT_TRUE(saved.fieldSaves.empty());
  EXPECT_EQ(saved.nextBricks, (std::vector<int>{2}));  // the piece on hand stays
  EXPECT_EQ(continues, 1);
  EXPECT_EQ(Played("sound_play_sfx_allclearbonus0"), 1);
  EXPECT_EQ(screens.lastChanceCompleted, 1);
  EXPECT_EQ(screens.boostersUpdated, 1);
  EXPECT_FALSE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
  EXPECT_FALSE(FieldBlocked());  // and gives it back
  Seconds(0.5f);
  EXPECT_EQ(ViewRows(), cleared);
  saved = Saved();
  EXPECT_FALSE(saved.isGameOver);
  EXPECT_EQ(saved.countContinue, 1);
}

TEST_F(MergeBoardPlay, EachPlayTypeCountsItsOwnContinues) {
  App()->level_Journery = 1;
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    if (mode == 2)
      for (int i = 0; i < 25; ++i) random.Push(0);  // Journey's starting board: all empty
    random.Push(0);
    random.Push(1);
    MakeBoard(mode, mode == 1 ? "Merged_DailyChallenge" : "Merged_Journey");
    EXPECT_EQ(mode == 1 ? App()->continue_no_dailychallenge : App()->continue_no_journey, 0);
    for (int n = 1; n <= 2; ++n) {
      random.Push(0);
      random.Push(0);
      board->ContinueGame();
      EXPECT_EQ(mode == 1 ? App()->continue_no_dailychallenge : App()->continue_no_journey, n);
      EXPECT_EQ(App()->continue_no, n);
    }
    Reload();
  }
  EXPECT_TRUE(random.Errors().empty()) << random.Errors().front();
}

TEST_F(MergeBoardPlay, TheTutorialStartsAgainInsteadOfOfferingAContinue) {
  random.Push(0);
  random.Push(1);
  MakeBoard(3, "Merged_Tutorial");
  // the board filled with 1 to 4 (star number 5) without equal neighbours, all but (4, 4)
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y)
      if (x != 4 || y != 4) board->SpawnBrick({x, y}, (x + 2 * y) % 4 + 1);
  board->SaveGame();
  random.Push(0);
  random.Push(2);
  Drag({4, 4}, 1);
  Settle();
  EXPECT_TRUE(Saved("Merged_Tutorial").isGameOver);
  EXPECT_TRUE(screens.popups.empty());
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene);
}

TEST_F(MergeBoardPlay, AClassicGameResumesAfterTheSceneIsLoadedAgain) {
  Resume({". . . . .", ". . . . .", ". 5 . . .", ". . . . .", "2 2 . . ."}, {2});
  random.Push(1);  // a pair
  random.Push(3);
  random.Push(4);
  Drag({2, 0}, 1);
  Settle();
  const std::string before = ViewRows();
  const int score = Saved().score;
  Reload();

  random.Push(1);  // the restored pair's discarded draws
  random.Push(2);
  MakeBoard(0);
  EXPECT_EQ(ViewRows(), before);
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{3, 4}));
  EXPECT_EQ(board->gameState->score, score);
  EXPECT_EQ(PlayManager::Instance()->score, score);
  ASSERT_EQ(board->gameState->fieldSaves.size(), 1u);  // the undo list comes back too
  EXPECT_TRUE(random.Errors().empty()) << random.Errors().front();
}

TEST_F(MergeBoardPlay, AFinishedGameIsNotResumed) {
  SaveBoard("Merged_Classic", {". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 2 . . ."}, {2}, 400);
  GameState over = Saved();
  over.isGameOver = true;
  eng::PlayerPrefs::SetString("Merged_Classic", eng::Json::ToString(over));
  eng::PlayerPrefs::SetInt("BestScore", 900);
  random.Push(0);
  random.Push(4);
  MakeBoard(0);
  EXPECT_EQ(ViewRows(), Rows(std::vector<int>(25, 0)));
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{4}));
  EXPECT_EQ(board->gameState->score, 0);
  EXPECT_EQ(board->gameState->topScore, 900);
  EXPECT_FALSE(Saved().isGameOver);
}

TEST_F(MergeBoardPlay, RemoveFigureDealsAFreshPieceAndKeepsIt) {
  Resume({". . . . .", ". . . . .", ". . . . .", ". . . . .", "2 . . . ."}, {3, 4});
  board->HighlightBoosterTarget(BoosterType::RemoveFigure, true);
  EXPECT_TRUE(board->nextBrickController->IsBlocked());
  random.Push(0);
  random.Push(5);
  eng::Input::InjectPointerDown(PieceHome());
  Frame();
  eng::Input::InjectPointerUp(PieceHome());
  Frame();
  board->HighlightBoosterTarget(BoosterType::RemoveFigure, false);
  Seconds(0.3f);
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{5}));
  EXPECT_EQ(Saved().nextBricks, (std::vector<int>{5}));
  EXPECT_FALSE(board->nextBrickController->IsBlocked());
  EXPECT_EQ(ViewRows(), BoardRows());
}

TEST_F(MergeBoardPlay, ABoosterDuringAMergeActsOnTheSettledBoard) {
  UserProgress::Current().SetBooster_2(2);
  Resume({". . . . .", ". . . . .", ". . . . .", "4 . . . .", "2 2 . . ."}, {2});
  NextPiece(1);
  Drag({2, 0}, 1);
  ASSERT_TRUE(board->IsPlayingBack());
  board->HighlightBoosterTarget(BoosterType::ClearBrick, true);
  // the 4 is tapped while the 2s are still walking
  eng::Input::InjectPointerDown(CellCentre({0, 1}));
  Frame();
  eng::Input::InjectPointerUp(CellCentre({0, 1}));
  Frame();
  EXPECT_FALSE(board->IsPlayingBack());
  const GameState saved = Saved();
  EXPECT_EQ(Rows(saved.field), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . 3 . .\n");
  EXPECT_EQ(UserProgress::Current().Booster_2(), 1);
  Seconds(0.5f);
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . . . .\n. . . . .\n. . 3 . .\n");
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{1}));
}

TEST_F(MergeBoardPlay, UndoPutsTheBoardBackInEveryPlayType) {
  App()->date_DailyChallenge = eng::DateTime(2026, 3, 16);
  random.Push(0);
  random.Push(3);
  MakeBoard(1, "Merged_DailyChallenge");
  NextPiece(4);
  Drag({1, 1}, 1);
  Settle();
  ASSERT_EQ(BoardRows(), ". . . . .\n. . . . .\n. . . . .\n. 3 . . .\n. . . . .\n");
  board->HighlightBoosterTarget(BoosterType::Undo, true);
  random.Push(1);  // the restored piece's discarded draw
  board->BoosterExecute(board);
  Seconds(0.3f);
  // the daily board as it was before the drop, not a new game
  EXPECT_EQ(ViewRows(), Rows(std::vector<int>(25, 0)));
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{3}));
  EXPECT_EQ(Saved("Merged_DailyChallenge").nextBricks, (std::vector<int>{3}));
  EXPECT_TRUE(Saved("Merged_DailyChallenge").fieldSaves.empty());
  EXPECT_TRUE(random.Errors().empty()) << random.Errors().front();
}

TEST_F(MergeBoardPlay, APauseShowsTheTapToPlayScreenUnlessTheGameIsOver) {
  Resume(AlmostFull(), {5});
  const int opened = screens.tapToPlayOpened, closed = screens.tapToPlayClosed;
  engine->SetApplicationPaused(true);
  engine->SetApplicationPaused(false);
  EXPECT_EQ(screens.tapToPlayOpened, opened + 2);
  random.Push(0);
  random.Push(2);
  Drag({4, 4}, 1);
  Settle();
  const int closedAfterOver = screens.tapToPlayClosed;
  EXPECT_GT(closedAfterOver, closed);
  engine->SetApplicationPaused(true);
  EXPECT_EQ(screens.tapToPlayClosed, closedAfterOver + 1);
  EXPECT_EQ(screens.tapToPlayOpened, opened + 2);
}

TEST_F(MergeBoardPlay, ATapOnThePieceTurnsItWithAClick) {
  Resume({". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}, {1, 2});
  eng::Input::InjectPointerDown(PieceHome());
  Frame();
  eng::Input::InjectPointerUp(PieceHome());
  Frame();
  Seconds(0.3f);
  EXPECT_GE(Played("board_click"), 1);
  EXPECT_FLOAT_EQ(board->nextBrickController->transform()->localRotation(), -90.f);
  // the turned pair lands in one column
  NextPiece(3);
  // the turned pair stands with its first brick on top; the finger holds the lower one
  eng::Vector2 target = CellCentre({2, 1});
  target.y += board->nextBrickController->verticalOffset;
  eng::Input::InjectPointerDown(PieceHome());
  Frame();
  eng::Input::InjectPointerMove({PieceHome().x + 30, PieceHome().y - 30});
  Frame();
  eng::Input::InjectPointerMove(target);
  Frame();
  Seconds(0.15f);
  eng::Input::InjectPointerUp(target);
  Frame();
  Settle();
  EXPECT_EQ(ViewRows(), ". . . . .\n. . . . .\n. . 1 . .\n. . 2 . .\n. . . . .\n");
  for (int y : {1, 2}) {
    const Vector2Int cell{2, y};
    EXPECT_FLOAT_EQ(board->field[cell]->transform()->localRotation(), 0.f);
  }
}

}  // namespace
