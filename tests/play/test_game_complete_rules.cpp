// Continue prices, level rewards, the Classic block bar and the month trophies.
#include "engine/prefs.h"
#include "play/game_complete_rules.h"
#include "play_popup_fixture.h"

namespace {

using P = eng::PlayerPrefs;
using MonthTrophies::Trophy;

// The price starts at 50, rises by 50 with each continue used and stops at 200, and a negative
// count is treated as zero. The video has its own bound: after 3 continues the price is 200 with a
// video, after 4 it is still 200 but the video is gone. Changing the cap must not move that second
// bound by accident.
TEST(ContinueRulesTest, PriceAndVideoByContinuesUsed) {
  struct Case { int n, price; bool video; };
  const Case cases[] = {{-5, 50, true}, {0, 50, true}, {1, 100, true}, {2, 150, true},
                        {3, 200, true}, {4, 200, false}, {10, 200, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(ContinueRules::Price(c.n), c.price) << "n = " << c.n;
    EXPECT_EQ(ContinueRules::VideoOffered(c.n), c.video) << "n = " << c.n;
  }
}

// The first argument is the play type. The Classic results fit 20 + 2 * (level - 2), capped at 50:
// level 16 gives 20 + 28 = 48 and level 17 reaches the cap. Type 1 pays 20 and type 2 pays 50 at
// level 9, where the Classic sum would be 34, and type 3 hands back the third argument.
TEST(LevelCompleteRulesTest, CoinRewardByPlayType) {
  EXPECT_EQ(LevelCompleteRules::AmountCoins(0, 2, 0), 20);
  EXPECT_EQ(LevelCompleteRules::AmountCoins(0, 16, 0), 48);
  EXPECT_EQ(LevelCompleteRules::AmountCoins(0, 17, 0), 50);
  EXPECT_EQ(LevelCompleteRules::AmountCoins(0, 300, 0), 50);
  EXPECT_EQ(LevelCompleteRules::AmountCoins(1, 9, 0), 20);
  EXPECT_EQ(LevelCompleteRules::AmountCoins(2, 9, 0), 50);
  EXPECT_EQ(LevelCompleteRules::AmountCoins(3, 9, 7), 7);
  EXPECT_EQ(LevelCompleteRules::EventPlacement(2), "RV_game_journey_stageclear");
  EXPECT_EQ(LevelCompleteRules::VideoPlacement(2), "RV_game_journey_levelcomplete");
  EXPECT_EQ(LevelCompleteRules::ItemId(0, 7, 0, 0), "ClassicLevel0007");
}

// Step n fills 0.05 + 0.2 * n, held at 1, and its mark index is n - 1. Best level 4 is step 3, so
// 0.65 and mark 2, while step 5 would give 1.05 and is cut to a full bar. A new block starts at 2,
// 7 and so on, which makes level 1 the end of a block and not its start.
TEST(ClassicBlockBarTest, StepsFillAndMarkRepeatEveryFiveStages) {
  struct Case { int best, steps; float fill; int mark; };
  const Case cases[] = {{2, 1, 0.25f, 0}, {3, 2, 0.45f, 1}, {4, 3, 0.65f, 2}, {5, 4, 0.85f, 3},
                        {6, 5, 1.f, 4},   {7, 1, 0.25f, 0}, {11, 5, 1.f, 4}, {1, 5, 1.f, 4}};
  for (const Case& c : cases) {
    const int steps = ClassicBlockBar::Steps(c.best);
    EXPECT_EQ(steps, c.steps) << "best " << c.best;
    EXPECT_FLOAT_EQ(ClassicBlockBar::Fill(steps), c.fill) << "best " << c.best;
    EXPECT_EQ(ClassicBlockBar::MarkIndex(steps), c.mark) << "best " << c.best;
  }
}

class MonthTrophiesTest : public PopupPlayTest {
 protected:
  // The value 2 marks a day as won. A key that merely exists with 0 is a day opened but not won,
  // so tests must not write 1 or 0 here.
  static void Win(int y, int m, int d) { P::SetInt(MonthTrophies::DayKey(y, m, d), 2); }
};

TEST_F(MonthTrophiesTest, KeysHaveTheirPaddedForms) {
  EXPECT_EQ(MonthTrophies::DayKey(2026, 3, 5), "DailyChallenge_20260305");
  EXPECT_EQ(MonthTrophies::TrophyKey(Trophy::Silver, 2026, 3), "numberOfTrophies_Silver_Month_202603");
}

TEST_F(MonthTrophiesTest, CountsOnlyThePlayedMonthAndItsPlayableDays) {
  Win(2026, 2, 27);  // another month
  Win(2026, 3, 1);
  Win(2026, 3, 4);
  // The played day, the 10th, bounds the playable days of the running month: 10 - 2 = 8. February
  // is over, so its played day, the 3rd, sets no bound and 28 - 1 = 27 days stay open.
  const MonthTrophies::MonthCount m = MonthTrophies::Count(eng::DateTime(2026, 3, 10), eng::DateTime::Today());
  EXPECT_EQ(m.days, 31);
  EXPECT_EQ(m.won, 2);
  EXPECT_EQ(m.enabled, 8);  // days 1..10 minus the two won
  // A past month counts all its days as playable.
  const MonthTrophies::MonthCount feb = MonthTrophies::Count(eng::DateTime(2026, 2, 3), eng::DateTime::Today());
  EXPECT_EQ(feb.days, 28);
  EXPECT_EQ(feb.won, 1);
  EXPECT_EQ(feb.enabled, 27);
}

// A trophy is held from 3 wins, from 10 wins and at the full month, but the threshold is reported
// only on the exact count. Four wins still mean bronze yet start no new flight.
TEST_F(MonthTrophiesTest, TrophyAndThresholdsOfAThirtyDayMonth) {
  struct Case { int won; Trophy kind; bool flight; };
  const Case cases[] = {{2, Trophy::None, false},   {3, Trophy::Bronze, true},  {4, Trophy::Bronze, false},
                        {9, Trophy::Bronze, false}, {10, Trophy::Silver, true}, {29, Trophy::Silver, false},
                        {30, Trophy::Gold, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(MonthTrophies::TrophyFor(c.won, 30), c.kind) << c.won;
    EXPECT_EQ(MonthTrophies::ReachesThreshold(c.won, 30), c.flight) << c.won;
  }
  MonthTrophies::WriteTrophyKeys(Trophy::Silver, 2026, 4);
  // The default of -1 tells a key written as 0 from one that was never written, so all three keys
  // must be stored together.
  EXPECT_EQ(P::GetInt("numberOfTrophies_Silver_Month_202604", -1), 1);
  EXPECT_EQ(P::GetInt("numberOfTrophies_Bronze_Month_202604", -1), 0);
  EXPECT_EQ(P::GetInt("numberOfTrophies_Gold_Month_202604", -1), 0);
}

TEST_F(MonthTrophiesTest, NextDateIsTheLastUnwonPlayableDayAndCreatesTodaysKey) {
  for (int d = 1; d <= 16; ++d)
    if (d != 5) Win(2026, 3, d);
  // Today (16th) is won too, so the 5th is left.
  eng::DateTime next;
  ASSERT_TRUE(MonthTrophies::PickNextDate(eng::DateTime(2026, 3, 16), eng::DateTime::Today(), next));
  EXPECT_EQ(next.ToString("yyyyMMdd"), "20260305");
  EXPECT_FALSE(P::HasKey(MonthTrophies::DayKey(2026, 3, 5))) << "only today's key is created";
  // A past day won while today's key is absent: today becomes the next date and gets its key.
  P::DeleteKey(MonthTrophies::DayKey(2026, 3, 16));
  // The 5th is still open as well, so this also shows that the later of two open days wins.
  ASSERT_TRUE(MonthTrophies::PickNextDate(eng::DateTime(2026, 3, 5), eng::DateTime::Today(), next));
  EXPECT_EQ(next.ToString("yyyyMMdd"), "20260316");
  EXPECT_TRUE(P::HasKey(MonthTrophies::DayKey(2026, 3, 16)));
  EXPECT_EQ(P::GetInt(MonthTrophies::DayKey(2026, 3, 16), -1), 0);
  // Every playable day won: nothing to pick.
  Win(2026, 3, 5);
  Win(2026, 3, 16);
  EXPECT_FALSE(MonthTrophies::PickNextDate(eng::DateTime(2026, 3, 16), eng::DateTime::Today(), next));
}

TEST_F(MonthTrophiesTest, MonthBarFillAndMarker) {
  // The marks are the marker positions at 0, 3 and 10 wins and at the full month, where the fill
  // is 0, 0.2, 0.5 and 1. Between marks both values run in a straight line: 20 of 30 is halfway
  // from 10 to 30, giving 0.75 and 400 + 300 = 700.
  const float marks[4] = {0, 100, 400, 1000};
  struct Case { int won; float fill, x; };
  const Case cases[] = {{0, 0.f, 0}, {3, 0.2f, 100}, {2, 0.2f * 2 / 3, 200.f / 3}, {10, 0.5f, 400},
                        {30, 1.f, 1000}, {20, 0.75f, 700}};
  for (const Case& c : cases) {
    const MonthTrophies::BarState s = MonthTrophies::MonthBar(c.won, 30, marks);
    EXPECT_TRUE(s.changed);
    EXPECT_NEAR(s.fill, c.fill, 1e-5) << c.won;
    EXPECT_NEAR(s.markerX, c.x, 1e-3) << c.won;
  }
  // More wins than the month has days is out of range, and the result reports no change instead of
  // a fill above 1.
  EXPECT_FALSE(MonthTrophies::MonthBar(31, 30, marks).changed);
}

}  // namespace
