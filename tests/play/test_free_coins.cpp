// The free-coins offer: shown once the ad clock allows it, paid by a video watched to the end,
// nothing for a video closed early, and pushed back 300 s when it ends unused.
#include "platform/analytics_b.h"
#include "platform/data_folder.h"
#include "platform/rewarded_ads.h"
#include "play/countdown_timer.h"
#include "play/hud_fixture.h"

namespace {

class FreeCoinsTest : public PlayTest {
 protected:
  // The play scene past the manager's start-up, with the ad clock half a second short of the
  // offer's cooldown.
  void OpenWithOfferDue(int gameMode = 0) {
    OpenPlay(gameMode);
    Seconds(0.5f);
    gm = GameManager::Instance();
    ASSERT_TRUE(platform::RewardedAds::IsInitialized());
    ASSERT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());
    gm->cooldownTimes_Ads = static_cast<float>(gm->cooldownTimes_Ads_Reward_Ad_Coins) - 0.5f;
  }
  void ClickOffer() {
    ui->Button_Reward_Ad_Coins->GetComponent<eng::Button>()->Press();
  }
  int Shows() const { return static_cast<int>(platform::RewardedAds::History().size()); }

  GameManager* gm = nullptr;
};

TEST_F(FreeCoinsTest, OfferShowsWhenTheAdClockReachesItsCooldown) {
  OpenWithOfferDue();
  Seconds(0.3f);
  EXPECT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());
  Seconds(0.4f);
  EXPECT_TRUE(ui->Button_Reward_Ad_Coins->activeSelf());
  EXPECT_TRUE(gm->switch_Show_Reward_Ad_Coins);
  EXPECT_EQ(ui->txt_Reward_Ad_Coins->text, "50");
  EXPECT_TRUE(ui->timer_Reward_Ad_Coins->IsRunning());
}

TEST_F(FreeCoinsTest, NoOfferWithoutAVideoReady) {
  eng::Settings::Override("ads.available", "false");
  OpenWithOfferDue();
  Seconds(2);
  EXPECT_TRUE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  EXPECT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());
}

TEST_F(FreeCoinsTest, NoOfferInTheTutorial) {
  OpenWithOfferDue(3);
  Seconds(2);
  EXPECT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());
}

TEST_F(FreeCoinsTest, WatchedVideoPaysFiftyOnceAndHidesTheButton) {
  OpenWithOfferDue();
  Seconds(1);
  UserProgress::Current().SetCoins(200);
  ClickOffer();
  EXPECT_EQ(Shows(), 1);
  EXPECT_EQ(platform::RewardedAds::History().back().placement, "RV_game_classic_reward_ad_coins");
  EXPECT_EQ(gm->AD_PLACEMENT_OR_UNIT_ID, "RV_game_classic_reward_ad_coins");
  Seconds(6);  // the video plays to its end
  EXPECT_EQ(platform::RewardedAds::History().back().outcome, platform::AdOutcome::Watched);
  EXPECT_EQ(UserProgress::Current().Coins(), 250);
  EXPECT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());
  // the offer stays "shown" until the cooldowns restart: no second offer in this scene
  EXPECT_TRUE(gm->switch_Show_Reward_Ad_Coins);
  EXPECT_TRUE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  Seconds(40);
  EXPECT_EQ(UserProgress::Current().Coins(), 250);
  EXPECT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());
  // shown is reported, earned is not, so the ad clock keeps its count
  EXPECT_GT(gm->cooldownTimes_Ads, 100.f);
  // the coins earned are reported once, as a reward video of Classic
  int earned = 0;
  for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsB::kLogFile))
    if (line.find("RewardAdCoinsClassic") != std::string::npos && line.find("RewardVideo") != std::string::npos) ++earned;
  EXPECT_EQ(earned, 1);
}

TEST_F(FreeCoinsTest, VideoClosedEarlyPaysNothingAndKeepsTheButton) {
  eng::Settings::Override("ads.headless_watch", "false");
  OpenWithOfferDue(1);
  Seconds(1);
  UserProgress::Current().SetCoins(200);
  ClickOffer();
  EXPECT_EQ(platform::RewardedAds::History().back().placement, "RV_game_dailychallenge_reward_ad_coins");
  Seconds(6);
  EXPECT_EQ(platform::RewardedAds::History().back().outcome, platform::AdOutcome::ClosedEarly);
  EXPECT_EQ(UserProgress::Current().Coins(), 200);
  EXPECT_TRUE(ui->Button_Reward_Ad_Coins->activeSelf());
}

TEST_F(FreeCoinsTest, OfferEndingUnusedIsPushedBack300Seconds) {
  OpenWithOfferDue(2);
  Seconds(1);
  ASSERT_TRUE(ui->Button_Reward_Ad_Coins->activeSelf());
  const int cooldown = gm->cooldownTimes_Ads_Reward_Ad_Coins;
  Seconds(ui->timer_Reward_Ad_Coins->duration - 1.f);
  EXPECT_TRUE(ui->Button_Reward_Ad_Coins->activeSelf());
  Seconds(1.5f);
  EXPECT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());
  EXPECT_EQ(gm->cooldownTimes_Ads_Reward_Ad_Coins, cooldown + 300);
  EXPECT_FALSE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  EXPECT_FALSE(gm->switch_Show_Reward_Ad_Coins);
  Seconds(5);
  EXPECT_FALSE(ui->Button_Reward_Ad_Coins->activeSelf());  // not again before the new cooldown
}

TEST_F(FreeCoinsTest, TutorialClickShowsNoVideo) {
  OpenWithOfferDue(3);
  ui->_Show_Button_Reward_Ad_Coins();
  ClickOffer();
  EXPECT_EQ(Shows(), 0);
}

TEST_F(FreeCoinsTest, RestartByVideoRestartsOnlyWhenWatched) {
  eng::Settings::Override("ads.headless_watch", "false");
  OpenPlay(0, {{1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
  Seconds(0.5f);
  ui->OnClick_Restart_SettingPopup_Ads();
  EXPECT_EQ(platform::RewardedAds::History().back().placement, "RV_game_classic_levelrestart");
  Seconds(6);
  EXPECT_FALSE(Stored().isGameOver);
  EXPECT_FALSE(PlayManager::Instance()->isLoadScene);

  eng::Settings::Override("ads.headless_watch", "true");
  Seconds(2.5f);
  ui->OnClick_Restart_SettingPopup_Ads();
  Seconds(6);
  EXPECT_TRUE(Stored().isGameOver);
  EXPECT_TRUE(PlayManager::Instance()->isLoadScene || eng::SceneManager::GetActiveSceneName() == Data::scene_play);
}

}  // namespace
