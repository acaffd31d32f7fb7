/*
 * Tests the overlay shared by the scenes: its toast, coin bar, store and settings buttons, spinner
 * and fades, plus the developer panel when MERGEBOARD_DEVELOPER is defined. Each test takes the
 * overlay from Overlay(), may switch scenes with Load(), acts on it, then steps time and reads the
 * overlay's own fields. Effects beyond the overlay are read from the haptics record, PlayerPrefs,
 * the GameManager singleton, UserProgress or a FakeHome.
 */
#include <gtest/gtest.h>

#include "core/game_data.h"
#include "core/utility.h"
#include "core/services_home.h"
#include "engine/scene_manager.h"
#include "platform/haptics.h"
#include "popup_fixture.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace {
// Records the calls that reach the home screen. It lives on a test's stack, so a test that
// installs it in the slot also uninstalls it before returning.
class FakeHome : public HomeServices {
 public:
  std::vector<int> panels;
  int wins = 0;
  void GoToPanel(int index) override { panels.push_back(index); }
  void DailyChallenge_Data_Win_a_day() override { ++wins; }
};
}  // namespace

class CommonUITest : public PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // The haptics record is global, so it is cleared before and after each test to keep the counts
    // of Played() to that test's own.
    platform::Haptics::Reset();
    RegisterCommonUIPrefab();
    // The scenes are registered with empty builders: a load succeeds and changes the active scene
    // name but creates nothing.
    for (const char* s : {"0_Splash", "2_Home", "3_Play", "4_Result"}) eng::SceneManager::Register(s, [] {});
  }
  void TearDown() override {
    platform::Haptics::Reset();
    PopupTest::TearDown();
  }
  // The overlay as the scene loader makes it.
  CommonUI* Overlay() {
    PlayManager* pm = PlayManager::Instance();
    Frame(2);  // the manager makes it on its first frame, it starts on the next
    return pm->GetCommonUI();
  }
  // SceneCheck is called by hand after the load so that the manager takes note of the new scene.
  // The canvas is made here because the registered scenes build none. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void Load(const std::string& scene) {
    ASSERT_TRUE(eng::SceneManager::LoadScene(scene));
    PlayManager::Instance()->SceneCheck();
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
  }
  // 0 is the toast's place while shown; 200 is where it waits before sliding in and where it ends
  // after sliding out.
  float ToastY(CommonUI* ui) const { return ui->toast->anchoredPosition.y; }
};

TEST_F(CommonUITest, TheSceneLoaderMakesTheOverlayFromItsTemplate) {
  CommonUI* ui = Overlay();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->gameObject()->name, "CommonUI");
  EXPECT_FALSE(ui->toast->gameObject()->activeSelf());
  EXPECT_FALSE(ui->_CoinGem->gameObject()->activeSelf());
  ASSERT_NE(ui->EffectHolder("_GetCoins_Game"), nullptr);
  // It survives scene loads with its manager.
  Load("2_Home");
  EXPECT_TRUE(eng::Ref<CommonUI>(ui));
  // The coin text follows the settings store's coin writes.
  ui->_CoinGem->Show();
  // The two stores get different amounts to tell them apart: the text must show the 2500 of
  // UserProgress, not the 7 passed to GameData.
  UserProgress::Current().SetCoins(2500);
  GameData::SetCoin(7);
  EXPECT_EQ(ui->_CoinGem->textCoin->text, "2,500");
}

TEST_F(CommonUITest, AToastSlidesInStaysOneAndAHalfSecondsOfRealTimeAndLeaves) {
  CommonUI* ui = Overlay();
  ui->SetToast("Hello", 5.f);  // the stay does not follow the argument
  EXPECT_TRUE(ui->toast->gameObject()->activeSelf());
  EXPECT_EQ(ui->textToast->text, "Hello");
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(ToastY(ui), 0);
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(ToastY(ui), 0);
  Seconds(0.4f);  // the slide out starts at 1.5 s
  EXPECT_FLOAT_EQ(ToastY(ui), 200);
  // Sliding out does not switch the toast off at once: at 1.85 s it is already at 200 but still
  // active, and the check at 2.85 s finds it off.
  EXPECT_TRUE(ui->toast->gameObject()->activeSelf());
  Seconds(1.f);
  EXPECT_FALSE(ui->toast->gameObject()->activeSelf());
}

TEST_F(CommonUITest, ASecondToastSnapsTheFirstAwayAndLastsItsOwnFullTime) {
  CommonUI* ui = Overlay();
  ui->SetToast("First", 1.5f);
  Seconds(1.f);
  ui->SetToast("Second", 1.5f);
  EXPECT_EQ(ui->textToast->text, "Second");
  // No frame has run since the call, so SetToast itself must put the toast back at its start
  // before the new slide begins.
  EXPECT_FLOAT_EQ(ToastY(ui), 200);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(ToastY(ui), 0);
  Seconds(1.f);  // 2.25 s after the first: the first toast's routine would be gone by now
  EXPECT_FLOAT_EQ(ToastY(ui), 0);
  // The second toast is 2.65 s old here and still active, and 2.85 s old at the last check, which
  // brackets the moment it is switched off.
  Seconds(1.4f);
  EXPECT_TRUE(ui->toast->gameObject()->activeSelf());
  Seconds(0.2f);
  EXPECT_FALSE(ui->toast->gameObject()->activeSelf());
}

TEST_F(CommonUITest, WithTheGameFrozenTheToastStillLeavesAfterItsStayButItsSlidesWait) {
  CommonUI* ui = Overlay();
  // Frozen before the toast is set, so that the slide in cannot move either.
  eng::Time::SetTimeScale(0);
  ui->SetToast("Paused", 1.5f);
  Seconds(1.6f);
  EXPECT_FLOAT_EQ(ToastY(ui), 200);  // neither slide has moved
  EXPECT_TRUE(ui->toast->gameObject()->activeSelf());
  // The real-time stay is over: once the game runs, only the slide out and the last second remain.
  eng::Time::SetTimeScale(1);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(ToastY(ui), 200);
  // This is 1.35 s after the game runs again. A stay counted in game time would need 1.5 s from
  // there, so the toast would still be active.
  Seconds(1.05f);
  EXPECT_FALSE(ui->toast->gameObject()->activeSelf());
}

TEST_F(CommonUITest, CoinShopButtonActsByScene) {
  CommonUI* ui = Overlay();
  FakeHome home;
  HomeServices::Slot::Install(nullptr, &home);

  // Played() keeps its entries over all three scenes, so the counts run 0, 1, 2 and entry [1]
  // belongs to the play scene. The result scene comes first, where the button must do nothing.
  Load("4_Result");
  ui->ShowCoinsShop();
  EXPECT_TRUE(platform::Haptics::Played().empty());

  Load("2_Home");
  ui->ShowCoinsShop();
  EXPECT_EQ(home.panels, std::vector<int>{0});
  EXPECT_EQ(platform::Haptics::Played().size(), 1u);

  Load("3_Play");
  Kvo::Popup* store = MakePopup("Store");
  auto* m = MakeManager({{"store", store}});
  ui->ShowCoinsShop();
  EXPECT_EQ(GameManager::Instance()->indexShopCategory, 1);
  EXPECT_EQ(m->activePopups.size(), 1u);
  EXPECT_FALSE(ui->ButtonSetting->activeSelf());
  ASSERT_EQ(platform::Haptics::Played().size(), 2u);
  EXPECT_EQ(platform::Haptics::Played()[1].amplitude, 1);
  EXPECT_EQ(platform::Haptics::Played()[1].frequency, 0);
  HomeServices::Slot::Uninstall(&home);
}

TEST_F(CommonUITest, SettingsButtonOpensTheSettingsPopup) {
  CommonUI* ui = Overlay();
  Load("3_Play");
  Kvo::Popup* settings = MakePopup("Settings");
  MakeManager({{"settings", settings}});
  // Goes through touch input at x = 990 rather than calling a handler, so it also proves that the
  // button can be reached on the screen.
  Tap({1080 - 90, 96});
  EXPECT_NE(settings->state, Kvo::Popup::State::Hidden);
  EXPECT_EQ(platform::Haptics::Played().size(), 1u);
  (void)ui;
}

TEST_F(CommonUITest, SpinnerTurnsOnRealTimeAndStopsFromWhereItsFadeWas) {
  CommonUI* ui = Overlay();
  // With game time stopped, any fade or turn seen below must run on real time.
  eng::Time::SetTimeScale(0);
  ui->Loading(true);
  Seconds(0.1f);
  const float reached = ui->canvasGroupLoading->alpha;
  EXPECT_GT(reached, 0.2f);
  EXPECT_LT(reached, 1.f);
  EXPECT_NE(ui->loading->localRotation(), 0);
  ui->Loading(false);
  Frame();
  // The fade was caught part way, so a stop that first jumped to full alpha would show here as a
  // value above the one reached.
  EXPECT_LE(ui->canvasGroupLoading->alpha, reached);
  Seconds(0.2f);
  EXPECT_FALSE(ui->canvasGroupLoading->gameObject()->activeSelf());
  const float angle = ui->loading->localRotation();
  Seconds(0.3f);
  EXPECT_EQ(ui->loading->localRotation(), angle);
}

TEST_F(CommonUITest, FadesCoverAndUncoverTheScreen) {
  CommonUI* ui = Overlay();
  ui->FadeOut(0.3f);
  EXPECT_TRUE(ui->fade->gameObject()->activeSelf());
  // Waits 0.05 s, three frames, longer than the fade so that its end value is reached.
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(ui->fade->color.a, 1);
  ui->FadeIn(0.3f);
  Seconds(0.35f);
  EXPECT_FALSE(ui->fade->gameObject()->activeSelf());
}

#ifdef MERGEBOARD_DEVELOPER
TEST_F(CommonUITest, DeveloperPanelOpensFromItsHiddenCornerAndShowsPages) {
  CommonUI* ui = Overlay();
  EXPECT_FALSE(ui->Debug_Panel->activeSelf());
  Tap({40, 1880});
  EXPECT_TRUE(ui->debug_Panel);
  EXPECT_TRUE(ui->Debug_Settings_1->activeSelf());
  EXPECT_FALSE(ui->Debug_Settings_2->activeSelf());
  EXPECT_EQ(ui->debug_Pandel_Page, 1);
  EXPECT_EQ(ui->textDailyChallenge_SpawnProbability_DoubleDice->text, "15%");
  Frame();
  EXPECT_EQ(ui->textUnlock_DailyChallenge->text, " switch_Unlock_DailyChallenge= False");
  ui->Debug_Open_DebugSettings_2();
  // Written straight to the store, so the text can only follow if the panel reads the value again
  // on a later frame.
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  Frame();
  EXPECT_EQ(ui->textTutorial_Basic->text, "Value: 1");
  EXPECT_EQ(ui->textBackgroundTimeLapseMinimum->text, "15min.");
  ui->Debug_Close_DebugPanel();
  EXPECT_FALSE(ui->Debug_Panel->activeSelf());
  ui->Debug_Open_DebugPanel();
  EXPECT_TRUE(ui->Debug_Settings_2->activeSelf());  // the page last shown
}

TEST_F(CommonUITest, DeveloperCoinAndBoosterButtonsStayInRange) {
  CommonUI* ui = Overlay();
  UserProgress& p = UserProgress::Current();
  // Two cases cross a limit: 500 - 1000 stops at 0 and 9950 + 100 stops at 10000. The other two
  // show a plain step.
  struct Case { int start; void (CommonUI::*button)(); int want; } cases[] = {
      {500, &CommonUI::DebugButton_shop_coins_minus_1000coins, 0},
      {500, &CommonUI::DebugButton_shop_coins_minus_100coins, 400},
      {9950, &CommonUI::DebugButton_shop_coins_plus_100coins, 10000},
      {100, &CommonUI::DebugButton_shop_coins_plus_1000coins, 1100},
  };
  for (const auto& c : cases) {
    p.SetCoins(c.start);
    (ui->*c.button)();
    EXPECT_EQ(p.Coins(), c.want);
    EXPECT_TRUE(ui->_CoinGem->gameObject()->activeSelf());
    EXPECT_EQ(ui->_CoinGem->textCoin->text, Utility::ChangeThousandsSeparator(c.want));
  }
  // The hammer button acts on Booster_2 and the shuffle buttons on Booster_1. A stock of 0 does
  // not go below zero, and 1000 does not go higher.
  p.SetBooster_2(0);
  ui->DebugButton_shop_booster_minus1_hammer();
  EXPECT_EQ(p.Booster_2(), 0);
  p.SetBooster_1(1000);
  ui->DebugButton_shop_booster_plus1_shuffle();
  EXPECT_EQ(p.Booster_1(), 1000);
  ui->DebugButton_shop_booster_minus1_shuffle();
  EXPECT_EQ(p.Booster_1(), 999);
  // saved as it changed
  UserProgress::ResetCurrent();
  EXPECT_EQ(UserProgress::Current().Booster_1(), 999);
}

TEST_F(CommonUITest, DeveloperJourneyButtonsMoveTheLevelAndPlayOne) {
  CommonUI* ui = Overlay();
  Load("2_Home");
  ui->DebugButton_journey_level_plus1();
  // The fallback of -5 matches no expected level, so a key that was never written fails the check.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelMap_levelForYou", -5), 2);
  Seconds(1.f);
  eng::PlayerPrefs::SetInt("LevelMap_levelForYou", 0);
  // Starts from 0 to show that the level does not go negative.
  ui->DebugButton_journey_level_minus1();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelMap_levelForYou", -5), 0);
  Seconds(1.f);
  ui->Debug_Open_DebugPanel();
  // The button takes a level counted from 1 and stores it counted from 0, so 10 is stored as 9.
  ui->DebugButton_journey_test_play_level(10);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("LevelMap_levelForYou", -5), 9);
  EXPECT_EQ(GameManager::Instance()->game_mode, 2);
  EXPECT_EQ(GameManager::Instance()->game_mode_old, 2);
  EXPECT_FALSE(ui->debug_Panel);
  // Level and mode are set at once, but the scene is given a second to change.
  Seconds(1.f);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "3_Play");
}

TEST_F(CommonUITest, DeveloperDailyButtonsReachTheHomeScreenOnlyThere) {
  CommonUI* ui = Overlay();
  FakeHome home;
  HomeServices::Slot::Install(nullptr, &home);
  Load("3_Play");
  // A home screen is installed even here, so the zero shows that the button goes by the active
  // scene and not by whether the slot is filled.
  ui->DebugButton_DailyChallenge_Data_Win_a_day();
  EXPECT_EQ(home.wins, 0);
  Seconds(1.f);
  Load("2_Home");
  ui->DebugButton_DailyChallenge_Data_Win_a_day();
  EXPECT_EQ(home.wins, 1);
  HomeServices::Slot::Uninstall(&home);
  GameManager* gm = GameManager::Instance();
  // 30 is the upper limit: the plus button leaves the value alone but still refreshes its label.
  gm->valueDailyChallenge_SpawnProbability_DoubleDice = 30;
  ui->DebugButton_DailyChallenge_SpawnProbability_Plus();
  EXPECT_EQ(gm->valueDailyChallenge_SpawnProbability_DoubleDice, 30);
  EXPECT_EQ(ui->textDailyChallenge_SpawnProbability_DoubleDice->text, "30%");
}
TEST_F(CommonUITest, DeveloperAdsTutorialAndDateButtonsReachTheirSettings) {
  CommonUI* ui = Overlay();
  Load("2_Home");
  GameManager* gm = GameManager::Instance();
  ui->DebugButton_cooldownTimes_Ads_Set_90s();
  // The stored cooldown is five seconds less than the button's name says: 90 gives 85 and 200
  // gives 195.
  EXPECT_FLOAT_EQ(gm->cooldownTimes_Ads, 85);
  ui->DebugButton_cooldownTimes_Ads_Set_200s();
  EXPECT_FLOAT_EQ(gm->cooldownTimes_Ads, 195);
  ui->DebugButton_time_lapse_minimum_1min();
  EXPECT_EQ(gm->BackgroundTimeLapseMinimum, 1);
  ui->DebugButton_tutorial_boosters_2_True();
  // Each fallback is the opposite of the expected value, so a missing key cannot pass for a
  // written one.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("complete_tutorial_boosters_2", 0), 1);
  ui->DebugButton_tutorial_basic_False();
  EXPECT_EQ(eng::PlayerPrefs::GetInt("complete_the_tutorial", 1), 0);
  ui->DebugButton_switch_Unlock_DailyChallenge_True();
  // The button unlocks the daily challenge by way of the best stage level, which it brings to 10.
  EXPECT_EQ(GameData::BestStageLevel(), 10);
  Seconds(1.f);
  ui->DebugButton_Installation_Date_1year_ago();
  // A fixed year can be expected because the tests run on a fake clock set in 2026.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("InstallationDate_Year", 0), 2025);
  Seconds(1.f);
  EXPECT_EQ(eng::SceneManager::GetActiveSceneName(), "2_Home");
}
#endif
