// Remote configuration, the two local notifications and the rating prompt.
#include "app_state_fixture.h"
#include "core/game_data.h"
#include "core/services_rewards.h"
#include "platform/notifications.h"
#include "platform/rating_prompt.h"

namespace {

using P = eng::PlayerPrefs;

// gm is fetched once in SetUp and not renewed afterwards, so a test that calls Restart() has to
// ask StartedManager() for the new manager instead of using it.
class RemoteConfigTest : public AppStateTest {
 protected:
  GameManager* gm = nullptr;
  void SetUp() override {
    AppStateTest::SetUp();
    gm = StartedManager();
  }
};

TEST_F(RemoteConfigTest, ADeliveredValueIsStoredAndLabelsTheProgressionEvents) {
  // The best level is set before the update because handling a delivered value also works out the
  // ad cooldown again. Level 15 gives the 240 checked at the end.
  GameData::SetBestStageLevel(15);
  eng::Settings::Override("remote.ab_iap_view", "2");
  eng::Debug::BeginCapture();
  GameManager::MyOnRemoteConfigsUpdateFunction();
  EXPECT_TRUE(eng::Debug::CapturedContains(" RemoteConfigs : ab_key =ab_iap_view ab_key_value= 2"));
  eng::Debug::EndCapture();
  EXPECT_EQ(P::GetInt("ab_iap_view"), 2);
  EXPECT_EQ(gm->progression3_GameAnalytics, "ab_iap_view_v2");
  EXPECT_EQ(gm->ab_CooldownTime_Ads, 240);  // the cooldown is applied again, from the best level
}

TEST_F(RemoteConfigTest, AValueThatIsNotAWholeNumberKeepsThePreviousValues) {
  // A valid value goes in first, so there is a stored 1, a label and a cooldown of 300 for the bad
  // values to leave alone.
  eng::Settings::Override("remote.ab_iap_view", "1");
  GameManager::MyOnRemoteConfigsUpdateFunction();
  GameData::SetBestStageLevel(30);  // would change the cooldown if it were applied
  // "2.5" and "3 " start with a good number, so a parser that stops at the first odd character
  // would let them through. 99999999999 is all digits but does not fit a 32-bit int.
  for (const char* bad : {"abc", "2.5", "", " 3", "3 ", "99999999999"}) {
    eng::Settings::Override("remote.ab_iap_view", bad);
    eng::Debug::BeginCapture();
    GameManager::MyOnRemoteConfigsUpdateFunction();
    EXPECT_TRUE(eng::Debug::CapturedContains("ab_iap_view is not a whole number")) << '"' << bad << '"';
    eng::Debug::EndCapture();
    EXPECT_EQ(P::GetInt("ab_iap_view"), 1);
    EXPECT_EQ(gm->progression3_GameAnalytics, "ab_iap_view_v1");
    EXPECT_EQ(gm->ab_CooldownTime_Ads, 300);
  }
}

TEST_F(RemoteConfigTest, NotReadyLogsAndAppliesTheStoredValue) {
  platform::AnalyticsB::Reset();  // a service that has not delivered anything
  // The 4 is written straight to the preferences, so the label ending in v4 can only come from the
  // stored value.
  P::SetInt("ab_iap_view", 4);
  eng::Debug::BeginCapture();
  GameManager::MyOnRemoteConfigsUpdateFunction();
  EXPECT_TRUE(eng::Debug::CapturedContains(" RemoteConfigs : RemoteConfigs is Not Ready ! "));
  eng::Debug::EndCapture();
  EXPECT_EQ(gm->progression3_GameAnalytics, "ab_iap_view_v4");
}

// --- notifications ----------------------------------------------------------------------------

TEST(DailyRewardReminder, UsesTheWholeTimeLeft) {
  // A result of -1 means no reminder. The cut-off lies between 10:59, which is refused, and 11:00,
  // which gives 660 seconds. With a day part, 1 day and 5 minutes gives 86700; reading only the
  // minutes would have refused it.
  const std::pair<eng::TimeSpan, int64_t> table[] = {
      {eng::TimeSpan(5, 3, 20), 5 * 3600 + 3 * 60 + 20},
      {eng::TimeSpan(0, 10, 40), -1},
      {eng::TimeSpan(0, 10, 59), -1},
      {eng::TimeSpan(0, 11, 0), 11 * 60},
      {eng::TimeSpan(1, 0, 5, 0), 86400 + 5 * 60},  // a whole day ahead: its day part counts
      {eng::TimeSpan::Zero(), -1},
      {eng::TimeSpan(-2, 0, 0), -1},
  };
  for (auto [remaining, delay] : table)
    EXPECT_EQ(GameManager::DailyRewardReminderDelay(remaining), delay) << remaining.ToString();
}

// Reports the same time left at each call, so the expected delay can be worked out by hand. The
// other rewards calls keep their base behaviour.
class FixedCalendar : public RewardsServices {
 public:
  explicit FixedCalendar(eng::TimeSpan left) : left_(left) {}
  std::optional<eng::TimeSpan> GetRemainingTimeSpan() override { return left_; }

 private:
  eng::TimeSpan left_;
};

class NotificationsTest : public RemoteConfigTest {
 protected:
  // The slot holds a plain pointer, so it is emptied while the calendar still exists. In a test
  // that installed no calendar, get() is null here.
  void TearDown() override {
    RewardsServices::Slot::Uninstall(calendar.get());
    RemoteConfigTest::TearDown();
  }
  void InstallCalendar(eng::TimeSpan left) {
    calendar = std::make_unique<FixedCalendar>(left);
    // The owner argument is null because the calendar is no engine component. No object's end can
    // clear the slot, so TearDown does it.
    RewardsServices::Slot::Install(nullptr, calendar.get());
  }
  // Tells the two notifications apart by their repeat time: the play reminder repeats, the daily
  // reward fires once. The pointer leads into the scheduled list, so use it before the next
  // refresh or cancel, and check it for null first.
  static const platform::ScheduledNotification* Find(bool repeating) {
    for (const auto& n : platform::Notifications::Scheduled())
      if ((n.repeatSeconds > 0) == repeating) return &n;
    return nullptr;
  }
  std::unique_ptr<FixedCalendar> calendar;
};

TEST_F(NotificationsTest, PausingSchedulesThePlayReminderAndTheDailyReward) {
  InstallCalendar(eng::TimeSpan(5, 3, 20));
  engine->SetApplicationPaused(true);
  ASSERT_EQ(platform::Notifications::Scheduled().size(), 2u);
  const auto* play = Find(true);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->title, "Merge Board : Break the brick with joy!");
  EXPECT_EQ(play->text, "Play right now!");
  // 85800 seconds is 23 h 50 min, used both as the first delay and as the repeat interval.
  EXPECT_EQ(play->delaySeconds, 85800);
  EXPECT_EQ(play->repeatSeconds, 85800);
  EXPECT_EQ(play->customData, "Opened from Wisp Minimized Notification");
  const auto* daily = Find(false);
  ASSERT_NE(daily, nullptr);
  EXPECT_EQ(daily->title, "Daily reward");
  // 5 h 3 min 20 s is 18000 + 180 + 20 = 18200: the reminder comes when the time is up, with no
  // lead taken off.
  EXPECT_EQ(daily->delaySeconds, 18200);
  EXPECT_EQ(daily->customData, "Opened from Wisp Notification");

  engine->SetApplicationPaused(false);
  EXPECT_TRUE(platform::Notifications::Scheduled().empty());
  engine->SetApplicationPaused(true);
  EXPECT_EQ(platform::Notifications::Scheduled().size(), 2u) << "rebuilt from scratch at each pause";
}

TEST_F(NotificationsTest, NoDailyRewardReminderWhenItIsCloseOrThereIsNoCalendar) {
  // 10:40 is below the 11-minute cut-off, so only the repeating reminder remains.
  InstallCalendar(eng::TimeSpan(0, 10, 40));
  gm->RefreshNotifications();
  EXPECT_EQ(platform::Notifications::Scheduled().size(), 1u);
  // Without an installed calendar the default service reports no time left. The count stays at one
  // because a refresh replaces the earlier list instead of adding to it.
  RewardsServices::Slot::Uninstall(calendar.get());
  gm->RefreshNotifications();
  ASSERT_EQ(platform::Notifications::Scheduled().size(), 1u);
  EXPECT_NE(Find(true), nullptr);
}

TEST_F(NotificationsTest, SwitchedOffOrWithoutPermissionOnlyCancels) {
  InstallCalendar(eng::TimeSpan(3, 0, 0));
  // Two notifications are scheduled first, so the empty list after the switch-off shows that they
  // were cancelled.
  gm->RefreshNotifications();
  ASSERT_EQ(platform::Notifications::Scheduled().size(), 2u);
  GameData::SetNotificationsOff(true);
  engine->SetApplicationPaused(true);
  EXPECT_TRUE(platform::Notifications::Scheduled().empty());
  engine->SetApplicationPaused(false);

  // Notifications are switched on again, so the missing permission is the only thing left that can
  // keep the list empty.
  GameData::SetNotificationsOff(false);
  eng::Settings::Override("notifications.permission", "false");
  gm->RefreshNotifications();
  EXPECT_TRUE(platform::Notifications::Scheduled().empty());
}

TEST_F(NotificationsTest, PermissionIsAskedAtStartUpOnlyWhenMissing) {
  EXPECT_EQ(platform::Notifications::PermissionRequests(), 0);
  // The manager from SetUp started with permission and asked nothing. The override comes before
  // Restart() because the question is put during start-up.
  eng::Settings::Override("notifications.permission", "false");
  Restart();
  StartedManager();
  EXPECT_EQ(platform::Notifications::PermissionRequests(), 1);
}

// --- rating prompt --------------------------------------------------------------------------------

TEST_F(RemoteConfigTest, RatePromptAnswersAreKept) {
  const std::pair<const char*, int> table[] = {{"not_now", 1}, {"never", 2}, {"rate", 3}};
  for (auto [answer, stored] : table) {
    eng::Settings::Override("rating.headless_answer", answer);
    // Answers pile up over the three passes, so each pass compares with the count it began with.
    const size_t answered = platform::RatingPrompt::Answers().size();
    gm->ForceShowRateGamePopup(1.f);
    engine->StepSeconds(0.9f);
    EXPECT_EQ(platform::RatingPrompt::Answers().size(), answered) << "shown only after the delay";
    // 0.9 + 0.3 = 1.2 s, past the one-second delay. The headless answer is then given and its code
    // replaces the one stored by the previous pass.
    engine->StepSeconds(0.3f);
    EXPECT_EQ(platform::RatingPrompt::Answers().size(), answered + 1);
    EXPECT_EQ(P::GetInt("RateUsPopup"), stored) << answer;
  }
}

}  // namespace
