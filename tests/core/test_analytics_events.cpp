// Every analytics operation's event name and format, the readiness rule, the delayed resource
// events and the consent rule.
#include <functional>

#include "app_state_fixture.h"
#include "engine/resources.h"

namespace {

// The manager has already been through start-up when a test body begins, but the service behind
// the LogEvent calls is not ready yet. A test that expects those names calls UntilAnalyticsReady
// first; the progression, resource and ad tests do without it.
class AnalyticsEventsTest : public AppStateTest {
 protected:
  // Belongs to the current run, so a test that calls Restart() has to fetch it again from
  // StartedManager().
  GameManager* gm = nullptr;
  void SetUp() override {
    AppStateTest::SetUp();
    gm = StartedManager();
  }
};

TEST_F(AnalyticsEventsTest, NamedEventsAreDroppedUntilTheServiceIsReady) {
  // Sent too early on purpose. The name must not turn up later either, which shows that early
  // events are discarded and not queued.
  gm->LogEvent_FirebaseAnalytics_EventConsentBegin();
  UntilAnalyticsReady(gm);
  gm->LogEvent_FirebaseAnalytics_EventConsentComplete();
  EXPECT_EQ(EventNames(), std::vector<std::string>{"consent_complete"});
}

TEST_F(AnalyticsEventsTest, ANegativeReadinessAnswerKeepsEveryEventOut) {
  // The answer has to be in place before Restart(), because the manager asks for it while
  // starting. The manager from SetUp is replaced by one that sees the override.
  eng::Settings::Override("analytics.ready", "false");
  Restart();
  gm = StartedManager();
  // At 1/60 s a frame this is two seconds, enough time for the negative answer to be handled.
  for (int i = 0; i < 120; ++i) {
    engine->StepFrames(1);
  }
  EXPECT_FALSE(gm->firebaseInitialized);
  // Both flags down means that the attempt has finished with a no and is not merely still waiting.
  EXPECT_FALSE(gm->connecting);
  gm->LogEvent_FirebaseAnalytics_first_game_play();
  EXPECT_TRUE(EventNames().empty());
}

TEST_F(AnalyticsEventsTest, EventNamesAndFormats) {
  UntilAnalyticsReady(gm);
  // Each row pairs a call with the names it must append, in order. The rows share one manager, so
  // state set in a row, such as game_mode = 3, is still there in later ones. Numbers are padded to
  // a minimum width and never cut: 7 gives lv007 while 1234 gives lv1234. One call may send
  // several names: skipping step 4 sends 04 and 05, and playing level 5 sends two counts where
  // level 12000 sends one. Names are compared letter by letter, so a change of spelling or width
  // fails its row.
  const std::vector<std::pair<std::function<void()>, std::vector<std::string>>> table = {
      {[&] { gm->LogEvent_FirebaseAnalytics_EventConsentBegin(); }, {"consent_begin"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventTutorialBegin(); }, {"tutorial_begin"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventTutorialComplete(); }, {"tutorial_complete"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_first_game_play(); }, {"first_game_play"}},
      {[&] { gm->game_mode = 3; gm->LogEvent_FirebaseAnalytics_click_home_play_mode(); }, {"click_home_play_mode_03"}},
      {[&] { gm->game_mode = 3; gm->LogEvent_FirebaseAnalytics_click_home_play_mode_menu(); }, {"click_home_play_mode_menu03"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_Event_level_play(42); }, {"level_play_000042"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_Event_level_play_1st(7); }, {"level_play_1st_lv007"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_Event_level_play_2nd(1234); }, {"level_play_2nd_lv1234"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_Event_level_play_type(2); }, {"level_play_type02"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventCountPlayGame(9); }, {"count_playgame_0009"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventContinueGame_Coins(); }, {"continue_game_coins"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventContinueGame_Ads(); }, {"continue_game_ads"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventPlayDailyChallenge(); }, {"play_daily_challenge"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventPlayDailyChallenge_Ads(); }, {"play_daily_challenge_ads"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventGetDailyReward(6); }, {"get_dayilyreward_0006"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventGetDailySpin(3); }, {"get_dayilyspin_03"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventAppOpen(); }, {"app_open"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_privacy_agree(); }, {"privacy_agree"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventLogin(); }, {"login"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventTutorial_step(4); }, {"tutorial_step_04"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventTutorial_skip_step(4); }, {"tutorial_skip_step_04", "tutorial_skip_step_05"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventTutorial_skip_total(); }, {"tutorial_skip_total"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_click_home_menu_bottom(1); }, {"click_home_menu_bottom_01"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_Event_level_play_1st_star(5); }, {"level_play_1st_star_05"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_Event_level_play_2nd_star(12); }, {"level_play_2nd_star_12"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventViewItemList(); }, {"view_item_list"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventSelect_menu(2); }, {"select_menu_02"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventPlay_n_Score(3, 4567); }, {"play_3_score_00004567"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventDailyReward_day_n(7); }, {"daily_reward_day_00007"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventUseItem(2); }, {"use_item_002"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventGetItem_Coins(11); }, {"get_item_011_coins"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventGetItem_Ads(11); }, {"get_item_011_ads"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventContinueGame(2); }, {"continue_game_0002"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventRestartGame_Ads(); }, {"restart_game_ads"}},
      {[&] { gm->LogEvent_FirebaseAnalytics_EventStageLevel(31); }, {"stagelevel_0031"}},
      {[&] { gm->Record_GameAnalytics_level_play(0, 5, 60, "clear", 3, 100, 0); }, {"count_playgame_0003", "count_playgame_0005"}},
      {[&] { gm->Record_GameAnalytics_level_play(0, 12000, 60, "clear", 3, 100, 0); }, {"count_playgame_0003"}},
      {[&] { gm->Record_GameAnalytics_item_earn_buy("booster_1", 2, 5, "dailyrewards"); }, {"earn_virtual_currency"}},
      {[&] { gm->Record_GameAnalytics_item_use("Coins", 50, 10, "continue"); }, {"spend_virtual_currency"}},
      // The events that send nothing.
      {[&] { gm->Event_GameAnalytics_Continue_Used("3", "50"); }, {}},
      {[&] { gm->Event_GameAnalytics_ResultComplete(1, 1, 10); }, {}},
      {[&] { gm->Record_GameAnalytics_ad_rewarded_earned_Calssic_Stage_Continue(4); }, {}},
  };
  // The log keeps growing over the whole table, so this holds how many names earlier rows left
  // behind. The skip-step row, for example, starts at 21 and ends at 23.
  size_t seen = 0;
  for (const auto& [send, expected] : table) {
    send();
    const auto names = EventNames();
    // Comparing the total catches surplus events as well as missing ones, and is the whole check
    // for a silent row. It is an ASSERT because the loop below indexes into names. The message
    // tests for an empty list first, as such a row has no expected[0].
    ASSERT_EQ(names.size(), seen + expected.size()) << "after " << (expected.empty() ? "a silent one" : expected[0]);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(names[seen + i], expected[i]);
    seen = names.size();
  }
}

TEST_F(AnalyticsEventsTest, CurrencyEventsCarryTheirParameters) {
  UntilAnalyticsReady(gm);
  gm->Record_GameAnalytics_item_earn_buy("booster_2", 2, 5, "dailyrewards");
  gm->Record_GameAnalytics_item_use("Coins", 50, 10, "continue");
  gm->LogEvent_FirebaseAnalytics_EventLevelUp(3, 8);
  // Reads the raw log lines and not just the names, since the parameters are what matters here.
  const auto lines = Lines(platform::AnalyticsA::kLogFile);
  ASSERT_EQ(lines.size(), 3u);
  // The amount and the item name reach the event; the third and fourth arguments, 5 and
  // "dailyrewards", do not. For the spend event the fourth argument does go out, as item_name.
  EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"value", 2}, {"virtual_currency_name", "booster_2"}}));
  EXPECT_EQ(lines[1]["params"],
            (nlohmann::json{{"item_name", "continue"}, {"value", 50}, {"virtual_currency_name", "Coins"}}));
  // The character is sent as text padded to four digits, the level as a plain number.
  EXPECT_EQ(lines[2]["params"], (nlohmann::json{{"character", "character_0003"}, {"level", 8}}));
}

TEST_F(AnalyticsEventsTest, ProgressionLevelsAndTheRemoteLabel) {
  // Sent before the override below, so it carries the value that start-up loaded.
  gm->Event_GameAnalytics_NewProgressionEvent_Start(1, 23, 500);
  eng::Settings::Override("remote.ab_iap_view", "1");
  // Calls the update handler directly so that the manager takes in the overridden value. Events
  // sent from here on end in v1 instead of v0.
  GameManager::MyOnRemoteConfigsUpdateFunction();
  gm->Event_GameAnalytics_NewProgressionEvent_Complete(1, 23, 500);
  // Five digits exceed the padding of four, so the level must come out whole as Level12345.
  gm->Event_GameAnalytics_NewProgressionEvent_Fail(0, 12345, 80);
  const auto p = LinesOfType("progression");
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0]["status"], "start");
  EXPECT_EQ(p[0]["progression01"], "GameMode01");
  EXPECT_EQ(p[0]["progression02"], "Level0023");
  EXPECT_EQ(p[0]["progression03"], "ab_iap_view_v0");  // the shipped remote value arrived at start-up
  // The start call was given 500 and the fail call 80, yet neither record has a score. Of the
  // three, only the complete event passes it on.
  EXPECT_FALSE(p[0].contains("score"));
  EXPECT_EQ(p[1]["status"], "complete");
  EXPECT_EQ(p[1]["progression03"], "ab_iap_view_v1");
  EXPECT_EQ(p[1]["score"], 500);
  EXPECT_EQ(p[2]["status"], "fail");
  EXPECT_EQ(p[2]["progression02"], "Level12345");
  EXPECT_FALSE(p[2].contains("score"));
}

TEST_F(AnalyticsEventsTest, ProgressionLabelIsEmptyWhileNoRemoteConfigurationArrived) {
  // The resource root outlives this test's manager, so the old one is kept to be put back.
  const auto root = eng::Resources::Root();
  // Must come before Restart(), as the remote values are loaded during start-up.
  eng::Resources::SetRoot(dir.Path().string());  // no remote configuration file: never ready
  Restart();
  gm = StartedManager();
  engine->StepFrames(5);
  gm->Event_GameAnalytics_NewProgressionEvent_Start(0, 1, 0);
  // Restored before the checks, because a failing ASSERT leaves the test at once and would skip a
  // later restore.
  eng::Resources::SetRoot(root.string());
  const auto p = LinesOfType("progression");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0]["progression03"], "");
  // With no remote value to replace it, the cooldown stays at its built-in 180.
  EXPECT_EQ(gm->ab_CooldownTime_Ads, 180);
}

TEST_F(AnalyticsEventsTest, ResourceEventsGoOutASecondLaterWithTheValuesOfTheCall) {
  std::string itemId = "Classic0001";
  gm->Event_GameAnalytics_Coins_Earned(50, "GameComplete", itemId);
  // Changed while the event is still waiting. The record must show Classic0001, so the delayed
  // send has to hold its own copy and not a reference to the caller's string.
  itemId = "changed";
  gm->Event_GameAnalytics_Boosters_Spent("FirstBooster", 1, "GamePlay", "FirstBooster0001");
  // Stops just short of the one-second delay; the next step brings the total to 1.1 s and lets
  // both events out, in the order of the calls.
  engine->StepSeconds(0.9f);
  EXPECT_TRUE(LinesOfType("resource").empty());
  engine->StepSeconds(0.2f);
  const auto r = LinesOfType("resource");
  ASSERT_EQ(r.size(), 2u);
  // The time and frame stamps are copied from the record itself because they vary. Comparing the
  // whole object still proves that there are no further fields.
  EXPECT_EQ(r[0], (nlohmann::json{{"utc", r[0]["utc"]}, {"frame", r[0]["frame"]}, {"type", "resource"},
                                   {"flow", "source"}, {"currency", "Coins"}, {"amount", 50.0},
                                   {"item_type", "GameComplete"}, {"item_id", "Classic0001"}}));
  EXPECT_EQ(r[1]["flow"], "sink");
  EXPECT_EQ(r[1]["currency"], "FirstBooster");
}

TEST_F(AnalyticsEventsTest, AdEventsCarryTheNetworkInLowerCase) {
  // Mixed case on purpose: the record must say applovin.
  gm->advertiser = "AppLovin";
  gm->Record_GameAnalytics_ad_rewarded_shown_failed("RV_game_journey_continue");
  const auto ads = LinesOfType("ad");
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0]["action"], "failed_show");
  EXPECT_EQ(ads[0]["ad_type"], "rewarded_video");
  EXPECT_EQ(ads[0]["ad_sdk"], "applovin");
  // The placement given to the call is also kept on the manager.
  EXPECT_EQ(gm->AD_PLACEMENT_OR_UNIT_ID, "RV_game_journey_continue");
}

TEST_F(AnalyticsEventsTest, NothingIsRecordedAfterConsentWasDeclined) {
  UntilAnalyticsReady(gm);
  // Consent is withdrawn only after the service is ready, so the silence below can't be put down
  // to the readiness rule.
  eng::PlayerPrefs::SetInt("consentAllowed", 0);
  // Start-up may already have written lines here, so the test compares counts instead of expecting
  // an empty log.
  const size_t before = Lines(platform::AnalyticsB::kLogFile).size();
  gm->LogEvent_FirebaseAnalytics_EventContinueGame_Ads();
  gm->Event_GameAnalytics_Coins_Spent(100, "GameContinue", "Classic0001");
  gm->Record_GameAnalytics_ad_rewarded_shown("RV_daily_spin_free");
  // Coins_Spent is sent with a delay of one second. Without this wait the test would pass even if
  // the event went out later.
  engine->StepSeconds(1.2f);
  EXPECT_TRUE(EventNames().empty());
  EXPECT_EQ(Lines(platform::AnalyticsB::kLogFile).size(), before);
}

}  // namespace
