// The home controller: what a start refreshes, the one-time toasts and badges, the journey
// chest, the bottom menu, the back key and the seven-day reward check.
#include "home_fixture.h"

#include "board/theme_controller.h"
#include "core/data.h"
#include "home/daily_reward_calendar.h"
#include "platform/haptics.h"
#include "platform/link_opener.h"
#include "platform/localization.h"
#include "ui/panel_base.h"
#include "ui/popup_base.h"
#include "ui/popup_manager.h"

namespace {
using P = eng::PlayerPrefs;

// Counts the badges whose own active flag is set, so a badge on a page that is scrolled away still
// counts. Empty slots in the array are skipped.
int VisibleBadges(CtrHome* home) {
  int n = 0;
  for (auto& badge : home->BottomMenu_Notify)
    if (badge && badge->activeSelf()) ++n;
  return n;
}
}  // namespace

class CtrHomeTest : public HomeTest {
 protected:
  // The base set-up runs first, then the tutorial is marked as done. Tests that call
  // P::DeleteAll() wipe this key too and have to write it again before they restart the home.
  void SetUp() override {
    HomeTest::SetUp();
    P::SetInt("complete_the_tutorial", 1);
  }
};

TEST_F(CtrHomeTest, AFirstStartWithNoProgress) {
  CtrHome* home = StartHome();
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 1);
  EXPECT_EQ(home->textBestLevel_Classic->text, "Lv.0");
  EXPECT_EQ(home->textCurrentLevel_Classic->text, "Lv.1");
  EXPECT_EQ(home->textBestScore_Classic->text, "0");
  EXPECT_EQ(home->textRank_Classic->text, "-");
  EXPECT_EQ(home->textRank_Classic_Home->text, "-");
  EXPECT_EQ(VisibleBadges(home), 0);
  EXPECT_EQ(home->textProgress_Chest_Journey->text, "0/10");
  EXPECT_FALSE(Shown(home->Button_Progress_Chest_Journey_Reward));
  // The daily challenge waits for stage level 5.
  EXPECT_TRUE(Shown(home->SubPanel_Unlock_DailyChallenge));
  EXPECT_FALSE(Shown(home->Button_Play_DailyChallenge_Home));
  EXPECT_EQ(ToastText(), "");
  // The default of -1 makes the check meaningful: a 0 here proves that the start wrote the key,
  // where a default of 0 would also pass if it were missing.
  EXPECT_EQ(P::GetInt("LevelMap_levelForYou", -1), 0);
  EXPECT_EQ(gm()->levelForYou_LevelMapMax, 50);
  EXPECT_TRUE(P::HasKey("InstallationDate"));
}

// The stored stage level (7) lags behind the best one (12), and the start has to raise it. Both
// labels then show 12, so neither may be filled from the old value.
TEST_F(CtrHomeTest, TheStageLevelFollowsTheBestStageLevel) {
  GameData::SetBestStageLevel(12);
  UserProgress::Current().SetStage_Level(7);
  CtrHome* home = StartHome();
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 12);
  EXPECT_EQ(home->textCurrentLevel_Classic->text, "Lv.12");
  EXPECT_EQ(home->textBestLevel_Classic->text, "Lv.12");
}

// The times add up: the button is still hidden 1.0 s after the start and visible at 2.3 s. Its
// label is already filled in while it is hidden, so the text must not depend on the button being
// active.
TEST_F(CtrHomeTest, TheClassicButtonComesBackAfterTheCalendarSettles) {
  GameData::SetBestStageLevel(9);
  CtrHome* home = StartHome();
  EXPECT_FALSE(Shown(home->Button_Play_Classic_Home));
  engine->StepSeconds(1.f);
  EXPECT_FALSE(Shown(home->Button_Play_Classic_Home));
  EXPECT_EQ(home->textPlayClassic_Home->text, "PLAY Lv.9");
  EXPECT_EQ(home->textPlayClassic->text, "PLAY Lv.9");
  engine->StepSeconds(1.3f);
  EXPECT_TRUE(Shown(home->Button_Play_Classic_Home));
}

TEST_F(CtrHomeTest, TheClassicButtonWaitsForTheRankAnimation) {
  P::SetInt("myRank_Best_Levels", 4);
  // The rank is put both in the preferences and in the live game manager, so the start finds the
  // same value whichever of the two it reads.
  gm()->myRank_Best_Levels = 4;
  CtrHome* home = StartHome();
  // Guards the premise: if the start had cleared the rank, the waits below would be testing the
  // start without a rank.
  ASSERT_GE(gm()->myRank_Best_Levels, 1);
  // Without a rank the button is back by 2.3 s, so being hidden at 2.5 s shows the extra wait. It
  // has to be there by 4.5 s in total.
  engine->StepSeconds(2.5f);
  EXPECT_FALSE(Shown(home->Button_Play_Classic_Home));
  engine->StepSeconds(2.f);
  EXPECT_TRUE(Shown(home->Button_Play_Classic_Home));
}

TEST_F(CtrHomeTest, TheDailyButtonNamesToday) {
  // 5 is the lowest best stage level at which the daily challenge is open, so this also covers the
  // boundary.
  GameData::SetBestStageLevel(5);
  CtrHome* home = StartHome();
  engine->StepSeconds(0.3f);
  EXPECT_EQ(home->textPlayDailyChallenge->text, "PLAY\nMarch 16");
  EXPECT_EQ(home->textPlayDailyChallenge_Home->text, "PLAY\nMarch 16");
  // The dates are compared with a value that has no time of day, so what the home stores must be
  // the bare day and not the current moment.
  EXPECT_EQ(gm()->date_DailyChallenge, eng::DateTime(2026, 3, 16));
  EXPECT_EQ(gm()->go_date_DailyChallenge, eng::DateTime(2026, 3, 16));
}

// The theme and the dark mode are forced back to 0, while the haptic choice is the player's and is
// kept. The HapticOff key is inverted: 1 switches the haptics off.
TEST_F(CtrHomeTest, EveryStartPutsTheFirstThemeAndTheSettingsBack) {
  P::SetInt("DarkModeOff", 1);
  P::SetInt("HapticOff", 1);
  P::SetInt("skin_selected", 7);
  CtrHome* home = StartHome();
  // Set after the start, so the 0 expected below can come only from the direct call to
  // SetGameSettings().
  gm()->skin_theme = 7;
  home->SetGameSettings();
  EXPECT_EQ(gm()->skin_theme, 0);
  EXPECT_EQ(P::GetInt("DarkModeOff", -1), 0);
  EXPECT_FALSE(platform::Haptics::Enabled());
  P::SetInt("HapticOff", 0);
  home->SetGameSettings();
  EXPECT_TRUE(platform::Haptics::Enabled());
}

// The daily challenge opens at best stage level 5; the home says so once.
TEST_F(CtrHomeTest, TheDailyLockAndItsOneTimeToast) {
  const struct {
    int best;
    bool unlocked;
  } cases[] = {{0, false}, {4, false}, {5, true}, {9, true}, {40, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("best stage level " + std::to_string(c.best));
    // Preferences outlive a restart of the home. Without the wipe, the toast key stored by one
    // unlocked case would silence the toast in the next.
    P::DeleteAll();
    P::SetInt("complete_the_tutorial", 1);
    // 2 is the value stored once a toast has been shown. Writing it for the other toast keeps that
    // one, and its badge, out of this test's counts.
    P::SetInt("setToast_UnlockedNewChallenge", 2);
    GameData::SetBestStageLevel(c.best);
    CtrHome* home = RestartHome();
    EXPECT_EQ(Shown(home->SubPanel_Unlock_DailyChallenge), !c.unlocked);
    EXPECT_EQ(Shown(home->Button_Play_DailyChallenge_Home), c.unlocked);
    EXPECT_EQ(ToastText(), c.unlocked ? "The daily challenge is unlocked!" : "");
    EXPECT_EQ(home->BottomMenu_Notify[CtrHome::kPageCalendar]->activeSelf(), c.unlocked);
    // The badge's text is expected in the locked cases as well, where the badge itself is hidden.
    EXPECT_EQ(home->text_BottomMenu_Notify_Count[CtrHome::kPageCalendar]->text, "!");
    EXPECT_EQ(P::GetInt("setToast_UnlockedDailyChallenge", 0), c.unlocked ? 2 : 0);

    // The next start shows neither the toast nor the badge.
    home = RestartHome();
    // No wipe happens between the two starts, so the stored 2 is what keeps the toast and the
    // badge away. The play button does not depend on that key and stays as it was.
    EXPECT_EQ(ToastText(), "");
    EXPECT_EQ(VisibleBadges(home), 0);
    EXPECT_EQ(Shown(home->Button_Play_DailyChallenge_Home), c.unlocked);
  }
}

// The toast belongs to the level just after a multiple of five: 6, 11, 16 and 51 give it, while 5
// and 12 do not. Level 1 fits the same pattern but is left out, since nothing has been unlocked
// yet.
TEST_F(CtrHomeTest, TheNewChallengeToastAtEveryFifthLevelOnce) {
  const struct {
    int best;
    bool toast;
  } cases[] = {{1, false}, {5, false}, {6, true}, {11, true}, {12, false}, {16, true}, {51, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("best stage level " + std::to_string(c.best));
    P::DeleteAll();
    P::SetInt("complete_the_tutorial", 1);
    // Best levels from 5 up would also raise the daily-challenge toast, so that one is marked as
    // shown beforehand.
    P::SetInt("setToast_UnlockedDailyChallenge", 2);
    GameData::SetBestStageLevel(c.best);
    CtrHome* home = RestartHome();
    EXPECT_EQ(ToastText(), c.toast ? "A new challenge is unlocked!" : "");
    EXPECT_EQ(home->BottomMenu_Notify[CtrHome::kPageLevels]->activeSelf(), c.toast);
    EXPECT_EQ(P::GetInt("setToast_UnlockedNewChallenge", 0), c.toast ? 2 : 0);
    home = RestartHome();
    EXPECT_EQ(ToastText(), "");
    EXPECT_EQ(VisibleBadges(home), 0);
  }
}

TEST_F(CtrHomeTest, TheToastsFollowThePlayersLanguage) {
  // The language has to be stored before the start, because the toast is built during it. Level 7
  // raises the daily toast but not the one for new challenges, so a single text is expected. It is
  // looked up in the same table, so the test checks the choice of language and not the wording.
  P::SetInt(platform::Localization::kPrefKey, static_cast<int>(platform::Language::German));
  GameData::SetBestStageLevel(7);
  StartHome();
  EXPECT_EQ(ToastText(), platform::Localization::GetText(platform::Language::German, "InternalNotification_Unlock_DailyChallenge_ID"));
}

// Ten points make one chest and the count is the whole number of tens, so 25 gives 2. The text
// keeps the real progress ("25/10") while the slider stops at 1. Negative progress is treated as 0
// everywhere.
TEST_F(CtrHomeTest, TheJourneyChestWidget) {
  const struct {
    int progress;
    const char* text;
    const char* count;
    bool claim;
    float fill;
  } cases[] = {{0, "0/10", "0", false, 0.f},  {9, "9/10", "0", false, 0.9f}, {10, "10/10", "1", true, 1.f},
               {25, "25/10", "2", true, 1.f}, {-3, "0/10", "0", false, 0.f}};
  CtrHome* home = StartHome();
  for (const auto& c : cases) {
    SCOPED_TRACE("progress_Chest_Journey " + std::to_string(c.progress));
    P::SetInt("progress_Chest_Journey", c.progress);
    // One home serves all the cases, so this call also has to undo the last one: going from 25 to
    // -3 must hide the claim button again and empty the slider.
    home->Check_Slider_Progress_Chest_Journey();
    EXPECT_EQ(home->textProgress_Chest_Journey->text, c.text);
    EXPECT_EQ(home->text_Progress_Chest_Journey_Reward_Count->text, c.count);
    EXPECT_EQ(Shown(home->Button_Progress_Chest_Journey_Reward), c.claim);
    EXPECT_FLOAT_EQ(home->sliderProgress_Chest_Journey->normalizedValue(), c.fill);
  }
}

TEST_F(CtrHomeTest, AChestClaimAsksTheRewardPopupForTheProgressChest) {
  // 12 is enough for one chest. It is stored before the start so that the claim button is already
  // active when it is tapped.
  P::SetInt("progress_Chest_Journey", 12);
  StartHome();
  Tap("Btn_Chest_Journey");
  engine->StepSeconds(0.5f);
  Kvo::Popup* popup = Kvo::PopupManager::Current()->GetPopupById("reward_granted");
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->gameObject()->activeInHierarchy());
  EXPECT_EQ(gm()->indexReward_Granted, 6);
}

// --- bottom menu ----------------------------------------------------------------------------------

TEST_F(CtrHomeTest, ATabTurnsThePagerAndTheCentredPageRunsItsStep) {
  CtrHome* home = StartHome();
  ASSERT_EQ(home->bottomMenu->CenteredPanel(), CtrHome::kPageHome);
  // The log of played haptics may already hold entries from the start, so the tap is measured as a
  // difference of one.
  const size_t taps = platform::Haptics::Played().size();
  Tap("Btn_Menu_Levels");
  engine->StepSeconds(1.f);
  EXPECT_EQ(home->indexBottomMenu, CtrHome::kPageLevels);
  // The pager's position is counted in pages: 0 is the store, 1 the levels and 2 the home page. A
  // small tolerance allows for the end of the scroll animation.
  EXPECT_NEAR(home->bottomMenu->Position(), 1.f, 1e-3f);
  EXPECT_EQ(platform::Haptics::Played().size(), taps + 1);

  // A flick to the left turns one page on.
  eng::Input::QueueDrag({800, 900}, {500, 900}, 0.12f);
  while (!eng::Input::QueueIdle()) engine->StepFrames(1);
  // The loop above ends when the queued drag has been fed in. The pager then still needs time to
  // snap to the page and run that page's step.
  engine->StepSeconds(1.f);
  EXPECT_EQ(home->indexBottomMenu, CtrHome::kPageHome);
  EXPECT_NEAR(home->bottomMenu->Position(), 2.f, 1e-3f);

  // The overlay's coin-shop button reaches the store page through the home services.
  HomeServices::Current().GoToPanel(0);
  engine->StepSeconds(1.f);
  EXPECT_EQ(home->indexBottomMenu, CtrHome::kPageStore);
}

namespace {
// Counts how often the object it sits on is enabled, which makes a panel being switched off and on
// visible to a test. It asks for no updates.
struct EnableCounter : eng::Component {
  int enabled = 0;
  void OnEnable() override { ++enabled; }
  bool WantsUpdate() const override { return false; }
};
}  // namespace

TEST_F(CtrHomeTest, CentringTheStoreTwiceSetsItUpTwice) {
  CtrHome* home = StartHome();
  auto* probe = home->Canvas_ScrollPanel[CtrHome::kPageStore]->AddComponent<EnableCounter>();
  home->SetBottomPanelIndex(0);
  engine->StepSeconds(1.f);
  // The counter is not reset between the checks. It reads 2 after the first centring and 3 after
  // the second, so asking for the page already in view is not a no-op: the panel must be enabled
  // once more.
  EXPECT_EQ(probe->enabled, 2);
  home->SetBottomPanelIndex(0);
  engine->StepSeconds(0.5f);
  EXPECT_EQ(probe->enabled, 3);
}

TEST_F(CtrHomeTest, TheMyRankButtonShowsOnlyWithTheLeaderboardTab) {
  CtrHome* home = StartHome();
  for (int tab : {1, 2, 3}) {
    // The category is set before the records page is centred, because the button is decided when
    // that page runs its step. Leaving the page must switch the button itself off, hence
    // activeSelf() and not a check on its parents.
    home->indexRecord_Category = tab;
    home->SetBottomPanelIndex(CtrHome::kPageRecords);
    engine->StepSeconds(1.f);
    EXPECT_EQ(home->Button_Leaderboard_MyRank->activeSelf(), tab == 3);
    home->SetBottomPanelIndex(CtrHome::kPageHome);
    engine->StepSeconds(1.f);
    EXPECT_FALSE(home->Button_Leaderboard_MyRank->activeSelf());
  }
}

// --- back key --------------------------------------------------------------------------------------

class BackKeyTest : public CtrHomeTest {
 protected:
  void SetUp() override {
    CtrHomeTest::SetUp();
    eng::PrefabRegistry::Register("Popup/Popup_Exit", eng::Prefab{"Popup_Exit", [](eng::Transform* parent) {
                                    eng::GameObject* go = eng::GameObject::CreateUI("Popup_Exit", parent);
                                    go->AddComponent<PopupExit>();
                                    return go;
                                  }});
  }
  size_t ExitPopups() { return eng::Object::FindObjectsOfType<PopupExit>().size(); }
};

TEST_F(BackKeyTest, AnOpenPopupClosesFirst) {
  CtrHome* home = StartHome();
  home->Click_Settings();
  engine->StepSeconds(0.5f);
  Kvo::Popup* settings = Kvo::PopupManager::Current()->GetPopupById("settings");
  // The key is sent once the popup has fully opened. The popup object outlives its closing, which
  // is why the same pointer can be asked for its state afterwards.
  ASSERT_EQ(settings->state, Kvo::Popup::State::Shown);
  Key(eng::KeyCode::Escape);
  engine->StepSeconds(0.5f);
  EXPECT_EQ(settings->state, Kvo::Popup::State::Hidden);
  EXPECT_EQ(ExitPopups(), 0u);
  Key(eng::KeyCode::Escape);
  EXPECT_EQ(ExitPopups(), 1u);
}

// Whether the panel hears the key before or after the home does.
TEST_F(BackKeyTest, AnOpenPanelClosesFirst) {
  for (bool panelFirst : {true, false}) {
    SCOPED_TRACE(panelFirst ? "panel updated first" : "home updated first");
    eng::GameObject* go = nullptr;
    if (panelFirst) {
      RestartHome();
      go = eng::GameObject::CreateUI("Panel");
      // Keeps the object alive through the second load of the home scene, so it is older than the
      // home built by that load. In the other branch it is created after the home.
      eng::Object::DontDestroyOnLoad(go);
      eng::SceneManager::LoadScene("2_Home");
      engine->StepFrames(2);
    } else {
      RestartHome();
      go = eng::GameObject::CreateUI("Panel");
    }
    auto* panel = go->AddComponent<PanelBase>();
    panel->Open();
    engine->StepFrames(2);
    Key(eng::KeyCode::Escape);
    EXPECT_FALSE(panel->isOpen);
    // One press must do one thing. If the home also acted on the key that closed the panel, an
    // exit popup would already exist here.
    EXPECT_EQ(ExitPopups(), 0u);
    Key(eng::KeyCode::Escape);
    EXPECT_EQ(ExitPopups(), 1u);
  }
}

TEST_F(BackKeyTest, OnlyAnUncoveredHomeAsksToQuitAndASecondPressDismisses) {
  StartHome();
  Key(eng::KeyCode::Escape);
  EXPECT_EQ(ExitPopups(), 1u);
  Key(eng::KeyCode::Escape);
  // The dismissed popup needs a moment to go away. Dismissing is not agreeing, so no quit may be
  // requested, and a third press must be able to ask again.
  engine->StepSeconds(0.2f);
  EXPECT_EQ(ExitPopups(), 0u);
  EXPECT_FALSE(engine->QuitRequested());
  Key(eng::KeyCode::Escape);
  EXPECT_EQ(ExitPopups(), 1u);
}

// On any other tab the key first goes back to the Home tab; only Home asks to quit.
TEST_F(BackKeyTest, AnotherTabReturnsHomeBeforeTheQuitQuestion) {
  for (int tab : {CtrHome::kPageStore, CtrHome::kPageLevels, CtrHome::kPageCalendar, CtrHome::kPageRecords}) {
    SCOPED_TRACE(tab);
    CtrHome* home = RestartHome();
    ASSERT_NE(home->bottomMenu, nullptr);
    home->bottomMenu->GoToPanel(tab);
    engine->StepSeconds(1.f);
    // Proves that the pager really left the home page. Otherwise the first press would ask to quit
    // and the failure would point at the wrong place.
    ASSERT_EQ(home->bottomMenu->CenteredPanel(), tab);
    Key(eng::KeyCode::Escape);
    engine->StepSeconds(1.f);
    EXPECT_EQ(home->bottomMenu->CenteredPanel(), CtrHome::kPageHome);
    EXPECT_EQ(ExitPopups(), 0u);
    Key(eng::KeyCode::Escape);
    EXPECT_EQ(ExitPopups(), 1u);
  }
}

// --- seven-day reward -------------------------------------------------------------------------------

namespace {
// Lets a test set what the calendar answers and counts how often the home initializes and shows
// it. Resetting does nothing.
struct FakeCalendar : DailyRewardCalendar {
  bool expired = false;
  eng::TimeSpan remaining;
  int initialized = 0, shown = 0;
  void Initialize() override { ++initialized; }
  bool TimeExpired() override { return expired; }
  eng::TimeSpan GetRemainingTimeSpan() override { return remaining; }
  void Show() override { ++shown; }
  void Reset() override {}
};
}  // namespace

TEST_F(CtrHomeTest, TheSevenDayRewardOpensWhenItsTimeHasCome) {
  const struct {
    bool expired;
    eng::TimeSpan remaining;
    // Two conditions must hold: the time has expired and the seconds part of the remaining span is
    // small. The total does not decide, since 5:10:02 opens the calendar while the much shorter
    // 0:00:03 does not.
    int shown;
  } cases[] = {{true, eng::TimeSpan(0, 0, 0), 1}, {true, eng::TimeSpan(5, 10, 2), 1}, {true, eng::TimeSpan(0, 0, 3), 0},
               {false, eng::TimeSpan(0, 0, 0), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.remaining.ToString());
    FakeCalendar calendar;
    calendar.expired = c.expired;
    calendar.remaining = c.remaining;
    // The slot must be filled before the restart, because the home initializes the calendar while
    // it starts. Showing it comes later: not yet after the restart, but within the next 0.4 s.
    DailyRewardCalendar::Slot::Install(nullptr, &calendar);
    RestartHome();
    EXPECT_EQ(calendar.initialized, 1);
    EXPECT_EQ(calendar.shown, 0);
    engine->StepSeconds(0.4f);
    EXPECT_EQ(calendar.shown, c.shown);
    // The calendar is local to the loop body, so it has to leave the slot before it is destroyed;
    // otherwise the slot would keep a dangling pointer.
    DailyRewardCalendar::Slot::Uninstall(&calendar);
  }
}

// --- links and small steps --------------------------------------------------------------------------

TEST_F(CtrHomeTest, LinksOpenTheGamesOwnPages) {
  CtrHome* home = StartHome();
  platform::LinkOpener::SetKnownLinks(Data::Links());
  home->Click_TermsOfService();
  home->Click_PrivacyPolicy();
  home->Click_OtherGames();
  home->Click_Facebook();
  const auto& requests = platform::LinkOpener::Requests();
  // The requests are logged in the order of the clicks. The count is asserted first because the
  // lines below index into the list.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].url, Data::url_terms_of_Service);
  EXPECT_EQ(requests[1].url, Data::url_policy);
  EXPECT_EQ(requests[2].url, Data::url_othergame);
  EXPECT_EQ(requests[3].url, Data::url_facebook);
}

// The last digit picks the ending, except that 11, 12 and 13 take "th", also within a larger
// number such as 111. Zero and negative numbers come back without an ending.
TEST_F(CtrHomeTest, OrdinalsOfTheRankTexts) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{1, "1st"},   {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {11, "11th"}, {12, "12th"}, {13, "13th"},
               {21, "21st"}, {22, "22nd"},   {101, "101st"}, {111, "111th"}, {0, "0"},   {-3, "-3"}};
  for (const auto& c : cases) EXPECT_EQ(CtrHome::AddOrdinal(c.n), c.text) << c.n;
  CtrHome* home = StartHome();
  gm()->myRank_High_Scores = 23;
  home->CheckMyRank();
  EXPECT_EQ(home->textRank_Classic->text, "#23rd");
  EXPECT_EQ(home->textRank_Classic_Home->text, "#23rd");
}

#ifdef MERGEBOARD_DEVELOPER
TEST_F(CtrHomeTest, TheDeveloperTestLevelRestartsTheHomeAtIt) {
  GameData::SetBestStageLevel(3);
  CtrHome* home = StartHome();
  // Caps the test level at 5: four steps up from 3 stop there, and nine steps down stop at 1. One
  // more step up gives the 2 that is then set.
  gm()->Stage_Level_Max = 5;
  UntilHomeSettled();
  EXPECT_EQ(home->level_test, 3);
  for (int i = 0; i < 4; ++i) home->Test_Button_Test_Level_Plus();
  EXPECT_EQ(home->level_test, 5);
  EXPECT_EQ(home->level_Test->text, "5");
  for (int i = 0; i < 9; ++i) home->Test_Button_Test_Level_Minus();
  EXPECT_EQ(home->level_test, 1);
  home->Test_Button_Test_Level_Plus();
  home->Test_Button_Test_Level_Set();
  // Setting the level overwrites the best level even when that lowers it, here from 3 to 2.
  EXPECT_EQ(GameData::BestStageLevel(), 2);
  EXPECT_EQ(UserProgress::Current().Stage_Level(), 2);
  // The reference turns false once its object is destroyed, which shows that the scene was really
  // reloaded. The raw pointer is dangling from then on, so the new home has to be looked up again.
  eng::Ref<CtrHome> before(home);
  engine->StepSeconds(2.f);
  EXPECT_FALSE(before);
  CtrHome* reloaded = eng::Object::FindObjectOfType<CtrHome>();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->textCurrentLevel_Classic->text, "Lv.2");
}
#endif

// Others find the pager by this path, so renaming or moving it in the scene must fail here. The
// component found has to be the very one the home drives.
TEST_F(CtrHomeTest, ThePagerIsWhereTheOverlayLooksForIt) {
  CtrHome* home = StartHome();
  eng::GameObject* pager = eng::GameObject::Find("SafeArea/Scroll-Snap");
  ASSERT_NE(pager, nullptr);
  EXPECT_EQ(pager->GetComponent<ScrollSnap>(), home->bottomMenu.get());
}
