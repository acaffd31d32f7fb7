// The daily spin wheel on the home screen: free once a day, then for coins or a video, the
// prize the wheel stops on is the prize paid, and a kill at any step pays cost and prize once.
#include "rewards/daily_spin.h"

#include <cmath>

#include "engine/audio.h"
#include "engine/random.h"
#include "rewards_flow_fixture.h"

namespace {

using P = eng::PlayerPrefs;
using Kind = RewardTables::GameBoostType;

TEST(SpinMotion, TheWinnerIsTheHighestSegmentAndTiesGoRight) {
  struct Case {
    float angle;
    int count, winner;
  };
  // Segment i sits i * 360 / count degrees anticlockwise from the top; turning the wheel by
  // `angle` brings segment (-angle / step) to the top.
  for (const Case c : std::vector<Case>{{0, 8, 0}, {-45, 8, 1}, {-90, 8, 2}, {45, 8, 7}, {-22.4f, 8, 0}, {-22.6f, 8, 1},
                                        {-90, 2, 0}, {90, 2, 1}, {-60, 3, 0}}) {
    EXPECT_EQ(spin::WinnerAt(c.angle, c.count), c.winner) << c.angle << " of " << c.count;
  }
}

class SpinTest : public RewardsFlow {
 protected:
  static PopupBonusSpin* Wheel() { return PopupById<PopupBonusSpin>(PopupBonusSpin::kPopupId); }
  static PopupRewardPopup* Prize() { return PopupById<PopupRewardPopup>(PopupRewardPopup::kPopupId); }
  // The home's entry button (found while it shows; kept while it hides).
  eng::GameObject* Entry() {
    // Null until the button has been seen once. After a relaunch the next successful Find replaces
    // the old home's button with the new one.
    if (eng::GameObject* go = eng::GameObject::Find("Btn_BonusSpin")) entry_ = eng::Ref<eng::GameObject>(go);
    return entry_.get();
  }
  eng::Ref<eng::GameObject> entry_;
  void OpenWheel() {
    ASSERT_TRUE(Entry() && Entry()->activeInHierarchy());
    Tap(Entry());
    Seconds(1.2f);
    ASSERT_TRUE(IsShown(Wheel()));
  }
  // Spins with the spin button and waits for the prize popup; the prize the wheel shows.
  RewardTables::Segment SpinAndStop() {
    Tap(Wheel()->Button_BuyPlay->gameObject());
    return Stop();
  }
  RewardTables::Segment Stop() {
    // Not a fatal assertion, because those cannot be used in a function that returns a value.
    EXPECT_TRUE(Until([] { return IsShown(Prize()); }, 12.f));
    Seconds(0.6f);
    // The result is read from the resting wheel and not from the prize popup, so comparing it with
    // what was paid checks the two against each other.
    const PopupRewardWheel* top = Wheel()->boosts[static_cast<size_t>(Wheel()->CheckSpin())].get();
    return {top->type, top->count};
  }
  void Claim() {
    Tap("Button_ClaimSpinReward");
    Seconds(1.5f);
  }
  // Expects a single prize between the two records. The first booster that differs wins, and
  // otherwise the coin difference is returned under Kind::None, with count 0 when nothing changed.
  // A price paid in between must be taken off the first record beforehand, or it would show up as
  // part of a coin prize.
  static RewardTables::Segment Gain(const UserProgress::Record& a, const UserProgress::Record& b) {
    if (b.booster_1 != a.booster_1) return {Kind::Booster_1, b.booster_1 - a.booster_1};
    if (b.booster_2 != a.booster_2) return {Kind::Booster_2, b.booster_2 - a.booster_2};
    if (b.booster_3 != a.booster_3) return {Kind::Booster_3, b.booster_3 - a.booster_3};
    return {Kind::None, b.coins - a.coins};
  }
};

TEST_F(SpinTest, OneFreeSpinADayThenTheListedPricesThenTheButtonWaitsADay) {
  // A fixed seed makes the wheel stop on the same prizes in every run.
  eng::Random::Seed(5);
  LaunchToHome();
  Progress().SetCoins(1000);
  ASSERT_NE(Entry(), nullptr);
  int coins = 1000;
  // Indexed by the spins already taken today. The starting 1000 coins cover the 300 these three
  // cost.
  const std::vector<int> prices = {0, 100, 200};
  for (size_t n = 0; n < prices.size(); ++n) {
    SCOPED_TRACE(n);
    OpenWheel();
    EXPECT_EQ(Wheel()->priceButton->text, n == 0 ? "Free" : std::to_string(prices[n]));
    EXPECT_EQ(Wheel()->coins->activeSelf(), n > 0);
    const UserProgress::Record before = StoredProgress();
    const RewardTables::Segment shown = SpinAndStop();
    coins -= prices[n];
    EXPECT_EQ(StoredProgress().coins, before.coins - prices[n]) << "the price is paid at the spin";
    Claim();
    const UserProgress::Record after = StoredProgress();
    // Starting from the stock less the price leaves only the prize as the difference. After a spin
    // for 100 from 1000 coins, a 50-coin prize is measured from 900 to 950.
    UserProgress::Record paidOnly = before;
    paidOnly.coins -= prices[n];
    const RewardTables::Segment got = Gain(paidOnly, after);
    EXPECT_EQ(static_cast<int>(got.type), static_cast<int>(shown.type)) << "paid what the wheel stopped on";
    EXPECT_EQ(got.count, shown.count);
    // The saved prize must be gone once paid, or the next home would offer it again.
    EXPECT_FALSE(P::HasKey(PopupBonusSpin::kPrizeKey));
    coins = after.coins;
  }
  EXPECT_EQ(P::GetInt(PopupBonusSpin::kSpinnedKey, 0), 3);
  EXPECT_FALSE(Entry()->activeSelf()) << "no spin left today";
  // A day and one minute in milliseconds, just past the daily limit. The spin count then goes back
  // to 0 and the first spin is free again.
  eng::Clock::Advance(24LL * 3600 * 1000 + 60000);
  Quit();
  P::SetString("DailyRewardSavedTime", std::to_string(eng::DateTime::Now().ToBinary()));  // not today's topic
  LaunchToHome();
  Seconds(0.5f);
  EXPECT_TRUE(Entry()->activeSelf());
  EXPECT_EQ(P::GetInt(PopupBonusSpin::kSpinnedKey, -1), 0);
  OpenWheel();
  EXPECT_EQ(Wheel()->priceButton->text, "Free");
}

// The free spin has no video button beside it; the spin button then sits in the middle.
TEST_F(SpinTest, TheSpinButtonIsCentredWhenItIsAlone) {
  LaunchToHome();
  OpenWheel();
  ASSERT_FALSE(Wheel()->Button_BuyPlay_Ads->gameObject()->activeSelf());
  eng::Vector2 b[4], panel[4];
  Wheel()->Button_BuyPlay->gameObject()->rectTransform()->GetWorldCorners(b);
  Wheel()->animContainer->GetWorldCorners(panel);
  // Corners 0 and 2 are opposite, so the mean of their x values is the centre, compared here
  // within one unit.
  EXPECT_NEAR((b[0].x + b[2].x) / 2, (panel[0].x + panel[2].x) / 2, 1.f);
}

TEST_F(SpinTest, TooFewCoinsOpensTheCoinsShopAndKeepsThem) {
  LaunchToHome();
  // One spin already taken makes the next cost 100, more than the 50 coins set below. The time has
  // to be stored with it, because a count without a readable time is treated as no spin yet.
  P::SetInt(PopupBonusSpin::kSpinnedKey, 1);
  P::SetString(PopupBonusSpin::kSpinKey, eng::DateTime::UtcNow().ToString("MM/dd/yyyy HH:mm:ss"));
  Progress().SetCoins(50);
  OpenWheel();
  Tap(Wheel()->Button_BuyPlay->gameObject());
  Seconds(0.6f);
  EXPECT_EQ(Progress().Coins(), 50);
  EXPECT_FALSE(IsShown(Wheel()));
  EXPECT_TRUE(IsShown(StorePopup()));
  // A refused spin is not used up, so the count stays at 1.
  EXPECT_EQ(P::GetInt(PopupBonusSpin::kSpinnedKey, 0), 1);
}

TEST_F(SpinTest, AVideoSpinsForFreeAndASkippedOneStartsNothing) {
  LaunchToHome();
  P::SetInt(PopupBonusSpin::kSpinnedKey, 1);
  P::SetString(PopupBonusSpin::kSpinKey, eng::DateTime::UtcNow().ToString("MM/dd/yyyy HH:mm:ss"));
  Progress().SetCoins(500);
  OpenWheel();
  ASSERT_TRUE(Wheel()->Button_BuyPlay_Ads->gameObject()->activeSelf());
  // Reports the video as not completed. The wheel must stay still, and the real press afterwards
  // must still work.
  Wheel()->CompleteMethod(false);
  Seconds(0.3f);
  EXPECT_FALSE(Wheel()->spin);
  Tap(Wheel()->Button_BuyPlay_Ads->gameObject());
  Stop();
  // Read before the prize is claimed, so a coin prize cannot hide a price that was charged. The
  // video spin still counts towards the daily limit, from 1 to 2.
  EXPECT_EQ(Progress().Coins(), 500) << "the video paid for the spin";
  EXPECT_EQ(P::GetInt(PopupBonusSpin::kSpinnedKey, 0), 2);
}

TEST_F(SpinTest, UnreadableSpinTimesCountAsNoSpinYet) {
  for (const std::string text : {"garbage", "13/45/2026 99:00:00", "01/01/0001 00:00:00"}) {
    SCOPED_TRACE(text);
    // Three spins would normally hide the button, so finding it shows that the count is ignored
    // when its time cannot be read.
    P::SetInt(PopupBonusSpin::kSpinnedKey, 3);
    P::SetString(PopupBonusSpin::kSpinKey, text);
    LaunchToHome();
    ASSERT_NE(eng::GameObject::Find("Btn_BonusSpin"), nullptr);
    Quit();
  }
}

TEST_F(SpinTest, ThePointerTicksOnceForEveryPegThatPassesIt) {
  eng::Random::Seed(3);
  LaunchToHome();
  OpenWheel();
  const int pegs = static_cast<int>(Wheel()->boosts.size());
  const float seg = 360.f / static_cast<float>(pegs);
  // Cleared just before the spin so that only the ticks of this spin are counted.
  eng::Audio::ClearRecord();
  Wheel()->BuyStartSpin();
  // The pegs sit between the prizes; count the boundaries the wheel's turn crosses, frame by frame.
  float turned = 0, last = Wheel()->wheel->localRotation();
  int crossed = 0;
  for (float t = 0; t < 12.f && !IsShown(Prize()); t += kDt) {
    Frame();
    // Brings the frame's turn into -180 to 180 across the wrap of the angle: from 350 to 10 the
    // raw difference is -340, which becomes 20. This holds as long as the wheel turns less than
    // half a circle per frame.
    float d = std::fmod(Wheel()->wheel->localRotation() - last, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    last = Wheel()->wheel->localRotation();
    // The half segment shifts the boundaries to the pegs, taking the wheel to start with a prize
    // centred under the pointer. With 45-degree segments a turn from -22 to -23 moves the floor
    // from 0 to -1, which is one peg.
    const float before = std::floor((turned + seg * 0.5f) / seg);
    turned += d;
    crossed += static_cast<int>(std::fabs(std::floor((turned + seg * 0.5f) / seg) - before));
  }
  ASSERT_TRUE(IsShown(Prize()));
  auto ticks = [] {
    int n = 0;
    for (const eng::AudioEvent& e : eng::Audio::Record())
      if (e.clip == "spin_tick" && e.action == "Play" && e.source == "Tongue") ++n;
    return n;
  };
  // Without this a wheel that never moved would pass with no pegs and no ticks.
  EXPECT_GT(crossed, 3 * 8) << "the wheel turned a few times";
  EXPECT_EQ(ticks(), crossed);
  Seconds(1.f);
  EXPECT_EQ(ticks(), crossed) << "a wheel at rest is silent";
}

TEST_F(SpinTest, AKillAtAnyStepPaysThePriceAndThePrizeOnce) {
  eng::Random::Seed(9);
  LaunchToHome();
  P::SetInt(PopupBonusSpin::kSpinnedKey, 1);
  P::SetString(PopupBonusSpin::kSpinKey, eng::DateTime::UtcNow().ToString("MM/dd/yyyy HH:mm:ss"));
  Progress().SetCoins(300);
  OpenWheel();
  const UserProgress::Record before = StoredProgress();
  Snapshot();
  Wheel()->BuyStartSpin();
  StepAndSnapshot(9.f);
  ASSERT_TRUE(IsShown(Prize()));
  // Taken before the claim as the reference for the copies checked below.
  const RewardTables::Segment shown{Prize()->rewardSpinWheel, Prize()->countReward};
  Prize()->ClaimSpinReward();
  StepAndSnapshot(1.5f);
  ForEachSnapshot([&](size_t i, const UserProgress::Record& r) {
    const int spins = P::GetInt(PopupBonusSpin::kSpinnedKey, 0);
    const bool pending = P::HasKey(PopupBonusSpin::kPrizeKey);
    UserProgress::Record paid = before;
    paid.coins -= 100;
    const RewardTables::Segment got = Gain(paid, r);
    // A copy may hold one of three states. Untouched has 1 spin and 300 coins, spun has 2 spins,
    // 200 coins and a saved prize, and claimed has the prize in stock and the saved one gone.
    // Price, spin count and saved prize must change together, so that a kill while the wheel turns
    // cannot take the coins and lose the prize.
    const bool untouched = spins == 1 && !pending && r.coins == before.coins;
    const bool spun = spins == 2 && pending && got.count == 0 && r.coins == before.coins - 100;
    const bool claimed = spins == 2 && !pending && got.type == shown.type && got.count == shown.count;
    EXPECT_TRUE(untouched || spun || claimed) << i << ": spins " << spins << " pending " << pending << " coins " << r.coins;
  });
  // A kill before the claim: the next home shows the saved prize again.
  ASSERT_TRUE(P::Open(StorePath()));
  // Encode packs kind and count into the one stored integer. The prize is written by hand, so the
  // restart is tested apart from whatever the wheel gave, and the claim must add exactly 2.
  P::SetInt(PopupBonusSpin::kPrizeKey, spin::Encode({Kind::Booster_3, 2}));
  LaunchToHome();
  Seconds(1.f);
  ASSERT_TRUE(IsShown(Prize()));
  const int b3 = Progress().Booster_3();
  Claim();
  EXPECT_EQ(Progress().Booster_3(), b3 + 2);
}

}  // namespace
