// The play buttons of the home screen: what each starts, the tutorial before everything, the
// Classic size rule, the journey's end and the replays paid by a rewarded video.
#include "home_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/data_folder.h"
#include "platform/rewarded_ads.h"

namespace {
using P = eng::PlayerPrefs;
}

// Follows each way of starting a game from the home screen, from the tap to the scene that ends up
// loaded. A start first writes the mode, size or level into the game manager, which the tests read
// at once, and then loads 3_Play; a refused start stays on 2_Home. The tutorial key, the best
// stage level and the journey progress decide which of these happens, so they are stored before
// the home starts. The replay tests add a rewarded video between the tap and the start, with its
// length and outcome set through engine settings.
TEST(ClassicSizeRule, BoardSizeStepByStageLevel) {
  const struct {
    int stage, size;
  } cases[] = {{3, 0}, {4, 1}, {50, 1}, {51, 0}, {55, 1}, {105, 4}, {0, 1}, {-7, 1}, {1, 1}, {6, 0},
               {49, 0}, {54, 3}, {100, 1}, {101, 0}, {104, 3}, {110, 4}};
  // The step does not simply grow with the level: 51 gives 0 and 54 gives 3, yet 55 falls back to
  // 1, while 105 and 110 both give 4. Zero and negative levels give 1.
  for (const auto& c : cases) EXPECT_EQ(CtrHome::ClassicSizeStep(c.stage), c.size) << "stage level " << c.stage;
}

class PlayFlowsTest : public HomeTest {
 protected:
  // Only the value 1 counts as complete; 0 acts like a missing key.
  void Tutorial(int value) { P::SetInt("complete_the_tutorial", value); }
  // Long enough for the scene loader's minimum time and its settling delay.
  void UntilLoaded() { engine->StepSeconds(1.f); }
};

TEST_F(PlayFlowsTest, ClassicFromTheFlowTakesTheSizeStepOfTheStageLevel) {
  Tutorial(1);
  GameData::SetBestStageLevel(55);
  CtrHome* home = StartHome();
  ASSERT_NE(home, nullptr);
  home->Click_Play_GameMode(0);
  EXPECT_EQ(gm()->game_mode, 0);
  EXPECT_EQ(gm()->game_mode_old, 0);
  // Level 55 maps to step 1. It is read before any frame is stepped, so the click itself must have
  // set it.
  EXPECT_EQ(gm()->game_mode_size, 1);
  UntilLoaded();
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(PlayFlowsTest, TheClassicButtonKeepsTheLastSizeStep) {
  Tutorial(1);
  GameData::SetBestStageLevel(105);
  StartHome();
  // The size rule would give 4 for level 105, so a 2 that survives the tap shows that the button
  // did not work the size out again.
  gm()->game_mode_size = 2;
  UntilHomeSettled();
  Tap("Btn_Play_Classic");
  EXPECT_EQ(gm()->game_mode, 0);
  EXPECT_EQ(gm()->game_mode_size, 2);
  EXPECT_EQ(gm()->gameStatus(), GameManager::GameState::Home_Button_Play);
  UntilLoaded();
  EXPECT_EQ(Scene(), "3_Play");
}

// Every play button starts the tutorial game until the tutorial is complete.
TEST_F(PlayFlowsTest, EachButtonStartsTheTutorialFirst) {
  const struct {
    const char* button;
    int mode;
  } buttons[] = {{"Btn_Play_Classic", 0}, {"Btn_Play_Daily", 1}, {"Btn_Play_Journey", 2}, {"Btn_Play_Classic_Levels", 0},
                 {"Btn_Play_Daily_Calendar", 1}};
  for (const auto& b : buttons) {
    // Here -1 stands for no key at all. With five buttons this makes fifteen runs.
    for (int tutorial : {-1, 0, 1}) {
      SCOPED_TRACE(std::string(b.button) + " with the tutorial key " + std::to_string(tutorial));
      // Wipes the level and tutorial keys of the run before, so both are written again before the
      // home restarts and reads them.
      P::DeleteAll();
      if (tutorial >= 0) Tutorial(tutorial);
      GameData::SetBestStageLevel(5);  // the daily menu is open
      RestartHome();
      UntilHomeSettled();
      // These two buttons sit on other pages, so the pager has to move and come to rest before the
      // tap. The strings are built because comparing two char pointers would compare addresses.
      if (std::string(b.button) == "Btn_Play_Classic_Levels" || std::string(b.button) == "Btn_Play_Daily_Calendar") {
        CtrHome* home = eng::Object::FindObjectOfType<CtrHome>();
        home->SetBottomPanelIndex(b.mode == 0 ? CtrHome::kPageLevels : CtrHome::kPageCalendar);
        engine->StepSeconds(1.f);
      }
      Tap(b.button);
      // Mode 3 is the tutorial game, whatever mode the button stands for.
      EXPECT_EQ(gm()->game_mode, tutorial == 1 ? b.mode : 3);
      if (tutorial != 1) {
        EXPECT_EQ(gm()->tutorialType, 0);
      }
      UntilLoaded();
      EXPECT_EQ(Scene(), "3_Play");
    }
  }
}

// One lock for the daily challenge, whichever way the player comes in: what the cards show
// ("Lv. 5") is what opens it.
TEST_F(PlayFlowsTest, EveryWayIntoTheDailyChallengeMeetsTheLockTheCardsShow) {
  enum Way { kCard, kCalendar, kSwipeMenu, kPlayTypeFlow };
  // Two levels below the lock and the first one that opens it, each tried along all four ways.
  for (const int best : {2, 4, 5}) {
    for (const Way way : {kCard, kCalendar, kSwipeMenu, kPlayTypeFlow}) {
      SCOPED_TRACE("best stage level " + std::to_string(best) + ", way " + std::to_string(way));
      const bool open = best >= 5;
      P::DeleteAll();
      Tutorial(1);
      GameData::SetBestStageLevel(best);
      CtrHome* home = RestartHome();
      UntilHomeSettled();
      EXPECT_EQ(Shown("Btn_Play_Daily"), open);
      EXPECT_EQ(Shown("Lock_DailyChallenge"), !open);
      EXPECT_EQ(home->SubPanel_Unlock_DailyChallenge->transform()->Find("Text")->gameObject()->GetComponent<eng::Text>()->text,
                "Lv. 5");
      switch (way) {
        // While locked the button is hidden, so the lock itself is what the player taps.
        case kCard: Tap(open ? "Btn_Play_Daily" : "Lock_DailyChallenge"); break;
        case kCalendar:
          home->SetBottomPanelIndex(CtrHome::kPageCalendar);
          engine->StepSeconds(1.f);
          EXPECT_EQ(Shown("Btn_Play_Daily_Calendar"), open);
          EXPECT_EQ(Shown("Lock_DailyChallenge_Calendar"), !open);
          Tap(open ? "Btn_Play_Daily_Calendar" : "Lock_DailyChallenge_Calendar");
          break;
        // This way and the next call the handler directly, without a visible button or lock in
        // between, so the handler has to check the level on its own.
        case kSwipeMenu: home->Click_DailyChallenge_SwipyMenu(); break;
        case kPlayTypeFlow: home->Click_Play_GameMode(1); break;
      }
      if (!open) EXPECT_EQ(ToastText(), "Reach Lv. 5 in Classic to open the daily challenge");
      UntilLoaded();
      EXPECT_EQ(Scene(), open ? "3_Play" : "2_Home");
    }
  }
}

TEST_F(PlayFlowsTest, TheGameModeFlowAndTheJourneyChallengesSkipTheTutorialCheck) {
  CtrHome* home = StartHome();
  // The tutorial is not marked complete here, yet the mode becomes 0 and not 3.
  home->Click_Play_GameMode(0);
  EXPECT_EQ(gm()->game_mode, 0);

  // The click above has already started a game, so the journey call gets a fresh home.
  CtrHome* again = RestartHome();
  again->Play_Challenge_Journey(4);
  EXPECT_EQ(gm()->game_mode, 2);
  EXPECT_EQ(gm()->level_Journery, 4);
  UntilLoaded();
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(PlayFlowsTest, TheTutorialButtonStartsTheTutorial) {
  // Even a player who has finished the tutorial gets it again from this button.
  Tutorial(1);
  StartHome();
  Tap("Btn_Tutorial");
  EXPECT_EQ(gm()->game_mode, 3);
  EXPECT_EQ(gm()->tutorialType, 0);
  UntilLoaded();
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(PlayFlowsTest, JourneyPlaysTheNextLevelUntilTheLast) {
  const struct {
    int levelForYou;
    bool plays;
    int level;
  } cases[] = {{49, true, 50}, {50, false, 0}, {-5, true, 1}, {0, true, 1}, {12, true, 13}};
  // The stored number is the last level passed: 49 plays 50, and 50 has nothing after it. Negative
  // values count as 0, so -5 plays level 1.
  for (const auto& c : cases) {
    SCOPED_TRACE("LevelMap_levelForYou " + std::to_string(c.levelForYou));
    P::DeleteAll();
    Tutorial(1);
    P::SetInt("LevelMap_levelForYou", c.levelForYou);
    RestartHome();
    // Two cases in a row expect level 1, so without this reset the second could pass on the value
    // left by the first.
    gm()->level_Journery = 0;
    Tap("Btn_Play_Journey");
    if (c.plays) {
      EXPECT_EQ(gm()->game_mode, 2);
      EXPECT_EQ(gm()->level_Journery, c.level);
      EXPECT_EQ(ToastText(), "");
    } else {
      EXPECT_EQ(ToastText(), CtrHome::kJourneyFinishedToast);
      // The mode is remembered even though no game starts.
      EXPECT_EQ(gm()->game_mode_old, 2);
    }
    UntilLoaded();
    EXPECT_EQ(Scene(), c.plays ? "3_Play" : "2_Home");
  }
}

TEST_F(PlayFlowsTest, TheJourneyButtonShowsTheLevelItPlays) {
  Tutorial(1);
  P::SetInt("LevelMap_levelForYou", 6);
  CtrHome* home = StartHome();
  // Six levels passed, so the button offers the seventh.
  EXPECT_EQ(home->textPlayJourney_Home->text, "PLAY\nLv.7");
}

class ReplayTest : public PlayFlowsTest {
 protected:
  void SetUp() override {
    PlayFlowsTest::SetUp();
    // Half a second of video, which the 0.7 seconds of UntilVideoEnds outlast.
    eng::Settings::Override("ads.duration", "0.5");
  }
  void UntilVideoEnds() { engine->StepSeconds(0.7f); }
  // Decides whether the headless player watches to the end or closes the video early.
  void Video(bool watched) { eng::Settings::Override("ads.headless_watch", watched ? "true" : "false"); }
  void NoVideo() { eng::Settings::Override("ads.available", "false"); }
  const std::vector<platform::AdShowRecord>& Shows() { return platform::RewardedAds::History(); }
};

TEST_F(ReplayTest, ACompletedJourneyLevelReplaysAfterAWholeVideo) {
  Tutorial(1);
  P::SetInt("complete_JourneyLevel_3", 1);
  Video(true);
  CtrHome* home = StartHome();
  home->Play_Challenge_Journey(3);
  // Raised by the call itself, before any frame is stepped.
  EXPECT_TRUE(gm()->switch_Ads_playing);
  EXPECT_EQ(gm()->placement_Reward_Ads, CtrHome::kPlacementJourneyPrevious);
  UntilVideoEnds();
  // Stops the test here if nothing was shown, because the lines below index the first record.
  ASSERT_EQ(Shows().size(), 1u);
  EXPECT_EQ(Shows()[0].placement, CtrHome::kPlacementJourneyPrevious);
  EXPECT_EQ(Shows()[0].outcome, platform::AdOutcome::Watched);
  EXPECT_EQ(gm()->game_mode, 2);
  EXPECT_EQ(gm()->level_Journery, 3);
  UntilLoaded();
  EXPECT_EQ(Scene(), "3_Play");
  engine->StepSeconds(2.f);
  EXPECT_FALSE(gm()->switch_Ads_playing);
}

TEST_F(ReplayTest, AVideoClosedEarlyStartsNothing) {
  Tutorial(1);
  // A 2 marks the level as completed just as the 1 in the other tests does: both ask for a video.
  P::SetInt("complete_JourneyLevel_3", 2);
  Video(false);
  CtrHome* home = StartHome();
  home->Play_Challenge_Journey(3);
  UntilVideoEnds();
  ASSERT_EQ(Shows().size(), 1u);
  EXPECT_EQ(Shows()[0].outcome, platform::AdOutcome::ClosedEarly);
  // The home's own flag must drop as well as the manager's.
  EXPECT_FALSE(home->switchRewardAds_DailyChallenge_PreviousDays);
  UntilLoaded();
  EXPECT_EQ(Scene(), "2_Home");
  engine->StepSeconds(2.5f);
  EXPECT_FALSE(gm()->switch_Ads_playing);

  // The next tap asks for a video again.
  Video(true);
  home->Play_Challenge_Journey(3);
  UntilVideoEnds();
  // A second record shows that the video closed early did not block the next request.
  EXPECT_EQ(Shows().size(), 2u);
}

TEST_F(ReplayTest, WithoutAVideoTheReplayDoesNothing) {
  Tutorial(1);
  P::SetInt("complete_JourneyLevel_3", 1);
  NoVideo();
  CtrHome* home = StartHome();
  home->Play_Challenge_Journey(3);
  UntilVideoEnds();
  EXPECT_TRUE(Shows().empty());
  // With no video to end, the switch must not be left raised by the attempt.
  EXPECT_FALSE(gm()->switch_Ads_playing);
  EXPECT_FALSE(home->switchRewardAds_DailyChallenge_PreviousDays);
  UntilLoaded();
  EXPECT_EQ(Scene(), "2_Home");
}

TEST_F(ReplayTest, APastDailyDayIsUnlockedByAWholeVideo) {
  Tutorial(1);
  GameData::SetBestStageLevel(8);
  Video(true);
  CtrHome* home = StartHome();
  UntilHomeSettled();
  // The calendar selected an earlier day that is not won: its button asks for a video.
  gm()->date_DailyChallenge = eng::DateTime(2026, 3, 10);
  // Sets by hand what the calendar would leave behind, the earlier date and the visible video
  // image, so that the card's button takes the video path.
  home->imageAdsPlayDailyChallenge->gameObject()->SetActive(true);
  Tap("Btn_Play_Daily");
  UntilVideoEnds();
  ASSERT_EQ(Shows().size(), 1u);
  EXPECT_EQ(Shows()[0].placement, CtrHome::kPlacementDailyPrevious);
  // The key ends in year, month and day, so 10 March 2026 becomes 20260310. The default of -1
  // tells a missing key from a stored 0.
  EXPECT_EQ(P::GetInt("DailyChallenge_20260310", -1), 1);
  EXPECT_EQ(gm()->game_mode, 1);
  UntilLoaded();
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(ReplayTest, TodaysDailyPlaysWithoutAVideo) {
  Tutorial(1);
  GameData::SetBestStageLevel(8);
  StartHome();
  UntilHomeSettled();
  Tap("Btn_Play_Daily");
  EXPECT_TRUE(Shows().empty());
  EXPECT_EQ(gm()->game_mode, 1);
  // Holds only while the game's clock stands on 16 March 2026.
  EXPECT_EQ(gm()->date_DailyChallenge, eng::DateTime(2026, 3, 16));
  UntilLoaded();
  EXPECT_EQ(Scene(), "3_Play");
}

TEST_F(ReplayTest, AVideoThatEndsAfterTheHomeIsGoneStillClearsTheAdSwitch) {
  Tutorial(1);
  P::SetInt("complete_JourneyLevel_2", 1);
  // Replaces the half second from SetUp, so that the video outlasts the scene change. After the
  // one second of UntilLoaded about two are left, and the five stepped at the end cover them.
  eng::Settings::Override("ads.duration", "3");
  CtrHome* home = StartHome();
  home->Play_Challenge_Journey(2);
  EXPECT_TRUE(gm()->switch_Ads_playing);
  PlayManager::Instance()->LoadScene("3_Play", false);
  UntilLoaded();
  ASSERT_EQ(Scene(), "3_Play");
  engine->StepSeconds(5.f);
  EXPECT_FALSE(gm()->switch_Ads_playing);
}

TEST_F(PlayFlowsTest, ACountdownDailyButtonStartsNothing) {
  Tutorial(1);
  GameData::SetBestStageLevel(8);
  CtrHome* home = StartHome();
  // Level and tutorial would both allow the start, which leaves this flag as the only reason to
  // refuse.
  home->switch_Timer_Daily_Challenge = true;
  home->Click_Play_GameMode(1);
  home->Click_DailyChallenge();
  UntilLoaded();
  EXPECT_EQ(Scene(), "2_Home");
}

namespace {
// Reads the log back in the order it was written, one JSON object per line. A line without a name
// gives an empty string, so it still takes its place in the order.
std::vector<std::string> AnalyticsEvents() {
  std::vector<std::string> names;
  for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsA::kLogFile))
    names.push_back(nlohmann::json::parse(line).value("name", ""));
  return names;
}
}  // namespace

TEST_F(ReplayTest, ThePlayButtonsReportWhatTheyStart) {
  Tutorial(1);
  GameData::SetBestStageLevel(8);
  P::SetInt("complete_JourneyLevel_2", 1);
  auto untilAnalyticsReady = [this] {
    // Analytics becomes ready some frames after the start. The limit of 600 frames keeps a start
    // that never gets ready from hanging the test.
    for (int i = 0; i < 600 && !gm()->firebaseInitialized; ++i) {
      engine->StepFrames(1);
    }
  };
  auto last = [](size_t n) {
    const std::vector<std::string> names = AnalyticsEvents();
    // With fewer than n events it returns them all, so the comparison fails and prints them, and
    // no iterator is moved before the beginning.
    return names.size() < n ? names : std::vector<std::string>(names.end() - static_cast<std::ptrdiff_t>(n), names.end());
  };

  CtrHome* home = StartHome();
  untilAnalyticsReady();
  ASSERT_TRUE(gm()->firebaseInitialized);
  home->Play_Challenge_Journey(2);
  UntilVideoEnds();
  // The tap reports the play type as it stood (Classic, 00); the replay then reports Journey.
  EXPECT_EQ(last(3), (std::vector<std::string>{"click_home_play_mode_00", "play_daily_challenge_ads", "click_home_play_mode_02"}));

  home = RestartHome();
  untilAnalyticsReady();
  home->Click_DailyChallenge();
  // Only the last two events are compared, which leaves out those of the journey replay above. The
  // mode is written with two digits, so the daily challenge reports 01.
  EXPECT_EQ(last(2), (std::vector<std::string>{"play_daily_challenge", "click_home_play_mode_01"}));
}
