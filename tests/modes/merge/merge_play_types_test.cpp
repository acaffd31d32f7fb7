// What the merge board sets up for each play type, the Classic stage levels and the stage
// level-up on the board, and the high-score records by period.
#include <algorithm>

#include "merge_board_fixture.h"
#include "platform/localization.h"

namespace {

// Each test writes the saved keys and app settings a play type reads, starts a board, and compares
// the board's fields, the recorded captions and panels, and the saved progress. Settings and
// scripted draws have to be in place before the board is made, because its start consumes them.
// Tests that go through several cases call `Reload` between them, so that the next board starts
// anew while the saved keys a case needs are set or deleted by hand.
class MergePlayTypes : public MergeBoardTest {
 protected:
  // A new game of that play type; the piece is one brick of `pieceNumber`.
  GameController_Merged* NewGame(int mode, const std::string& gameId, int pieceNumber = 1) {
    // The order matters: the first draw picks the shape, 0 for a single brick, and the second
    // picks its number. Draws a start needs before the piece, such as the Journey cells, must be
    // pushed before this call.
    random.Push(0);
    random.Push(pieceNumber);
    return MakeBoard(mode, gameId);
  }
  static bool Active(const eng::Ref<eng::GameObject>& go) { return go && go->activeSelf(); }
  // Gives the index of the first active icon, or -1 when none is shown. It can't tell whether a
  // second one is active too, so the daily test counts them as well.
  int IconShown() const {
    for (std::size_t i = 0; i < board->Goal_Latch_Image.size(); ++i)
      if (Active(board->Goal_Latch_Image[i])) return static_cast<int>(i);
    return -1;
  }
};

// The stage is the best one, raised to at least 1 and capped by `Stage_Level_Max` unless that is
// 0. So best 0 plays stage 1, best 12 with a maximum of 10 plays stage 10, and best 12 with a
// maximum of 0 stays at 12.
TEST_F(MergePlayTypes, ClassicPlaysAtTheBestStageWithItsStarNumberGoalAndBadge) {
  struct Case {
    int best, levelMax, stage, numberForStars, maxExp;
  } cases[] = {
      {0, 0, 1, 6, 4},      {1, 50, 1, 6, 4},    {12, 50, 12, 8, 9},  {12, 0, 12, 8, 9},
      {12, 10, 10, 7, 8},   {30, 50, 30, 10, 18}, {45, 50, 45, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    eng::PlayerPrefs::SetInt("BestStageLevel", c.best);
    eng::PlayerPrefs::DeleteKey("Merged_Classic");  // a new game each time
    App()->Stage_Level_Max = c.levelMax;
    NewGame(0, "Merged_Classic");
    EXPECT_EQ(UserProgress::Current().Stage_Level(), c.stage);
    EXPECT_EQ(UserProgress::Current().Stage_Exp(), 0);
    EXPECT_EQ(board->numberForStars, c.numberForStars);
    EXPECT_EQ(board->max_Stage_Exp, c.maxExp);
    // The badge carries the number just below the star number: at stage 12 stars begin at 8 and
    // the badge reads 7.
    EXPECT_EQ(board->textStarNumberBlock->text, std::to_string(c.numberForStars - 1));
    EXPECT_EQ(board->imageStarNumberBlock->color, eng::Color(1, 0, 0, 1));
    const std::string caption = "Lv." + std::to_string(c.stage);
    EXPECT_EQ(screens.captions[BoardScreens::Caption::textCurrentLevel], caption);
    EXPECT_TRUE(screens.captionsShown[BoardScreens::Caption::textCurrentLevel]);
    EXPECT_FALSE(screens.captionsShown[BoardScreens::Caption::textCurrentLevel_Daily]);
    EXPECT_EQ(board->textCurrentLevel->text, caption);
    EXPECT_TRUE(Active(board->GiftBox[0]));
    EXPECT_TRUE(Active(board->imageGoalCurrentLevel_Lock));
    // the stage bar shows its numbers half a second later
    EXPECT_NE(board->Gauge_HorizontalBar->text->text, "0/" + std::to_string(c.maxExp));
    // Slightly more than the half second the bar waits, so the text is checked on both sides of
    // the delay.
    Seconds(0.55f);
    EXPECT_EQ(board->Gauge_HorizontalBar->text->text, "0/" + std::to_string(c.maxExp));
    EXPECT_TRUE(board->Gauge_HorizontalBar->gameObject()->activeSelf());
    Reload();
  }
  EXPECT_TRUE(random.Errors().empty()) << random.Errors().front();
}

// The saved board is what makes this a resume. Stage 12 needs 9 experience, so the 8 already
// earned must survive the start and fill 8 / 9, about 0.89 of the bar.
TEST_F(MergePlayTypes, AResumedClassicGameKeepsItsStageExperience) {
  eng::PlayerPrefs::SetInt("BestStageLevel", 12);
  UserProgress::Current().SetStage_Exp(8);
  SaveBoard("Merged_Classic", {". . . . .", ". . . . .", ". . . . .", ". . . . .", "3 . . . ."}, {2});
  random.Push(1);
  MakeBoard(0);
  EXPECT_EQ(board->stage_Exp, 8);
  EXPECT_EQ(UserProgress::Current().Stage_Exp(), 8);
  // The second gift box follows the bar's fill, which hasn't arrived yet at this point.
  EXPECT_FALSE(Active(board->GiftBox[1]));
  Seconds(0.55f);
  EXPECT_EQ(board->Gauge_HorizontalBar->text->text, "8/9");
  EXPECT_NEAR(board->Gauge_HorizontalBar->value, 8.f / 9.f, 1e-5f);
  EXPECT_TRUE(Active(board->GiftBox[1]));  // the bar is past 0.8 of the stage
  EXPECT_TRUE(Progressions().empty());     // a resumed game starts no progression
}

// Three days in a row cover the three kinds of challenge, and here the icon index equals the day
// modulo 3: 15 gives 0, 16 gives 1, 17 gives 2. A goal needing more stars at once has a lower star
// number and fewer repeats, from 2 stars four times to 4 stars twice.
TEST_F(MergePlayTypes, TheDayOfTheMonthDecidesTheDailyChallenge) {
  struct Case {
    int day, numberForStars, goalStars, goal;
    std::string title;
    int icon;
  } cases[] = {
      {15, 7, 2, 4, "Double", 0},
      {16, 6, 3, 3, "Triple", 1},
      {17, 5, 4, 2, "Quadruple", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    App()->date_DailyChallenge = eng::DateTime(2026, 3, c.day);
    // Starts from a non-zero count so that the 0 expected below proves the reset.
    App()->continue_no_dailychallenge = 5;
    NewGame(1, "Merged_DailyChallenge");
    EXPECT_EQ(board->numberForStars, c.numberForStars);
    EXPECT_EQ(board->goalStars_Daily, c.goalStars);
    EXPECT_EQ(board->goal_Latch, c.goal);
    EXPECT_EQ(board->count_Latch, 0);
    EXPECT_EQ(App()->goal_DailyChallenge, c.goal);
    EXPECT_EQ(App()->continue_no_dailychallenge, 0);
    EXPECT_EQ(App()->gameStatus(), GameManager::GameState::Play_SpawnBlocks);
    EXPECT_EQ(board->txtGoal_Latch_Title->text, c.title);
    EXPECT_EQ(board->txtGoal_Latch->text, "0/" + std::to_string(c.goal));
    EXPECT_TRUE(Active(board->Goal_Latch));
    EXPECT_EQ(IconShown(), c.icon);
    // With the index checked above, a count of one shows that no icon from another kind is left
    // on.
    EXPECT_EQ(std::count_if(board->Goal_Latch_Image.begin(), board->Goal_Latch_Image.end(), Active), 1);
    EXPECT_EQ(board->textStarNumberBlock->text, std::to_string(c.numberForStars - 1));
    EXPECT_EQ(screens.captions[BoardScreens::Caption::textCurrentLevel_Daily],
              "DAILY CHALLENGE\nMarch " + std::to_string(c.day) + ", 2026");
    EXPECT_TRUE(screens.captionsShown[BoardScreens::Caption::textCurrentLevel_Daily]);
    EXPECT_FALSE(screens.panels[BoardScreens::Panel::Panel_dayMMMMd]);
    EXPECT_EQ(BoardRows(), Rows(std::vector<int>(25, 0)));  // the board starts empty
    EXPECT_EQ(Progressions().back(), "start:GameMode01:Level" + CalendarDate::Pad(c.day, 4));
    Seconds(0.5f);
    Shot("20_daily_" + std::to_string(c.day));
    Reload();
  }
  // the month comes from the player's language
  App()->date_DailyChallenge = eng::DateTime(2026, 12, 3);
  // The language has to change before the board is made, because the caption is built during the
  // start.
  platform::Localization::SetCurrentLanguage(platform::Language::German);
  NewGame(1, "Merged_DailyChallenge");
  EXPECT_EQ(screens.captions[BoardScreens::Caption::textCurrentLevel_Daily],
            platform::Localization::GetText("Panel_DAILY_CHALLENGE_ID") + "\n" +
                platform::Localization::GetText("Daily_Month_December_ID") + " 3, 2026");
  // Both sides of the caption check come from the same text table, so it would also pass if German
  // fell back to English. This line rules that out.
  EXPECT_NE(platform::Localization::GetText("Daily_Month_December_ID"), "December");
}

// The requested level is kept between 1 and the map's maximum, and the goal comes from the level
// actually played. Level 0 plays as 1, 201 with a maximum of 200 plays as 200 and shares its goal
// of 11, and 60 with a maximum of 50 plays as 50.
TEST_F(MergePlayTypes, JourneyGoalsFollowTheLevelKeptWithinTheLevelMap) {
  struct Case {
    int level, size, levelMax, played, goal;
  } cases[] = {
      {3, 1, 200, 3, 12},   {105, 0, 200, 105, 30}, {106, 0, 200, 106, 29}, {200, 0, 200, 200, 11},
      {201, 0, 200, 200, 11}, {0, 2, 200, 1, 14},   {60, 0, 50, 50, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    App()->level_Journery = c.level;
    App()->game_mode_size = c.size;
    App()->levelForYou_LevelMapMax = c.levelMax;
    // One draw for each of the 25 cells. They go in ahead of the piece's two draws, or the cells
    // would use those up.
    for (int i = 0; i < 25; ++i) random.Push(0);
    NewGame(2, "Merged_Journey");
    EXPECT_EQ(App()->level_Journery, c.played);
    EXPECT_EQ(App()->goal_Journery, 1);
    EXPECT_EQ(board->goal_Star, c.goal);
    EXPECT_EQ(board->count_Star, 0);
    EXPECT_EQ(board->numberForStars, 7);
    EXPECT_EQ(board->txtGoal_Star->text, "0/" + std::to_string(c.goal));
    EXPECT_TRUE(Active(board->Goal_Star));
    EXPECT_EQ(screens.captions[BoardScreens::Caption::textCurrentLevel_Journey],
              "JOURNEY Lv." + std::to_string(c.played));
    EXPECT_EQ(Progressions().back(), "start:GameMode02:Level" + CalendarDate::Pad(c.played, 4));
    // The first recorded range belongs to the first cell, so its upper bound must be the density
    // of the level played, not of the one asked for.
    EXPECT_EQ(random.Ranges().front(), (std::pair<int, int>{0, PlayTypeSetup::JourneyDensity(c.played)}));
    // Clears the recorded ranges, so that `front()` in the next case is that case's own first
    // draw.
    random = ScriptedRandom();
    Reload();
  }
}

TEST_F(MergePlayTypes, AJourneyStartsOnARandomBoardDrawnCellByCell) {
  App()->level_Journery = 3;  // one draw in 0 .. 47 per cell; 1 .. 5 places that brick
  // Cells are drawn column by column, each from the bottom up. In column 0 the 5 lands at the
  // bottom, 6, 0 and 47 leave cells empty, and 1 lands at the top. Column 2 gets 2 at the bottom
  // and 3 at the top. The ten entries not listed are zero, so the last two columns stay empty.
  const int draws[25] = {5, 6, 0, 47, 1, /* column 1 */ 0, 0, 0, 0, 0, /* column 2 */ 2, 0, 0, 0, 3};
  for (int d : draws) random.Push(d);
  NewGame(2, "Merged_Journey", 4);
  EXPECT_EQ(BoardRows(), "1 . 3 . .\n. . . . .\n. . . . .\n. . . . .\n5 . 2 . .\n");
  Seconds(0.5f);
  Shot("21_journey");
  // The bricks on screen and the saved field must both agree with the board's own cells.
  EXPECT_EQ(ViewRows(), BoardRows());
  EXPECT_EQ(Rows(Saved("Merged_Journey").field), BoardRows());
  EXPECT_EQ(PieceOnScreen(), (std::vector<int>{4}));
  EXPECT_TRUE(random.Errors().empty()) << random.Errors().front();
}

TEST_F(MergePlayTypes, TheFirstTutorialPlaysInLightColoursWithMusicAndLaterOnesDoNot) {
  NewGame(3, "Merged_Tutorial");
  EXPECT_EQ(board->numberForStars, 5);
  EXPECT_EQ(board->goal_Star, 2);
  EXPECT_EQ(board->txtGoal_Star->text, "0/2");
  EXPECT_TRUE(board->isPopup);
  EXPECT_TRUE(GameData::DarkModeOff());
  EXPECT_EQ(Played("pizz_menu_basic_loop"), 1);
  EXPECT_FALSE(screens.panels[BoardScreens::Panel::ButtonPause]);
  EXPECT_FALSE(screens.panels[BoardScreens::Panel::Boosters_Panel]);
  EXPECT_EQ(App()->gameStatus(), GameManager::GameState::Play_SpawnBlocks);
  std::vector<std::string> events = FirebaseEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_begin"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "level_play_type03"), 1);
  EXPECT_TRUE(Progressions().empty());
  Seconds(0.5f);
  Shot("22_tutorial");

  // The tutorial opens with the board held by `isPopup`; this click releases it and takes both
  // blockers away.
  board->Click_ScreenBlocker_Tutorial();
  EXPECT_FALSE(board->isPopup);
  EXPECT_FALSE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
  EXPECT_FALSE(screens.panels[BoardScreens::Panel::ScreenBlocker_Tutorial]);

  Reload();
  // This key is what separates a later tutorial from the first one. The goal setup stays the same,
  // but the light colours, the music and the begin event are left out.
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  NewGame(3, "Merged_Tutorial");
  EXPECT_FALSE(GameData::DarkModeOff());  // as every board start writes it
  EXPECT_EQ(board->numberForStars, 5);
  // The count includes the first tutorial, so a total still at 1 means the second start played
  // nothing.
  EXPECT_EQ(Played("pizz_menu_basic_loop"), 1);
  events = FirebaseEvents();
  EXPECT_EQ(std::count(events.begin(), events.end(), "tutorial_begin"), 1);
}

// In both cases the bricks one or two below the new star number rise by one and the lower ones
// stay. With star number 7 that covers 6 and 5, while 4 stays. With 8 it covers 6, while 5 is
// three below and stays.
TEST_F(MergePlayTypes, AStageLevelUpRaisesTheTopNumbersOnTheSameBoardOnce) {
  struct Case {
    int from, to;
    const char* after;
    int maxExp;
  } cases[] = {
      // star number 7 on both stages: 6s become star bricks, 5s the top regular number
      {4, 5, ". . . . .\n. . . . .\n. . . . .\n7 6 4 . .\n7 . 1 . .\n", 6},
      // the star number grows to 8: a 6 rises to 7, still one below it, and the 5 stays
      {10, 11, ". . . . .\n. . . . .\n. . . . .\n7 5 4 . .\n7 . 1 . .\n", 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    eng::PlayerPrefs::SetInt("BestStageLevel", c.from);
    SaveBoard("Merged_Classic", {". . . . .", ". . . . .", ". . . . .", "6 5 4 . .", "6 . 1 . ."}, {2});
    random.Push(1);
    MakeBoard(0);
    UserProgress& progress = UserProgress::Current();
    // as the level-complete flow leaves it: the stage raised, its stars taken off
    progress.SetStage_Level(c.to);
    progress.SetStage_Exp(1);
    // A non-zero count, so that the 0 expected afterwards shows it was cleared.
    progress.SetStars_ThisStage(6);
    // The three flags are set by hand in place of the flow that opens the popup; closing it has to
    // clear all of them, or the board would stay blocked.
    board->isLevelComplete = true;
    board->isLevelComplete_Popup = true;
    board->isPopup = true;
    board->OnLevelCompletePopupHidden();
    EXPECT_EQ(ViewRows(), c.after);
    EXPECT_EQ(Rows(Saved().field), c.after);
    EXPECT_EQ(board->max_Stage_Exp, c.maxExp);
    // Read without waiting: after a level-up the bar's text is up to date at once, unlike at a
    // board start.
    EXPECT_EQ(board->Gauge_HorizontalBar->text->text, "1/" + std::to_string(c.maxExp));
    EXPECT_EQ(board->textCurrentLevel->text, "Lv." + std::to_string(c.to));
    EXPECT_EQ(progress.Stars_ThisStage(), 0);
    EXPECT_FALSE(board->isLevelComplete);
    EXPECT_FALSE(board->isLevelComplete_Popup);
    EXPECT_FALSE(board->isPopup);
    EXPECT_FALSE(screens.panels[BoardScreens::Panel::ScreenBlocker]);
    EXPECT_EQ(Progressions().back(), "start:GameMode00:Level" + CalendarDate::Pad(c.to, 4));
    // a second popup closing on the same stage changes nothing
    board->OnLevelCompletePopupHidden();
    EXPECT_EQ(ViewRows(), c.after);
    Reload();
  }
}

// Stage 5 needs 6 experience and exactly 6 are carried over, so the boundary counts as complete.
// The reset is called directly, and the completion flag has to be up when it returns.
TEST_F(MergePlayTypes, ExperienceCarriedOverThatCoversTheNextStageCompletesItAtOnce) {
  eng::PlayerPrefs::SetInt("BestStageLevel", 4);
  SaveBoard("Merged_Classic", {". . . . .", ". . . . .", ". . . . .", ". . . . .", "1 . . . ."}, {2});
  random.Push(1);
  MakeBoard(0);
  UserProgress::Current().SetStage_Level(5);
  UserProgress::Current().SetStage_Exp(6);
  board->isLevelComplete_Popup = true;
  board->Reset_AfterStageLevelUp();
  EXPECT_TRUE(board->isLevelComplete);
  // outside Classic the reset does nothing
  Reload();
  App()->date_DailyChallenge = eng::DateTime(2026, 3, 15);
  NewGame(1, "Merged_DailyChallenge");
  // In Classic a reset can clear this flag, so finding it still set shows that the daily board was
  // left alone.
  board->isLevelComplete = true;
  board->Reset_AfterStageLevelUp();
  EXPECT_TRUE(board->isLevelComplete);
}

// Scores are added to each period's record, not kept as a maximum: January 2025 receives 4 and 2
// and holds 6, and the overall total is 3 + 4 + 2 = 9. The week key joins year and week without
// padding, so week 1 of 2025 is 20251.
TEST_F(MergePlayTypes, HighScoresGoToTheDayWeekMonthAndYearOfTheLocalDate) {
  NewGame(0, "Merged_Classic");
  using P = eng::PlayerPrefs;
  SetClock(2024, 12, 31);  // a Tuesday in week 53
  board->UpdateMyHighScores(3);
  // This is the day after the previous score and in the same Monday-to-Sunday span, yet it gets
  // its own week record because the week number restarts with the year.
  SetClock(2025, 1, 1);  // the new year starts in week 1
  board->UpdateMyHighScores(4);
  SetClock(2025, 1, 6);  // the first Monday: week 2
  board->UpdateMyHighScores(2);
  EXPECT_EQ(P::GetInt("My_High_Scores_Today_20241231"), 3);
  EXPECT_EQ(P::GetInt("My_High_Scores_ThisWeek_202453"), 3);
  EXPECT_EQ(P::GetInt("My_High_Scores_ThisMonth_202412"), 3);
  EXPECT_EQ(P::GetInt("My_High_Scores_ThisYear_2024"), 3);
  EXPECT_EQ(P::GetInt("My_High_Scores_Today_20250101"), 4);
  EXPECT_EQ(P::GetInt("My_High_Scores_ThisWeek_20251"), 4);
  EXPECT_EQ(P::GetInt("My_High_Scores_ThisWeek_20252"), 2);
  EXPECT_EQ(P::GetInt("My_High_Scores_ThisMonth_202501"), 6);
  EXPECT_EQ(P::GetInt("My_High_Scores_ThisYear_2025"), 6);
  EXPECT_EQ(P::GetInt("Leaderboard_scoreForYou"), 9);
  // 1 January 2023 was a Sunday and makes up week 1 alone, so the Monday after it already opens
  // week 2.
  EXPECT_EQ(GameController_Merged::GetWeekNumber(2023, 1, 2, DayOfWeek::Monday), 2);
}

}  // namespace
