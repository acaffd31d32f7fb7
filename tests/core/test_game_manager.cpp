// App-wide state: the start-up sequence, the clock, the migration of an older save, the install
// date, the journey keys, pause and resume.
#include <cstdlib>
#include <stdexcept>

#include "app_state_fixture.h"
#include "core/game_data.h"
#include "platform/notifications.h"
#include "platform/rewarded_ads.h"

namespace {

using P = eng::PlayerPrefs;

// Unlike a fixture that starts the manager in SetUp, this one leaves that to each test, so that a
// test can first fill the store or set the clock as an earlier run would have left them.
class GameManagerTest : public AppStateTest {};

TEST_F(GameManagerTest, StartUpRunsTwoTenthsAfterTheFirstFrame) {
  // Capturing begins before the manager exists so that no start-up message is missed.
  eng::Debug::BeginCapture();
  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  engine->StepFrames(1);
  // Still inside the delay of 0.2 s: nothing may have been written to the store yet. The next step
  // brings the total to 0.25 s and past it.
  engine->StepSeconds(0.15f);
  EXPECT_FALSE(gm->dateReceived);
  EXPECT_FALSE(P::HasKey("InstallationDate"));
  engine->StepSeconds(0.1f);
  EXPECT_TRUE(gm->dateReceived);
  EXPECT_TRUE(gm->switchAddTimeUpdate);
  EXPECT_TRUE(eng::Debug::CapturedContains("SetSystem()"));
  EXPECT_TRUE(eng::Debug::CapturedContains("Start()"));
  eng::Debug::EndCapture();

  // The challenge date is the local day at midnight, without the time of day.
  EXPECT_EQ(gm->date_DailyChallenge, eng::DateTime(2026, 3, 16));
  EXPECT_EQ(gm->go_date_DailyChallenge, eng::DateTime(2026, 3, 16));
  EXPECT_EQ(gm->ads_rewards_ratio, 2);
  EXPECT_EQ(gm->valueDailyChallenge_SpawnProbability_DoubleDice, 15);
  EXPECT_EQ(gm->levelForYou_LevelMapMax, 50);
  EXPECT_TRUE(platform::RewardedAds::IsInitialized());
  EXPECT_TRUE(platform::AnalyticsB::IsInitialized());
  EXPECT_TRUE(platform::Notifications::IsInitialized());
  EXPECT_EQ(eng::Time::targetFrameRate(), 60);
}

TEST_F(GameManagerTest, ServerTimeIsTheUniversalClockAndFollowsScaledTimeWithoutDrift) {
  GameManager* gm = StartedManager();
  const eng::DateTime start = gm->serverTime;
  // 10:00 local at UTC+1, plus the quarter second of start-up at most.
  EXPECT_EQ(start.Hour(), 9);
  EXPECT_LT((start - eng::DateTime(2026, 3, 16, 9, 0, 0)).TotalSeconds(), 0.3);

  engine->StepFrames(600);  // 10 s of frames at 1/60 s
  // The narrow tolerance is what detects drift. If each frame were cut to whole milliseconds, 16
  // instead of 16.67, the clock would be about 0.4 s behind after 600 frames.
  EXPECT_NEAR((gm->serverTime - start).TotalSeconds(), 10.0, 0.002);

  // With the time scale at zero, three more seconds of stepping must not move the server time at
  // all.
  eng::Time::SetTimeScale(0.f);
  const eng::DateTime frozen = gm->serverTime;
  engine->StepSeconds(3.f);
  EXPECT_EQ(gm->serverTime, frozen);
  // The scale is global to the engine, so it is set back to normal.
  eng::Time::SetTimeScale(1.f);
}

TEST_F(GameManagerTest, OnDateReceivedIsRaisedOnceTheClockIsSet) {
  int heard = 0;
  bool dateWasSet = false;
  GameManager* gm = GameManager::Instance();
  // Subscribed before the first frame, as the event is raised during start-up. The event is static
  // and the lambda refers to local variables, so the subscription must be removed before the test
  // returns.
  const EventToken token = GameManager::OnDateReceived.Subscribe([&] {
    ++heard;
    // Read inside the listener to check the order: the flag has to be set before the event is
    // raised.
    dateWasSet = gm->dateReceived;
  });
  engine->StepFrames(1);
  // Runs well beyond the start-up delay, so that a second raise would be counted too.
  engine->StepSeconds(1.f);
  GameManager::OnDateReceived.Unsubscribe(token);
  EXPECT_EQ(heard, 1);
  EXPECT_TRUE(dateWasSet);
}

TEST_F(GameManagerTest, DailyChallengeDateStaysOnTheStartDayPastMidnight) {
  // Ten seconds before midnight; the 20 seconds stepped below end shortly after it, on the 17th.
  eng::Clock::SetFake(LocalMillis(2026, 3, 16, 23, 59, 50), kUtcOffsetMinutes);
  GameManager* gm = StartedManager();
  engine->StepSeconds(20.f);
  // Confirms that the clock really crossed midnight. Otherwise the unchanged challenge date would
  // prove nothing.
  EXPECT_EQ(eng::DateTime::Now().Day(), 17);
  EXPECT_EQ(gm->date_DailyChallenge, eng::DateTime(2026, 3, 16));
}

TEST_F(GameManagerTest, InstallDateIsWrittenOnTheFirstRunAndReadOnLaterOnes) {
  GameManager* gm = StartedManager();
  EXPECT_EQ(P::GetString("InstallationDate"), "03/16/2026 10:00:00");
  EXPECT_EQ(P::GetInt("InstallationDate_Year"), 2026);
  EXPECT_EQ(P::GetInt("InstallationDate_Month"), 3);
  EXPECT_EQ(P::GetInt("InstallationDate_Day"), 16);
  // The first run only writes the keys. The manager's own fields stay zero until a later start
  // reads them back.
  EXPECT_EQ(gm->installationDate_Year, 0);
  EXPECT_EQ(gm->installationDate_Month, 0);
  EXPECT_EQ(gm->installationDate_Day, 0);

  // A later day tells the two sources apart: the fields must show the stored 16 March and not
  // today's 2 May.
  eng::Clock::SetFake(LocalMillis(2026, 5, 2, 8, 0, 0), kUtcOffsetMinutes);
  Restart();
  gm = StartedManager();
  EXPECT_EQ(gm->installationDate_Year, 2026);
  EXPECT_EQ(gm->installationDate_Month, 3);
  EXPECT_EQ(gm->installationDate_Day, 16);
  EXPECT_EQ(P::GetString("InstallationDate"), "03/16/2026 10:00:00");
}

TEST_F(GameManagerTest, JourneyKeysAreFixedAtEveryStart) {
  // A stored 80 is overwritten with 50 at start, whatever an earlier run left there.
  P::SetInt("LevelMap_levelMax", 80);
  StartedManager();
  EXPECT_EQ(P::GetInt("LevelMap_levelMax"), 50);
  EXPECT_TRUE(P::HasKey("LevelMap_levelForYou"));
  // The fallback of -1 shows that the 0 is really stored and not just the result of a missing key.
  EXPECT_EQ(P::GetInt("LevelMap_levelForYou", -1), 0);

  // This key is created only when it is missing, so progress of 7 has to survive the next start.
  P::SetInt("LevelMap_levelForYou", 7);
  Restart();
  GameManager* gm = StartedManager();
  EXPECT_EQ(P::GetInt("LevelMap_levelForYou"), 7);
  EXPECT_EQ(gm->levelForYou_LevelMapMax, 50);
}

TEST_F(GameManagerTest, DailyChallengeMenuUnlocksFromBestStageLevelFive) {
  GameManager* gm = StartedManager();
  // 4 and 5 sit on either side of the limit. The flag is worked out again in each check, after the
  // new level has been stored.
  for (auto [best, unlocked] : {std::pair{0, false}, {4, false}, {5, true}, {12, true}}) {
    GameData::SetBestStageLevel(best);
    gm->CheckUnlockDailyChallengeMenu();
    EXPECT_EQ(gm->switch_Unlock_DailyChallenge, unlocked) << "best stage level " << best;
  }
}

TEST_F(GameManagerTest, FrameRateIsSetToSixty) {
  // Starts from another rate, so that 60 can only come from the manager.
  eng::Time::SetTargetFrameRate(30);
  StartedManager();
  EXPECT_EQ(eng::Time::targetFrameRate(), 60);
}

TEST_F(GameManagerTest, CountryCodeIsTheLowerCaseLetterOfTheSystemLanguage) {
  const char* saved = std::getenv("LANG");
  // Copied before the environment changes, because the pointer from getenv may not stay valid.
  // LC_ALL and LC_MESSAGES are then cleared since they would outrank LANG.
  const std::string savedLang = saved ? saved : "";
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  ::setenv("LANG", "de_DE.UTF-8", 1);
  StartedManager();
  EXPECT_EQ(GameData::CountryCode(), "de");
  ::setenv("LANG", "zh_CN.UTF-8", 1);  // a language the table writes in capitals
  // Called again on the running manager to take in the new locale. The table gives "US" for it,
  // and the stored code must be "us".
  GameManager::Instance()->SetSystem();
  EXPECT_EQ(GameData::CountryCode(), "us");
  if (saved)
    ::setenv("LANG", savedLang.c_str(), 1);
  else
    ::unsetenv("LANG");
}

// --- migration of an older save -----------------------------------------------------------------

TEST_F(GameManagerTest, OlderBalanceIsMovedIntoTheRecordOnce) {
  // The record already holds coins, so the old balance has to be added and not written over it: 40
  // + 250 = 290.
  UserProgress::Current().SetCoins(40);
  P::SetInt("currentBalance", 250);
  P::SetInt("currentBooster1", 2);
  StartedManager();

  EXPECT_EQ(UserProgress::Current().Coins(), 290);
  EXPECT_EQ(UserProgress::Current().Booster_1(), 2);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 0);
  // A negative balance marks the move as done, and this is what keeps the next start from adding
  // it again.
  EXPECT_EQ(P::GetInt("currentBalance"), -1);
  EXPECT_EQ(P::GetInt("currentBooster1", 9), 0);
  // This key was never set above. Getting 0 and not the fallback 9 shows that all boosters are
  // written back, even absent ones.
  EXPECT_EQ(P::GetInt("currentBooster3", 9), 0);

  // Reported a second later, zero amounts included.
  engine->StepSeconds(1.1f);
  const auto resources = LinesOfType("resource");
  // Three boosters come first and the coins last, which is why index 3 is the balance.
  ASSERT_EQ(resources.size(), 4u);
  EXPECT_EQ(resources[0]["currency"], "FirstBooster");
  EXPECT_EQ(resources[0]["amount"], 2.0);
  EXPECT_EQ(resources[2]["currency"], "ThirdBooster");
  EXPECT_EQ(resources[2]["amount"], 0.0);
  EXPECT_EQ(resources[3]["currency"], "Coins");
  EXPECT_EQ(resources[3]["amount"], 250.0);
  for (const auto& r : resources) {
    EXPECT_EQ(r["flow"], "source");
    EXPECT_EQ(r["item_type"], "RewardInitial");
    EXPECT_EQ(r["item_id"], "UpdateVersion");
  }

  Restart();
  StartedManager();
  EXPECT_EQ(UserProgress::Current().Coins(), 290);
  EXPECT_EQ(UserProgress::Current().Booster_1(), 2);
}

TEST_F(GameManagerTest, NoOlderBalanceMeansNoMigration) {
  // Any negative value, not just -1, has to mean that there is nothing to move, and it must be
  // left as found.
  for (int marker : {-1, -5}) {
    P::SetInt("currentBalance", marker);
    Restart();
    StartedManager();
    EXPECT_EQ(UserProgress::Current().Coins(), 0);
    EXPECT_EQ(P::GetInt("currentBalance"), marker);
  }
}

TEST_F(GameManagerTest, AFailedMigrationKeepsTheOldBalanceAndTheRecordTogether) {
  P::SetInt("currentBalance", 250);
  P::SetInt("currentBooster2", 4);
  UserProgress::Current().SetCoins(40);
  // The stored text is compared as a whole later, so even a partial save would show.
  const std::string recordBefore = P::GetString(UserProgress::kKey);

  // Something listening to the record breaks half-way through the move.
  const EventToken token = UserProgress::Current().ProgressUpdate.Subscribe([] { throw std::runtime_error("listener broke"); });
  eng::Debug::BeginCapture();
  GameManager* gm = StartedManager();
  // Asked while the capture is still open, with the result kept for the checks below.
  const bool logged = eng::Debug::CapturedContains("Nothing of the older balance was saved");
  eng::Debug::EndCapture();
  // Removed before the restart further down; otherwise the second attempt would fail in the same
  // way.
  UserProgress::Current().ProgressUpdate.Unsubscribe(token);

  EXPECT_TRUE(logged);
  // Old keys and record must agree after a failure. If only one side had changed, the next start
  // would either lose the 250 coins or add them twice.
  EXPECT_EQ(P::GetInt("currentBalance"), 250);
  EXPECT_EQ(P::GetInt("currentBooster2"), 4);
  EXPECT_EQ(P::GetString(UserProgress::kKey), recordBefore);
  // The copy in memory is checked besides the stored text, since a later save would write out
  // anything left in it.
  EXPECT_EQ(UserProgress::Current().Coins(), 40);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 0);
  // The later start-up steps ran all the same.
  EXPECT_TRUE(gm->dateReceived);
  EXPECT_EQ(P::GetInt("LevelMap_levelMax"), 50);

  // As the old balance is still there, the next start simply tries again and ends at 40 + 250 =
  // 290.
  Restart();
  StartedManager();
  EXPECT_EQ(UserProgress::Current().Coins(), 290);
  EXPECT_EQ(UserProgress::Current().Booster_2(), 4);
  EXPECT_EQ(P::GetInt("currentBalance"), -1);
}

TEST_F(GameManagerTest, AStartUpStepThatThrowsDoesNotSkipTheOnesAfterIt) {
  // With permission not granted, the notification step has to ask for it. That leaves a count to
  // show that this later step ran.
  eng::Settings::Override("notifications.permission", "false");
  GameManager* gm = GameManager::Instance();
  const EventToken token = GameManager::OnDateReceived.Subscribe([gm] {
    gm->cooldownTimes_Ads = 50;  // the timer reset after the clock step must still clear this
    throw std::runtime_error("a date listener failed");
  });
  eng::Debug::BeginCapture();
  engine->StepFrames(1);
  engine->StepSeconds(0.25f);
  // The message names the failed step and ends with the exception's own text.
  const bool logged = eng::Debug::CapturedContains("[GameManager] Start-up step CheckInternetConnection failed: a date listener failed");
  const bool finished = eng::Debug::CapturedContains("Start()");
  eng::Debug::EndCapture();
  GameManager::OnDateReceived.Unsubscribe(token);

  EXPECT_TRUE(logged);
  EXPECT_TRUE(finished);
  // Below 1 and not exactly 0, as the timer may have run for a few frames since its reset.
  EXPECT_LT(gm->cooldownTimes_Ads, 1.f);
  EXPECT_EQ(platform::Notifications::PermissionRequests(), 1);
}

// --- pause and resume -----------------------------------------------------------------------------

TEST_F(GameManagerTest, NotificationsAreScheduledOnPauseAndCancelledOnResume) {
  StartedManager();
  engine->SetApplicationPaused(true);
  // An ASSERT, because the next line reads the first entry.
  ASSERT_EQ(platform::Notifications::Scheduled().size(), 1u);
  EXPECT_EQ(platform::Notifications::Scheduled()[0].repeatSeconds, GameManager::kPlayReminderSeconds);
  engine->SetApplicationPaused(false);
  EXPECT_TRUE(platform::Notifications::Scheduled().empty());
}

#if MERGEBOARD_DEVELOPER
TEST_F(GameManagerTest, DeveloperResetOfDailyChallengesZeroesOnlyStoredDays) {
  // One date long past and one from the day before the test's clock: the reset must reach both.
  P::SetInt("DailyChallenge_20210101", 2);
  P::SetInt("DailyChallenge_20260315", 1);
  GameManager* gm = StartedManager();
  gm->DailyChallenge_Data_Remove_all();
  // The keys stay and hold 0. Had they been deleted, the fallback -1 would come back.
  EXPECT_EQ(P::GetInt("DailyChallenge_20210101", -1), 0);
  EXPECT_EQ(P::GetInt("DailyChallenge_20260315", -1), 0);
  // Today's challenge was never stored, and the reset must not create an entry for it.
  EXPECT_FALSE(P::HasKey("DailyChallenge_20260316"));
}
#endif

}  // namespace
