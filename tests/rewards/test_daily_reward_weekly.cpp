// The weekly reward from the home's gift button, on the game's clock: one tile a day, a claim
// waits 24 hours, the week restarts after its last tile or across a weekend, unreadable claim
// times count as none, and a kill at any step pays the tile once.
#include "rewards/daily_reward_weekly.h"

#include <nlohmann/json.hpp>

#include "platform/analytics_a.h"
#include "platform/data_folder.h"
#include "rewards/reward_support.h"
#include "rewards/reward_tables.h"
#include "rewards_flow_fixture.h"

namespace {

using P = eng::PlayerPrefs;
using Look = PopupDayReward::Look;

// Time here is the game's serverTime, not the fake engine clock the seven-day tests advance.
// Buttons are pressed by object name, so renaming one in the popup breaks these helpers.
class WeeklyTest : public RewardsFlow {
 protected:
  static PopupDailyReward* Weekly() { return PopupById<PopupDailyReward>(PopupDailyReward::kPopupId); }
  // Sets the game's clock (it counts on from there).
  void At(eng::DateTime t) {
    Gm()->serverTime = t;
    // One frame lets the home run on the new time before a test opens the popup.
    Frame();
  }
  void Open() {
    Tap("Btn_DailyReward_Weekly");
    Seconds(0.6f);
    ASSERT_TRUE(IsShown(Weekly()));
  }
  void Close() {
    // Does not tap when the popup is already gone, so it can follow a claim that closed it.
    if (IsShown(Weekly())) Tap("ButtonCloseWeekly");
    Seconds(0.6f);
  }
  void Claim() {
    Tap("ButtonClaimReward");
    Seconds(1.5f);
  }
  // Returns the first highlighted tile, or -1 when there is none. No test expects -1, so a missing
  // highlight fails the comparison.
  static int Current() {
    const auto& days = Weekly()->days;
    for (size_t i = 0; i < days.size(); ++i)
      if (days[i]->look == Look::Current) return static_cast<int>(i);
    return -1;
  }
  static bool ClaimShown() { return Weekly()->ButtonClaimReward->activeSelf(); }
  static std::string Description() { return Weekly()->description->text; }
  // The weekly reward's day events sent so far.
  static std::vector<std::string> DayEvents() {
    std::vector<std::string> out;
    // Each log line is one JSON object. A record without a name yields an empty one and is
    // skipped, and rfind at position 0 keeps only names that start with the prefix. The whole log
    // is read, so events add up over a test.
    for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsA::kLogFile)) {
      const std::string name = nlohmann::json::parse(line).value("name", "");
      if (name.rfind("get_dayilyreward_", 0) == 0) out.push_back(name);
    }
    return out;
  }
  // Tiles run from 0 to 6. A running day number has to be reduced with % 7 first.
  static int Amount(int tile) { return RewardTables::WeeklyCoins()[static_cast<size_t>(tile)]; }
};

// Sunday 22 March 2026, 09:00 on the game's clock.
const eng::DateTime kSunday(2026, 3, 22, 9, 0, 0);

TEST_F(WeeklyTest, TheFirstOpeningOffersTheFirstTileAndTheNextWaitsADay) {
  LaunchToHome();
  const int coins = StoredProgress().coins;
  At(kSunday);
  Open();
  EXPECT_EQ(Current(), 0);
  for (size_t i = 1; i < Weekly()->days.size(); ++i) EXPECT_EQ(Weekly()->days[i]->look, Look::Ahead) << i;
  EXPECT_TRUE(ClaimShown());
  EXPECT_EQ(Description(), "You got " + std::to_string(Amount(0)) + " coins");
  Claim();
  EXPECT_FALSE(IsShown(Weekly()));
  EXPECT_EQ(StoredProgress().coins, coins + Amount(0)) << "saved at the claim";
  // The default of -1 tells a key that was never written from a stored 0, which is the right value
  // for the first tile and the first week.
  EXPECT_EQ(P::GetInt(PopupDailyReward::kLatestDayKey, -1), 0);
  EXPECT_EQ(P::GetInt(PopupDailyReward::kWeekKey, -1), 0);

  // Three hours after the claim the highlight is already on tile 1, but only as an announcement:
  // the button stays hidden and the text says tomorrow.
  At(kSunday.AddHours(3));
  Open();
  EXPECT_FALSE(ClaimShown());
  EXPECT_EQ(Description(), "You can get " + std::to_string(Amount(1)) + " coins tomorrow");
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Weekly()->days[0]->look, Look::Passed);
  EXPECT_TRUE(Weekly()->days[0]->check->gameObject()->activeSelf());
  Weekly()->Ok();  // a press that reached a hidden button pays nothing
  Seconds(0.6f);
  EXPECT_EQ(StoredProgress().coins, coins + Amount(0));
  Close();

  At(kSunday.AddHours(24));
  Open();
  EXPECT_TRUE(ClaimShown());
  EXPECT_EQ(Description(), "You got " + std::to_string(Amount(1)) + " coins");
}

TEST_F(WeeklyTest, DailyClaimsFromSundayPayEveryTileThenTheWeekStartsAgain) {
  LaunchToHome();
  int coins = StoredProgress().coins;
  for (int n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    // The start has to be a Sunday, because crossing from Saturday to Sunday restarts the week.
    // From Sunday 09:30 in 24-hour steps, n = 6 lands on Saturday with the last tile and n = 7 on
    // the next Sunday with tile 0.
    At(kSunday.AddHours(24.0 * n + 0.5));
    Open();
    EXPECT_EQ(Current(), n % 7);
    ASSERT_TRUE(ClaimShown());
    Claim();
    coins += Amount(n % 7);
    EXPECT_EQ(StoredProgress().coins, coins);
  }
  EXPECT_EQ(P::GetInt(PopupDailyReward::kWeekKey, -1), 1) << "the second week's first tile counts the week";
  // The event number is week * 7 + tile, padded to four digits. The eighth claim is week 1, tile
  // 0, hence 0007.
  EXPECT_EQ(DayEvents(), (std::vector<std::string>{"get_dayilyreward_0000", "get_dayilyreward_0001", "get_dayilyreward_0002",
                                                   "get_dayilyreward_0003", "get_dayilyreward_0004", "get_dayilyreward_0005",
                                                   "get_dayilyreward_0006", "get_dayilyreward_0007"}));
}

TEST_F(WeeklyTest, TheThirdWeeksFirstTileCountsTwoWeeks) {
  // Stands for a player who took the last tile of week index 1, 25 hours ago. The next claim moves
  // the week to 2 and sends event 2 * 7 + 0 = 14.
  P::SetInt(PopupDailyReward::kLatestDayKey, 6);
  P::SetInt(PopupDailyReward::kWeekKey, 1);
  P::SetString(PopupDailyReward::kDateRewardKey, rewards::StoredTimeText(kSunday.AddHours(-25)));
  LaunchToHome();
  At(kSunday);
  Open();
  EXPECT_EQ(Current(), 0);
  Claim();
  EXPECT_EQ(P::GetInt(PopupDailyReward::kWeekKey, -1), 2);
  EXPECT_EQ(DayEvents(), std::vector<std::string>{"get_dayilyreward_0014"});
}

TEST_F(WeeklyTest, WhichTileIsNextAfterAGap) {
  struct Case {
    const char* what;
    eng::DateTime last, now;
    int latest, current;
  };
  const eng::DateTime mon(2026, 3, 16, 9, 0, 0), fri(2026, 3, 20, 9, 0, 0), sat(2026, 3, 21, 9, 0, 0);
  // Missed days do not skip tiles: three days after tile 0 the offer is tile 1, not tile 3. A
  // weekend crossed restarts the week even when tiles were left, as with latest 5 on a Saturday
  // followed by tile 0 on Sunday. A stored tile of 6 or beyond restarts it on any day.
  const std::vector<Case> cases = {
      {"missed days keep the week", mon, mon.AddDays(3), 0, 1},
      {"a Saturday after Friday goes on to the sixth tile", fri, sat, 4, 5},
      {"a Sunday after Saturday starts a week", sat, kSunday, 5, 0},
      {"a Monday after Saturday starts a week", sat, kSunday.AddDays(1), 2, 0},
      {"the last tile taken starts a week", fri, sat, 6, 0},
      {"a day outside the week starts one", fri, sat, 11, 0},
  };
  LaunchToHome();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    P::SetInt(PopupDailyReward::kLatestDayKey, c.latest);
    P::SetString(PopupDailyReward::kDateRewardKey, rewards::StoredTimeText(c.last));
    At(c.now);
    Open();
    EXPECT_EQ(Current(), c.current);
    // Every gap in the table is at least 24 hours, so the tile can be claimed in each case.
    EXPECT_TRUE(ClaimShown());
    Close();
  }
}

TEST_F(WeeklyTest, AnUnreadableClaimTimeCountsAsNoClaim) {
  LaunchToHome();
  // Covers plain text, a well-formed time with an impossible month and hour, and the first day of
  // year 1, which has a valid form but still means no claim.
  for (const std::string text : {"garbage", "13/45/2026 99:00:00", "01/01/0001 00:00:00", ""}) {
    SCOPED_TRACE(text);
    // The stored tile survives the bad time: after tile 2 the offer is tile 3, at once and without
    // the 24-hour wait.
    P::SetInt(PopupDailyReward::kLatestDayKey, 2);
    P::SetString(PopupDailyReward::kDateRewardKey, text);
    const int coins = StoredProgress().coins;
    At(kSunday);
    Open();
    EXPECT_EQ(Current(), 3);
    ASSERT_TRUE(ClaimShown());
    Claim();
    EXPECT_EQ(StoredProgress().coins, coins + Amount(3));
    // The claim must replace the bad text with a time that parses, otherwise the next opening
    // would again skip the wait.
    eng::DateTime stored;
    EXPECT_TRUE(rewards::ParseStoredTime(P::GetString(PopupDailyReward::kDateRewardKey, ""), stored));
  }
}

TEST_F(WeeklyTest, TheBackKeyClosesItAndPaysNothing) {
  LaunchToHome();
  const int coins = StoredProgress().coins;
  At(kSunday);
  Open();
  eng::Input::InjectKeyDown(eng::KeyCode::Escape);
  // The frame between key down and key up lets the game see the key held for one update.
  Frame();
  eng::Input::InjectKeyUp(eng::KeyCode::Escape);
  Seconds(0.6f);
  EXPECT_FALSE(IsShown(Weekly()));
  EXPECT_EQ(StoredProgress().coins, coins);
  EXPECT_EQ(Scene(), Data::scene_home) << "the key closed the popup, it did not leave home";
  Open();
  EXPECT_TRUE(ClaimShown()) << "the tile is still on offer";
}

TEST_F(WeeklyTest, TwoPressesPayTheTileOnce) {
  LaunchToHome();
  const int coins = StoredProgress().coins;
  At(kSunday);
  Open();
  // Both calls come without a frame between them, so the second arrives before the popup has had
  // time to close. It must add neither coins nor a second day event.
  Weekly()->Ok();
  Weekly()->Ok();
  Seconds(1.f);
  EXPECT_EQ(StoredProgress().coins, coins + Amount(0));
  EXPECT_EQ(DayEvents().size(), 1u);
}

TEST_F(WeeklyTest, AKillAtAnyStepOfAClaimPaysTheTileOnce) {
  LaunchToHome();
  At(kSunday);
  Open();
  const UserProgress::Record before = StoredProgress();
  Snapshot();
  Tap("ButtonClaimReward");
  StepAndSnapshot(1.5f);
  ForEachSnapshot([&](size_t i, const UserProgress::Record& r) {
    const int latest = P::GetInt(PopupDailyReward::kLatestDayKey, -1);
    const bool stamped = P::HasKey(PopupDailyReward::kDateRewardKey);
    const bool week = P::HasKey(PopupDailyReward::kWeekKey);
    // Coins, tile, claim time and week may only change together. Coins stored without the tile and
    // time would let the same tile be claimed again after a restart, and the reverse would lose
    // it. A fresh store has none of the three keys, which is why their absence means untouched.
    const bool untouched = r.coins == before.coins && latest == -1 && !stamped && !week;
    const bool paid = r.coins == before.coins + Amount(0) && latest == 0 && stamped && week;
    EXPECT_TRUE(untouched || paid) << i << ": coins " << r.coins << " tile " << latest << " stamped " << stamped;
  });
}

}  // namespace
