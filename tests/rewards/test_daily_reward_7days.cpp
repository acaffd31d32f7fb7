// The seven-day reward on the home screen with the fake clock: the cycle and its interval, the
// video doubling, the last day through the reward-granted popup, unreadable saved times, the
// journey replays and the rate prompt, and a kill at every step of a claim.
#include "rewards/daily_reward_7days.h"

#include "rewards/reward_granted_popup.h"
#include "rewards_flow_fixture.h"

namespace {

using P = eng::PlayerPrefs;
// Clock::Advance counts in milliseconds, so 23 * kHour moves the fake clock by 82,800,000.
constexpr int64_t kHour = 3600 * 1000;

class SevenDaysTest : public RewardsFlow {
 protected:
  void SetUp() override {
    RewardsFlow::SetUp();
    P::DeleteKey(CalendarManager::kSavedTimeKey);  // a first run
  }
  static CalendarPopup_7days* Popup() { return PopupById<CalendarPopup_7days>(CalendarPopup_7days::kPopupId); }
  static CalendarManager* Calendar() { return CalendarManager::Instance(); }
  static Kvo::RewardGrantedPopup* Granted() {
    return PopupById<Kvo::RewardGrantedPopup>(Kvo::RewardGrantedPopup::kPopupId);
  }
  // The home opened on a fresh day: the popup shows by itself when the reward is due.
  void Reopen() {
    // The popup opens by itself only as the home starts, so a test that moved the clock or edited
    // the preferences has to relaunch. Some tests call this with nothing running, so Quit has to
    // accept that.
    Quit();
    LaunchToHome();
    Seconds(0.6f);
  }
  // The assertion here leaves only this helper, not the calling test, which then runs on with
  // nothing claimed. The video path waits longer because the claim follows the video.
  void Claim(bool video) {
    ASSERT_TRUE(IsShown(Popup()));
    Tap(video ? Popup()->ButtonClaim_Ads : Popup()->ButtonClaim);
    Seconds(video ? 1.6f : 0.5f);
  }
  struct Stock {
    int coins, b1, b2, b3;
    bool operator==(const Stock&) const = default;
  };
  // Reads the live progress in memory. The cycle test compares it with StoredProgress to show that
  // the claim was also written out.
  static Stock Now() {
    const UserProgress& p = Progress();
    return {p.Coins(), p.Booster_1(), p.Booster_2(), p.Booster_3()};
  }
};

TEST_F(SevenDaysTest, ACycleOfSevenClaimsOneADayPaysEachDayAndStartsAgain) {
  // Days: 100 coins, 1 hammer, 1 bomb, 200 coins, 2 hammers, 2 bombs, 500 coins on day 7.
  struct Day {
    bool video;
    Stock gain;
  };
  // Gains are coins, Booster_1, Booster_2, Booster_3, with the video doubling already applied: the
  // hammer of day 2 is Booster_2 and pays 2 by video, and the 200 coins of day 4 pay 400. The
  // eighth entry is day 1 again, doubled to 200.
  const std::vector<Day> days = {{false, {100, 0, 0, 0}}, {true, {0, 0, 2, 0}}, {false, {0, 1, 0, 0}},
                                 {true, {400, 0, 0, 0}},  {false, {0, 0, 2, 0}}, {true, {0, 4, 0, 0}},
                                 {false, {500, 0, 0, 0}}, {true, {200, 0, 0, 0}}};
  LaunchToHome();
  Seconds(0.6f);
  for (size_t d = 0; d < days.size(); ++d) {
    SCOPED_TRACE(testing::Message() << "day " << d + 1 << (days[d].video ? " by video" : " plain"));
    EXPECT_TRUE(IsShown(Popup())) << "opens by itself when due";
    // The popup counts days from 0, so the eighth pass (d = 7) expects 7 % 7 = 0.
    EXPECT_EQ(Popup()->currentDay, static_cast<int>(d % 7));
    const Stock before = Now();
    Claim(days[d].video);
    // The last day pays through a second popup, so its button must be pressed before the stock is
    // read again, or the 500 coins would be missing from the comparison.
    if (d == 6) {
      ASSERT_TRUE(IsShown(Granted()));
      EXPECT_EQ(Granted()->indexReward, 7);
      Tap(Granted()->ButtonClaim);
      Seconds(0.5f);
    }
    const Stock after = Now();
    const Stock& g = days[d].gain;
    EXPECT_EQ(after, (Stock{before.coins + g.coins, before.b1 + g.b1, before.b2 + g.b2, before.b3 + g.b3}));
    EXPECT_EQ(StoredProgress().coins, after.coins) << "saved at the claim";
    EXPECT_FALSE(IsShown(Popup()));
    EXPECT_EQ(P::GetInt(CalendarManager::kCurrentDayKey, -1), static_cast<int>((d + 1) % 7));

    // Not yet: an hour short of the interval the home opens without it and a claim pays nothing.
    eng::Clock::Advance(23 * kHour);
    Reopen();
    EXPECT_FALSE(IsShown(Popup()));
    EXPECT_FALSE(Calendar()->TimeExpired());
    // Opening by hand works before the reward is due. The popup then has a close button, and its
    // claim button only closes it.
    Calendar()->ShowCalendar();
    Seconds(0.5f);
    ASSERT_TRUE(IsShown(Popup()));
    EXPECT_TRUE(Popup()->ButtonClose->activeSelf());
    const Stock waiting = Now();
    Tap(Popup()->ButtonClaim);
    Seconds(0.5f);
    EXPECT_EQ(Now(), waiting);
    EXPECT_FALSE(IsShown(Popup()));
    // With the 23 hours above this makes 24 hours and a minute since the claim, just past the
    // interval, so the next pass finds the popup open.
    eng::Clock::Advance(kHour + 60 * 1000);
    Reopen();
  }
}

TEST_F(SevenDaysTest, TheCountdownRunsFromTheFullIntervalAfterAClaim) {
  LaunchToHome();
  Seconds(0.6f);
  Claim(false);
  Calendar()->ShowCalendar();
  Seconds(0.5f);
  // The frames stepped since the claim have already used part of the first second, so the text is
  // below 24:00:00.
  EXPECT_EQ(Popup()->remainingTime->text, "23:59:59");
  eng::Clock::Advance(10 * kHour);
  Seconds(0.4f);
  // Ten hours off 23:59:59 leaves 13:59 and some seconds. Comparing only the hour keeps the frames
  // stepped in between from mattering.
  EXPECT_EQ(Popup()->remainingTime->text.substr(0, 3), "13:");
}

TEST_F(SevenDaysTest, ASetBackClockKeepsTheRewardWaiting) {
  LaunchToHome();
  Seconds(0.6f);
  Claim(false);
  // The saved claim time now lies 50 hours ahead of the clock. That negative wait must not count
  // as expired, and the claim falls due only 24 hours after the original moment.
  eng::Clock::Advance(-50 * kHour);
  Reopen();
  EXPECT_FALSE(Calendar()->TimeExpired());
  eng::Clock::Advance(50 * kHour + 24 * kHour + 60 * 1000);
  Reopen();
  EXPECT_TRUE(IsShown(Popup()));
}

TEST_F(SevenDaysTest, UnreadableSavedTimesCountAsAFirstRun) {
  // The number followed by letters catches a parser that stops at the first bad character, and the
  // 23 digits are more than 64 bits can hold.
  for (const std::string text : {"", "yesterday", "12abc", "99999999999999999999999"}) {
    SCOPED_TRACE(text);
    P::SetString(CalendarManager::kSavedTimeKey, text);
    // The day is stored beside the bad time to show that only the time is dropped: the cycle stays
    // at index 2 and does not fall back to 0.
    P::SetInt(CalendarManager::kCurrentDayKey, 2);
    Reopen();
    EXPECT_TRUE(IsShown(Popup())) << "day claimable at once";
    EXPECT_EQ(Popup()->currentDay, 2);
    Quit();
  }
}

TEST_F(SevenDaysTest, TheVideoPlacementNamesTheDayAndAFailedVideoReportsIt) {
  // Set before the launch so that the video press fails. The popup must then stay open, which
  // leaves the day claimable.
  eng::Settings::Override("ads.available", "false");
  LaunchToHome();
  Seconds(0.6f);
  Popup()->ButtonClicked_Ads();
  Seconds(1.2f);
  EXPECT_EQ(AnalyticsLines("RV_dailyrewards_day7"), 1) << "the first day's press reports its own placement";
  EXPECT_TRUE(IsShown(Popup()));
  EXPECT_EQ(Progress().Coins(), 0) << "nothing paid";
}

TEST_F(SevenDaysTest, TheDayButtonPaysThePlainClaim) {
  LaunchToHome();
  Seconds(0.6f);
  Tap(Popup()->dayButtons[0]->gameObject());
  Seconds(0.5f);
  EXPECT_EQ(Progress().Coins(), 100);
  EXPECT_EQ(P::GetInt(CalendarManager::kCurrentDayKey, -1), 1);
  EXPECT_FALSE(IsShown(Popup()));
}

TEST_F(SevenDaysTest, ClosingClearsTheJourneyReplaysAndTheSixthDayForcesTheRatePrompt) {
  P::SetInt(CalendarManager::kCurrentDayKey, 5);
  // The replays start at 3 and are read back with a default of -1, so neither an untouched value
  // nor a deleted key can pass for the expected 0.
  for (int n : {1, 60, 120}) P::SetInt("complete_JourneyLevel_" + std::to_string(n), 3);
  LaunchToHome();
  Seconds(0.6f);
  Claim(false);
  Seconds(1.2f);
  for (int n : {1, 60, 120}) EXPECT_EQ(P::GetInt("complete_JourneyLevel_" + std::to_string(n), -1), 0) << n;
  EXPECT_EQ(platform::RatingPrompt::Answers().size(), 1u);
}

TEST_F(SevenDaysTest, AKillAtAnyStepOfAClaimPaysTheDayExactlyOnce) {
  struct Case {
    int day;  // index claimed
    bool video;
  };
  for (const Case c : std::vector<Case>{{0, false}, {1, true}, {3, true}, {6, false}, {6, true}}) {
    SCOPED_TRACE(testing::Message() << "index " << c.day << (c.video ? " by video" : " plain"));
    // Every case starts from a due day with no payment pending and no copies left from the case
    // before.
    snapshots.clear();
    P::DeleteKey(CalendarManager::kSavedTimeKey);
    P::DeleteKey(Kvo::RewardGrantedPopup::kPendingDay7Key);
    P::SetInt(CalendarManager::kCurrentDayKey, c.day);
    LaunchToHome();
    Seconds(0.6f);
    const Stock start = Now();
    Snapshot();
    if (c.video) Popup()->ButtonClicked_Ads(); else Popup()->ButtonClicked();
    StepAndSnapshot(2.f);
    if (c.day == 6) {
      Granted()->Click_Claim_Coins();
      StepAndSnapshot(1.f);
    }
    int paidCopies = 0;
    ForEachSnapshot([&](size_t i, const UserProgress::Record& r) {
      const int day = P::GetInt(CalendarManager::kCurrentDayKey, -1);
      const int pending = P::GetInt(Kvo::RewardGrantedPopup::kPendingDay7Key, 0);
      // The stored day index marks a claim as committed. Index 6 wraps to 0, and a copy whose
      // index has not moved must hold the starting stock.
      const bool advanced = day == (c.day + 1) % 7;
      const Stock s{r.coins, r.booster_1, r.booster_2, r.booster_3};
      if (!advanced) {
        EXPECT_EQ(s, start) << i;
        EXPECT_EQ(day, c.day) << i;
      } else if (c.day == 6) {
        // The day's coins are either still pending or paid, never both, never neither.
        const int coins = c.video ? 1000 : 500;
        // A plain last day is stored as pending 7 and worth 500, a video one as pending 8 and
        // worth 1000. Mark and coins have to change together, otherwise a restart would pay twice
        // or not at all.
        EXPECT_TRUE((pending == (c.video ? 8 : 7) && s.coins == start.coins) ||
                    (pending == 0 && s.coins == start.coins + coins)) << i << ": " << pending << " " << s.coins;
      } else {
        EXPECT_NE(s, start) << i << ": the day advanced without paying";
        ++paidCopies;
      }
    });
    // The check above reads the preferences of each copy, so the live store is opened again before
    // anything is written to it.
    ASSERT_TRUE(P::Open(StorePath()));
    // A kill between the last day's claim and its payment offers the payment at the next home.
    if (c.day == 6 && !c.video) {
      P::SetInt(Kvo::RewardGrantedPopup::kPendingDay7Key, 7);
      LaunchToHome();
      Seconds(1.f);
      ASSERT_TRUE(IsShown(Granted()));
      EXPECT_EQ(Granted()->amountOfCoins, 500);
    }
    Quit();
    (void)paidCopies;
  }
}

}  // namespace
