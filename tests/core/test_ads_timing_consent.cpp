// The rewarded-ad timer and its cooldowns, the rewarded-video protocol, the consent answer and
// the first-run grant.
#include <sqlite3.h>

#include "app_state_fixture.h"
#include "core/game_data.h"
#include "platform/rewarded_ads.h"

namespace {

using P = eng::PlayerPrefs;

class AdsTimingTest : public AppStateTest {
 protected:
  // Borrowed from GameManager::Instance, not owned here.
  GameManager* gm = nullptr;
  void SetUp() override {
    AppStateTest::SetUp();
    // Must follow the base set-up, because StartedManager steps the engine created there. Start-up
    // is then over before a test touches the timer.
    gm = StartedManager();
  }
};

TEST_F(AdsTimingTest, CooldownFollowsTheBestStageLevel) {
  // Pairs of best stage level and cooldown in seconds, taken on both sides of each step: 10 still
  // gives 300 and 11 gives 240, 20 still gives 240 and 21 gives 180, which holds for higher levels
  // such as 400.
  const std::pair<int, int> table[] = {{0, 300}, {10, 300}, {11, 240}, {20, 240}, {21, 180}, {400, 180}};
  for (auto [best, cooldown] : table) {
    GameData::SetBestStageLevel(best);
    gm->cooldownTimes_Ads = 42;
    // The argument does not decide the cooldown: 7 here and 0 in the tests below both lead to the
    // value for the best level.
    gm->Set_AB_Test_CooldownTimes_Ads(7);
    EXPECT_EQ(gm->ab_CooldownTime_Ads, cooldown) << "best stage level " << best;
    EXPECT_EQ(gm->cooldownTimes_Ads_Reward_Ad_Coins, cooldown);
    EXPECT_FLOAT_EQ(gm->cooldownTimes_Ads, 42.f) << "the timer itself is not reset";
  }
}

TEST_F(AdsTimingTest, TimerCountsUpToTheCooldownThenOffersAndRests) {
  GameData::SetBestStageLevel(25);
  // Turns level 25 into the 180 s cooldown; the reset after it starts the timer from zero.
  gm->Set_AB_Test_CooldownTimes_Ads(0);
  gm->Reset_CooldownTimes_Ads();
  // 179 s is just short of the cooldown, and the 2 s that follow carry the timer over it.
  engine->StepSeconds(179.f);
  EXPECT_FALSE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  engine->StepSeconds(2.f);
  EXPECT_TRUE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  engine->StepSeconds(60.f);
  // It stops just past the threshold.
  EXPECT_GE(gm->cooldownTimes_Ads, 180.f);
  // 241 s have been stepped by now, so the narrow upper bound shows that counting stopped within a
  // small step of the threshold.
  EXPECT_LT(gm->cooldownTimes_Ads, 180.1f);
}

TEST_F(AdsTimingTest, TimerStandsStillWhileTheGameTimeIsStopped) {
  gm->Reset_CooldownTimes_Ads();
  eng::Time::SetTimeScale(0.f);
  // Longer than the longest cooldown of 300 s, so a timer that ignored the time scale would have
  // made its offer.
  engine->StepSeconds(400.f);
  EXPECT_FLOAT_EQ(gm->cooldownTimes_Ads, 0.f);
  EXPECT_FALSE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  eng::Time::SetTimeScale(1.f);
}

TEST_F(AdsTimingTest, ResetWithdrawsTheOffer) {
  gm->switch_Reward_Ads_Reward_Ad_Coins = true;
  gm->switch_Show_Reward_Ad_Coins = true;
  gm->cooldownTimes_Ads = 500;
  gm->cooldownTimes_Ads_Reward_Ad_Coins = 480;  // pushed back by the play screen
  gm->Reset_CooldownTimes_Ads();
  EXPECT_FLOAT_EQ(gm->cooldownTimes_Ads, 0.f);
  // The threshold returns from 480 to the cooldown of the level, so a postponement does not
  // survive a reset.
  EXPECT_EQ(gm->cooldownTimes_Ads_Reward_Ad_Coins, gm->ab_CooldownTime_Ads);
  EXPECT_FALSE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  EXPECT_FALSE(gm->switch_Show_Reward_Ad_Coins);
}

#if MERGEBOARD_DEVELOPER
TEST_F(AdsTimingTest, TimerRestartedFarPastTheCooldownRestsUntilTheNextReset) {
  GameData::SetBestStageLevel(25);
  gm->Set_AB_Test_CooldownTimes_Ads(0);
  // This is 15 s beyond the 180 s cooldown. The timer then neither counts nor offers, so merely
  // standing past the threshold is not enough for an offer.
  gm->Reset_CooldownTimes_Ads_Set(195);
  engine->StepSeconds(30.f);
  EXPECT_FLOAT_EQ(gm->cooldownTimes_Ads, 195.f);
  EXPECT_FALSE(gm->switch_Reward_Ads_Reward_Ad_Coins);

  gm->Reset_CooldownTimes_Ads_Set(85);
  // 85 + 94 = 179 s, still short of 180; the next 2 s cross it, and this time the offer comes.
  engine->StepSeconds(94.f);
  EXPECT_FALSE(gm->switch_Reward_Ads_Reward_Ad_Coins);
  engine->StepSeconds(2.f);
  EXPECT_TRUE(gm->switch_Reward_Ads_Reward_Ad_Coins);
}
#endif

// --- the rewarded-video protocol -------------------------------------------------------------

class RewardedVideoTest : public AdsTimingTest {
 protected:
  void SetUp() override {
    AdsTimingTest::SetUp();
    // A video of one second, so the 1.2 s steps in the tests see it through to its end.
    eng::Settings::Override("ads.duration", "1");
    engine->StepFrames(2);  // the ads client reports it is initialised
  }
  // Reads the ad events back from the analytics file as pairs of action and placement, in the
  // order they were written. Both keys must exist in each line, since operator[] on a const json
  // object does not handle a missing one.
  std::vector<std::pair<std::string, std::string>> AdEvents() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& l : LinesOfType("ad")) out.emplace_back(l["action"], l["placement"]);
    return out;
  }
};

TEST_F(RewardedVideoTest, WatchedToTheEndGrantsReportsAndRestartsTheTimer) {
  gm->cooldownTimes_Ads = 100;
  int granted = 0;
  bool finishedWatched = false;
  GameManager::RewardedVideo video;
  video.placement = "RV_game_classic_levelrestart";
  // Both reports of a finished video carry this placement, while the manager's own fields take the
  // first one when the show starts.
  video.completionPlacement = "RV_game_classic_levelcomplete";
  video.grant = [&] { ++granted; };
  video.finished = [&](bool watched) { finishedWatched = watched; };
  ASSERT_TRUE(gm->ShowRewardedVideo(video));
  EXPECT_TRUE(gm->switch_Ads_playing);
  EXPECT_EQ(gm->AD_PLACEMENT_OR_UNIT_ID, "RV_game_classic_levelrestart");
  EXPECT_EQ(gm->placement_Reward_Ads, "RV_game_classic_levelrestart");

  engine->StepSeconds(1.2f);
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(finishedWatched);
  // The timer stood at 100, so a value below 1 can only come from a restart when the video ended,
  // about 0.2 s ago.
  EXPECT_LT(gm->cooldownTimes_Ads, 1.f);
  const auto events = AdEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], (std::pair<std::string, std::string>{"show", "RV_game_classic_levelcomplete"}));
  EXPECT_EQ(events[1], (std::pair<std::string, std::string>{"reward_received", "RV_game_classic_levelcomplete"}));
  EXPECT_EQ(LinesOfType("ad")[0]["ad_sdk"], "applovin");

  // Cleared 2 s after the video ended, not before.
  EXPECT_TRUE(gm->switch_Ads_playing);
  // This makes 3.0 s since the show began: about 1 s of video plus a wait of 2 s that is just not
  // over. The 0.3 s after it pass the end.
  engine->StepSeconds(1.8f);
  EXPECT_TRUE(gm->switch_Ads_playing);
  engine->StepSeconds(0.3f);
  EXPECT_FALSE(gm->switch_Ads_playing);
}

TEST_F(RewardedVideoTest, ClosedEarlyReportsTheShowOnlyAndGrantsNothing) {
  // Makes the video end without counting as watched.
  eng::Settings::Override("ads.headless_watch", "false");
  gm->cooldownTimes_Ads = 100;
  int granted = 0;
  int finished = 0;
  GameManager::RewardedVideo video{"RV_daily_spin_free", "", true, true, [&] { ++granted; }, [&](bool) { ++finished; }};
  ASSERT_TRUE(gm->ShowRewardedVideo(video));
  engine->StepSeconds(3.f);
  EXPECT_EQ(granted, 0);
  // The finished callback runs once even without a reward, so a flow can clean up there in either
  // case.
  EXPECT_EQ(finished, 1);
  // Without a reward the timer is not restarted; it runs on from 100.
  EXPECT_GT(gm->cooldownTimes_Ads, 100.f);
  EXPECT_EQ(AdEvents(), (std::vector<std::pair<std::string, std::string>>{{"show", "RV_daily_spin_free"}}));
  EXPECT_FALSE(gm->switch_Ads_playing);
}

TEST_F(RewardedVideoTest, FlowsThatDoNotReportTheEarnedEventKeepTheTimer) {
  gm->cooldownTimes_Ads = 100;
  int granted = 0;
  // With both flags off the reward is still granted, but no reward_received line is written and
  // the timer is left running.
  GameManager::RewardedVideo video{"RV_game_classic_reward_ad_coins", "", false, false, [&] { ++granted; }, {}};
  ASSERT_TRUE(gm->ShowRewardedVideo(video));
  engine->StepSeconds(1.2f);
  EXPECT_EQ(granted, 1);
  EXPECT_GT(gm->cooldownTimes_Ads, 100.f);
  EXPECT_EQ(AdEvents(), (std::vector<std::pair<std::string, std::string>>{{"show", "RV_game_classic_reward_ad_coins"}}));
}

TEST_F(RewardedVideoTest, NoVideoReadyIsAFailedShowWhereTheFlowReportsIt) {
  eng::Settings::Override("ads.available", "false");
  int called = 0;
  // The first flag is on here and off in the quiet flow below, and only this flow leaves a
  // failed_show line.
  GameManager::RewardedVideo reported{"RV_shop_coins_free", "", true, false, [&] { ++called; }, [&](bool) { ++called; }};
  EXPECT_FALSE(gm->ShowRewardedVideo(reported));
  GameManager::RewardedVideo quiet{"RV_game_journey_continue", "", false, true, [&] { ++called; }, {}};
  EXPECT_FALSE(gm->ShowRewardedVideo(quiet));
  engine->StepSeconds(2.f);
  // Neither callback runs when the show fails, so the caller has to act on the false return value.
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(gm->switch_Ads_playing);
  EXPECT_EQ(AdEvents(), (std::vector<std::pair<std::string, std::string>>{{"failed_show", "RV_shop_coins_free"}}));
}

TEST_F(RewardedVideoTest, AClickOnTheVideoIsReportedWithTheCurrentPlacement) {
  gm->Record_RV_Placement("RV_home_journey_playbutton_previous");
  // The click is raised by hand on the ad service's event, with no video running, so the report
  // depends on the manager's subscription alone.
  platform::RewardedAds::OnClicked().Raise(platform::AdInfo{"RV_home_journey_playbutton_previous", "local", 0});
  EXPECT_EQ(AdEvents(),
            (std::vector<std::pair<std::string, std::string>>{{"clicked", "RV_home_journey_playbutton_previous"}}));
}

// --- consent and the first-run grant -----------------------------------------------------------

class ConsentTest : public AppStateTest {};

// The progress record exactly as a fresh install stores it after the answer.
const char* const kFirstRunRecord =
    R"({"coins":1000,"level":0,"exp":0,"stage_level":0,"stage_exp":0,"stars_thisstage":0,"stars_journey":0,)"
    R"("stars":0,"booster_1":3,"booster_2":3,"booster_3":3,"gamephase":0,"made_step_1":0,"made_step_2":0,)"
    R"("made_step_3":0,"challengemade_number":0,"piggy_bank":0,"purchasedItems":[],"purchaseInProgress":[],)"
    R"("currentGameId":""})";

TEST_F(ConsentTest, AgreeingOnTheFirstRunGrantsTheStartingGiftAndStoresTheAnswer) {
  GameManager* gm = StartedManager();
  gm->SetConsentStatus_True();
  // Compared as exact text, so a renamed, reordered or added field in the stored record fails
  // here.
  EXPECT_EQ(P::GetString(UserProgress::kKey), kFirstRunRecord);
  EXPECT_EQ(P::GetInt("consentVerified"), 1);
  EXPECT_EQ(P::GetInt("consentAllowed", -1), 1);

  // The grant is reported with a delay, so the resource lines are read only after this step.
  engine->StepSeconds(1.1f);
  const auto resources = LinesOfType("resource");
  // One line for each of the three boosters and then one for the coins; the order is part of the
  // check.
  ASSERT_EQ(resources.size(), 4u);
  EXPECT_EQ(resources[0]["currency"], "FirstBooster");
  EXPECT_EQ(resources[1]["currency"], "SecondBooster");
  EXPECT_EQ(resources[2]["currency"], "ThirdBooster");
  EXPECT_EQ(resources[3]["currency"], "Coins");
  EXPECT_EQ(resources[3]["amount"], 1000.0);
  EXPECT_EQ(resources[3]["item_id"], "Installation");
}

TEST_F(ConsentTest, DecliningGrantsTheSameAndRecordsNoAnalyticsAfterwards) {
  GameManager* gm = StartedManager();
  // The service has to be ready before the refusal, or an empty log would only show that it had
  // not started yet.
  UntilAnalyticsReady(gm);
  // Start-up may already have written lines to this log, so the check is that their number stays
  // the same, not that there are none.
  const size_t before = Lines(platform::AnalyticsB::kLogFile).size();
  gm->SetConsentStatus_False();
  EXPECT_EQ(P::GetString(UserProgress::kKey), kFirstRunRecord);
  EXPECT_EQ(P::GetInt("consentVerified"), 1);
  // With -1 as the default, a key that was never written cannot pass for a stored refusal.
  EXPECT_EQ(P::GetInt("consentAllowed", -1), 0);

  gm->LogEvent_FirebaseAnalytics_EventConsentComplete();
  gm->Event_GameAnalytics_NewProgressionEvent_Start(0, 1, 0);
  engine->StepSeconds(1.5f);  // the grant's delayed reports included
  EXPECT_TRUE(EventNames().empty());
  EXPECT_EQ(Lines(platform::AnalyticsB::kLogFile).size(), before);
}

// Another writer holds the store (an older copy of the game without the store's lock): the
// batch cannot begin, and then neither the answer nor the grant may land on its own.
TEST_F(ConsentTest, AStoreThatCannotBeginTheBatchGetsNeitherTheAnswerNorTheGrant) {
  GameManager* gm = StartedManager();
  sqlite3* other = nullptr;
  // A second connection to the same database file, which plays the other writer.
  ASSERT_EQ(sqlite3_open((dir.Path() / "prefs.db").c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once. A plain BEGIN would wait for the first write and leave
  // the game's own batch free to start.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  // the other writer lets go as soon as anything of the grant is made, so whatever is written
  // after that would land
  const EventToken token = UserProgress::Current().ProgressUpdate.Subscribe(
      [other] { sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr); });
  eng::Debug::BeginCapture();
  gm->SetConsentStatus_True();
  // Has to happen before the connection is closed, because the handler still holds it.
  UserProgress::Current().ProgressUpdate.Unsubscribe(token);
  const bool logged = eng::Debug::CapturedContains(
      "[GameManager] Nothing of the consent answer was saved: the store could not begin its batch");
  eng::Debug::EndCapture();
  // Gives the lock back if the handler never ran. If it did run, there is no transaction left, and
  // the error of this second rollback is ignored.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(logged);
  EXPECT_FALSE(P::HasKey("consentVerified"));
  EXPECT_FALSE(P::HasKey("consentAllowed"));
  // The balance in memory must be untouched too, or a later save would bring in a grant without
  // its answer.
  EXPECT_EQ(UserProgress::Current().Coins(), 0);
  EXPECT_FALSE(P::InBatch());

  // the question comes again and pays once
  Restart();
  // Restart replaces the engine, so the manager is fetched again instead of using the old pointer.
  gm = StartedManager();
  gm->SetConsentStatus_True();
  // The full first-run record, with 1000 coins and three of each booster, shows that the earlier
  // attempt added nothing.
  EXPECT_EQ(P::GetString(UserProgress::kKey), kFirstRunRecord);
  EXPECT_EQ(P::GetInt("consentVerified"), 1);
}

TEST_F(ConsentTest, TheGrantIsGivenOncePerInstall) {
  GameManager* gm = StartedManager();
  gm->SetConsentStatus_True();
  gm->SetConsentStatus_False();  // not reachable through the splash, but must not pay twice
  EXPECT_EQ(UserProgress::Current().Coins(), 1000);
  // The later answer still replaces the stored one; only the grant is held to a single time.
  EXPECT_EQ(P::GetInt("consentAllowed", -1), 0);

  Restart();
  gm = StartedManager();
  // Asks for the grant directly and then through the answer. The progress object is new after the
  // restart, so that the grant was already given must be known from the store.
  gm->Get_Initial_Rewards();
  gm->SetConsentStatus_True();
  EXPECT_EQ(UserProgress::Current().Coins(), 1000);
  EXPECT_EQ(UserProgress::Current().Booster_3(), 3);
}

TEST_F(ConsentTest, TheGrantAddsToABalanceMigratedBeforeTheAnswer) {
  // Balances under separate keys, written before the manager starts so that they are in the record
  // by the time the grant is added.
  P::SetInt("currentBalance", 250);
  P::SetInt("currentBooster1", 2);
  GameManager* gm = StartedManager();
  gm->SetConsentStatus_True();
  // 250 migrated coins plus the 1000 granted. Likewise booster 1 gets 2 + 3 = 5, while booster 2
  // had no earlier balance and holds just the 3.
  EXPECT_EQ(UserProgress::Current().Coins(), 1250);
  EXPECT_EQ(UserProgress::Current().Booster_1(), 5);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 3);
}

}  // namespace
