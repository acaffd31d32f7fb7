// The rings board in its play scene: drops by real touches, the clears as the player sees them,
// the stars a drop pays, save and resume, game over and the ways back, boosters, the play types.
#include "rings_fixture.h"

#include "board/booster_type.h"
#include "engine/log.h"

namespace {

bool Logged(const std::vector<std::pair<eng::LogLevel, std::string>>& lines, const std::string& part) {
  for (const auto& [level, line] : lines)
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(RingsTest, ADraggedPieceDropsOnTheCellUnderItAndTheBoardIsSavedWithItsNextPiece) {
  SaveGame("Rings_Classic", {". . .", ". . .", ". . ."}, "1..", 3);
  scripted = true;
  random = ScriptedRandom({0, 0, 0}, {0.f});  // the next piece: one ring of colour 0 in the big slot of (0, 0)
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . .", ". . ."}));

  Drag({2, 1});
  EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . 1..", ". . ."}));
  Rest();
  EXPECT_EQ(ShownRows(), Rows());
  const GameStateRings stored = Stored();
  EXPECT_EQ(stored.rings[2 * 3 + 1].State, (std::vector<int>{1, -1, -1}));
  EXPECT_EQ(stored.fieldSaves.size(), 1u);  // the undo step of the drop
  const RingsRules::Cell next = board->NextPiece();
  EXPECT_EQ(stored.nextRing, (std::vector<int>(next.begin(), next.end())));
  ASSERT_TRUE(board->nextRing);  // a new piece waits at home
}

TEST_F(RingsTest, APieceReleasedOffTheBoardOrOnAClashGoesHomeAndNothingChanges) {
  SaveGame("Rings_Classic", {". . .", ". 1.. .", ". . ."}, "2..", 3);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  Drag({1, 1});  // the big slot is taken there
  Frame(10);
  EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". 1.. .", ". . ."}));
  EXPECT_EQ(Stored().fieldSaves.size(), 0u);
  EXPECT_FALSE(board->Drop({3, 0}));
  EXPECT_FALSE(board->Drop({-1, 0}));
}

TEST_F(RingsTest, StarsAreBookedWithTheDropSoTheNextDropNeverTakesThemAway) {
  // the drop fills (0, 0) with colour 5: the colour leaves the board and three small rings go
  SaveGame("Rings_Classic", {". 5.. .", "..5 . ..5", "55. . ."}, "..5", 6);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->Drop({0, 0}));
  // booked and stored at once, before any star has flown
  EXPECT_EQ(UserProgress::Current().Stars(), 3);
  EXPECT_EQ(Stored().stars, 3);
  EXPECT_EQ(Stored().score, 300);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("getstars_multiple_3", 0), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . .", ". . ."}));
  // the next drop comes as soon as the board takes it, well before the stars land
  for (int i = 0; i < 60 && board->isAnimating; ++i) Frame();
  ASSERT_FALSE(board->isAnimating);
  Vector2Int free{-1, -1};
  for (int x = 0; x < 3 && free.x < 0; ++x)
    for (int y = 0; y < 3; ++y)
      if (RingsRules::CanMerge(board->Board()[{x, y}], board->NextPiece())) {
        free = {x, y};
        break;
      }
  ASSERT_TRUE(board->Drop(free));
  Rest();
  EXPECT_EQ(UserProgress::Current().Stars(), 3);
  EXPECT_EQ(Stored().stars, 3);
  EXPECT_EQ(screens.scoreComments.size(), 3u);  // one star flew from each marked cell
}

TEST_F(RingsTest, ACrossingRowAndColumnScoreWithTheComboAndTheColoursGrowWithTheScore) {
  // 5160 points cross the first threshold (2000): a fourth colour comes into play
  SaveGame("Rings_Classic", {"5.. . .", ".5. . .", ". 5.. .5."}, "..5", 5);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  board->currentColor = 3;
  board->currentColorsCount = 5;
  ASSERT_TRUE(board->Drop({0, 0}));
  EXPECT_EQ(Stored().score, 5160 + 100);  // the lines, and the star of the small ring at (0, 0)
  EXPECT_EQ(board->currentColorsCount, 4);
  EXPECT_EQ(Stored().colors, 4);
  Rest();
  EXPECT_EQ(screens.comboCount, 2);
  EXPECT_EQ(screens.combosShown, 1);
  EXPECT_EQ(ShownRows(), Rows());
}

TEST_F(RingsTest, AClassicGameResumesWithItsCellsPieceAndColourCount) {
  SaveGame("Rings_Classic", {"012 . .", ". 3.. .", ". . ..4"}, ".5.", 6, 9000);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"012 . .", ". 3.. .", ". . ..4"}));
  EXPECT_EQ(ShownRows(), Rows());
  EXPECT_EQ(rings_text::CellText(board->NextPiece()), ".5.");
  EXPECT_EQ(board->currentColorsCount, 6);  // the saved count, not what 9000 points would give
  EXPECT_EQ(Stored().score, 9000);
}

TEST_F(RingsTest, ABadRecordIsRefusedWithALogLineAndANewGameStarts) {
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    const char* piece;
    int colors;
    const char* log;
  } cases[] = {
      {"a colour no theme has", {"9.. . .", ". . .", ". . ."}, "1..", 8, "holds a cell it cannot have"},
      {"no colours", {"1.. . .", ". . .", ". . ."}, "1..", 0, "has 0 colours"},
      {"no piece", {"1.. . .", ". . .", ". . ."}, ".", 3, "holds no next piece"},
      {"another size", {"1.. . . .", ". . . .", ". . . .", ". . . ."}, "1..", 3, "does not fit the board"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveGame("Rings_Classic", c.rows, c.piece, c.colors, 500);
    eng::Debug::BeginCapture();
    MakeBoard(0);
    const auto lines = eng::Debug::EndCapture();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(Logged(lines, c.log));
    EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . .", ". . ."}));
    EXPECT_EQ(Stored().score, 0);
    EXPECT_EQ(Stored().colors, 3);
    Reload();
  }
}

TEST_F(RingsTest, AFullBoardEndsTheGameAndAContinueEmptiesOneColumn) {
  SaveGame("Rings_Classic", {"267 467 503", "153 720 423", "236 132 46."}, "..5");
  scripted = true;
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  int overs = 0;
  board->GameOver.Subscribe([&overs] { ++overs; });
  random.Push(1);  // the fallback piece: middle slot
  random.Push(1);  // the continue's column
  ASSERT_TRUE(board->Drop({2, 0}));
  Rest();
  EXPECT_EQ(overs, 1);
  EXPECT_TRUE(Stored().isGameOver);
  EXPECT_EQ(screens.popups, (std::vector<std::string>{"game_continue"}));

  board->ContinueGame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"267 . 503", "153 . 423", "236 . 465"}));
  EXPECT_FALSE(Stored().isGameOver);
  EXPECT_EQ(Stored().countContinue, 1);
  EXPECT_EQ(GameManager::Instance()->continue_no, 1);
  // the piece on screen at the game over fits the emptied column
  EXPECT_TRUE(board->Drop({1, 1}));
}

TEST_F(RingsTest, TheLastChanceClearsItsLineOfTheMiddle) {
  struct Case {
    LastChanceType type;
    std::vector<std::string> after;
  } cases[] = {
      {LastChanceType::CrossLines, {"267 . 503", ". . .", "236 . 465"}},
      {LastChanceType::LinesHorizontal, {"267 467 503", ". . .", "236 132 465"}},
      {LastChanceType::LinesVertical, {"267 . 503", "153 . 423", "236 . 465"}},
      {LastChanceType::Explosion, {"267 467 503", "153 . 423", "236 132 465"}},
  };
  for (const Case& c : cases) {
    SaveGame("Rings_Classic", {"267 467 503", "153 720 423", "236 132 465"}, ".1.");
    MakeBoard(0);
    ASSERT_NE(board, nullptr);
    LastChance lc;
    lc.LastChanceType = c.type;
    lc.LinesCount = 2;  // one line whatever it says
    board->LastChance(lc);
    EXPECT_EQ(Rows(), c.after) << static_cast<int>(c.type);
    EXPECT_FALSE(Stored().isGameOver);
    EXPECT_TRUE(Stored().fieldSaves.empty());
    Reload();
  }
}

TEST_F(RingsTest, ABoosterWithNothingToActOnIsNotCharged) {
  SaveGame("Rings_Classic", {"3.3 . .", ". . .", ". . ."}, "1..", 4);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  UserProgress& progress = UserProgress::Current();
  progress.SetBooster_1(2);
  progress.SetBooster_2(2);

  struct Case {
    BoosterType type;
    Vector2Int target;
    int booster1, booster2;
    std::vector<std::string> after;
  } cases[] = {
      {BoosterType::ClearBrick, {1, 1}, 2, 2, {"3.3 . .", ". . .", ". . ."}},   // an empty cell
      {BoosterType::Explosion, {0, 2}, 2, 2, {"3.3 . .", ". . .", ". . ."}},    // the middle is empty
      {BoosterType::ClearNumber, {0, 2}, 2, 2, {"3.3 . .", ". . .", ". . ."}},  // rings carry no number
      {BoosterType::ClearBrick, {0, 2}, 2, 1, {". . .", ". . .", ". . ."}},     // colour 3 goes once
  };
  for (const Case& c : cases) {
    board->isBoosterSelected = true;
    board->boosterType = c.type;
    board->OnHighlightedTargetClick(static_cast<Brick*>(board->CellAt(c.target)));
    Seconds(0.5f);
    EXPECT_EQ(progress.Booster_1(), c.booster1) << static_cast<int>(c.type);
    EXPECT_EQ(progress.Booster_2(), c.booster2) << static_cast<int>(c.type);
    EXPECT_EQ(Rows(), c.after) << static_cast<int>(c.type);
    EXPECT_FALSE(board->isBoosterSelected);
  }
  EXPECT_EQ(Stored().rings[2].State, (std::vector<int>{-1, -1, -1}));  // the cleared board is stored
}

TEST_F(RingsTest, UndoBringsBackTheBoardScoreAndPieceBeforeTheLastDrop) {
  SaveGame("Rings_Classic", {"2.. . .", ".2. . .", ". . ."}, "..2", 4, 100);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->Drop({0, 0}));
  Rest();
  EXPECT_EQ(Stored().score, 100 + 1340 + 100);
  board->isBoosterSelected = true;
  board->boosterType = BoosterType::Undo;
  board->OnHighlightedTargetClick(static_cast<Brick*>(board->CellAt({0, 0})));
  Frame(2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"2.. . .", ".2. . .", ". . ."}));
  EXPECT_EQ(rings_text::CellText(board->NextPiece()), "..2");
  EXPECT_EQ(Stored().score, 100);
  EXPECT_EQ(ShownRows(), Rows());
}

TEST_F(RingsTest, TheTutorialStartsFromItsTwoCellsAndIsWonByItsOnePiece) {
  MakeBoard(3);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . .", ".11 . .01"}));
  EXPECT_EQ(rings_text::CellText(board->NextPiece()), "1..");
  EXPECT_EQ(board->goal_Star, 2);
  ASSERT_TRUE(board->Drop({0, 0}));
  // colour 1 leaves both cells; their small rings are the tutorial's two stars
  EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . .", ". . .0."}));
  EXPECT_EQ(UserProgress::Current().Stars(), 2);
  Rest();
  Seconds(1.5f);
  EXPECT_TRUE(board->isLevelComplete);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(PrefKeys::kCompleteTheTutorial, 0), 1);
  EXPECT_EQ(rings_text::CellText(board->NextPiece()), "1..");
}

TEST_F(RingsTest, TheDailyChallengeStartsEmptyWithAGoalFromItsDate) {
  const std::pair<int, int> cases[] = {{1, 8}, {12, 9}, {9, 11}};
  for (auto [day, goal] : cases) {
    GameManager::Instance()->date_DailyChallenge = eng::DateTime(2026, 3, day);
    MakeBoard(1);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->goal_Latch, goal) << day;
    EXPECT_EQ(board->count_Latch, 0);
    EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . .", ". . ."}));
    Reload();
  }
}

TEST_F(RingsTest, ADailyCheckOfThreeStarsWinsALatch) {
  GameManager::Instance()->date_DailyChallenge = eng::DateTime(2026, 3, 16);
  // single rings of colour 2 in the small, small, big, first free, first free slot of cell (0, 0)
  random = ScriptedRandom({0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f});
  scripted = true;
  MakeBoard(1);
  ASSERT_NE(board, nullptr);
  const Vector2Int drops[] = {{1, 0}, {2, 2}, {0, 0}, {0, 0}, {0, 0}};
  for (Vector2Int at : drops) {
    ASSERT_TRUE(board->Drop(at)) << at.x << "," << at.y;
    Rest();
  }
  // the last one filled (0, 0) with colour 2: three small rings went at once
  EXPECT_EQ(UserProgress::Current().Stars(), 3);
  EXPECT_EQ(board->count_Latch, 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{". . .", ". . .", ". . ."}));
}

TEST_F(RingsTest, AThemeWithTooFewRingColoursIsRefusedWithALogLine) {
  ThemePreset few = *ThemeController::DefaultTheme();
  few.name = "Few";
  few.spriteColors.resize(5);
  eng::Debug::BeginCapture();
  const std::vector<eng::Color>& colors = RingsController::RingColors(few);
  const auto lines = eng::Debug::EndCapture();
  EXPECT_EQ(colors.size(), ThemeController::DefaultTheme()->spriteColors.size());
  EXPECT_TRUE(Logged(lines, "\"Few\" has 5 ring colours"));

  // a board drawn in it shows every ring
  SaveGame("Rings_Classic", {"7.5 . .", ". . .", ". . ."}, "1..", 8);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  ThemeController::Instance().SetCurrentTheme(std::make_shared<const ThemePreset>(few));
  Frame();
  RingsController* cell = board->CellAt({0, 2});
  ASSERT_NE(cell, nullptr);
  const eng::Color shown = cell->bigRing->image->color;
  EXPECT_EQ(std::vector<float>({shown.r, shown.g, shown.b}), std::vector<float>({colors[7].r, colors[7].g, colors[7].b}));
}

}  // namespace

namespace {

TEST_F(RingsTest, GoingHomeKeepsTheStageExperienceEarnedOnTheBoard) {
  SaveGame("Rings_Classic", {". 5.. .", "..5 . ..5", "55. . ."}, "..5", 6);
  UserProgress::Current().SetStage_Exp(4);
  MakeBoard(0);
  ASSERT_NE(board, nullptr);
  ASSERT_TRUE(board->Drop({0, 0}));
  Rest();
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 7);
  board->Pause_GoHome_Save_Temp_GetStars_Multiple();
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 7);
}

}  // namespace

namespace {

TEST_F(RingsTest, AJourneyLevelAsksForStarsByItsLevel) {
  const std::pair<int, int> cases[] = {{1, 6}, {3, 10}, {40, 60}};
  for (auto [level, goal] : cases) {
    GameManager::Instance()->level_Journery = level;
    MakeBoard(2);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(GameManager::Instance()->goal_Journery, 1) << level;
    EXPECT_EQ(board->goal_Star, goal) << level;
    EXPECT_EQ(board->count_Star, 0);
    Reload();
  }
}

}  // namespace
