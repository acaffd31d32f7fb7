/*
 * Checks the ad playback clock alone, then the static RewardedAds service, both headless and with
 * a fake view. A test overrides settings or installs a view factory, initializes, shows a
 * placement and steps time until the completion callback fires. That callback comes on a later
 * frame and exactly once per show, refused shows included. Events and History() tell the outcomes
 * apart where the callback gives only true or false.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "platform/rewarded_ads.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

// The optional keeps "no answer yet" apart from "not watched", and the count exposes a completion
// that fires twice.
struct Outcome {
  int completions = 0;
  std::optional<bool> watched;
};

// The callback holds a reference, so the Outcome has to outlive the show it tracks.
RewardedAds::Completion Track(Outcome& o) {
  return [&o](bool w) {
    ++o.completions;
    o.watched = w;
  };
}

class RewardedAdsTest : public PlatformTest {
 protected:
  // Initialization finishes on the next frame, hence the step. A failed ASSERT here returns from
  // this helper only; the calling test carries on.
  void InitAds() {
    RewardedAds::Initialize();
    Frames(1);
    ASSERT_TRUE(RewardedAds::IsInitialized());
  }
};

// A view that remembers what it was told and lets the test press its buttons.
struct FakeAdView : IAdView {
  // Lives in the test rather than in the view, so the counts and the button callbacks can still be
  // used once the view has been closed.
  struct Log {
    int opened = 0, refreshed = 0, closed = 0;
    std::vector<int> countdowns;
    AdViewState last;
    Callbacks cb;
  };
  Log* log;
  explicit FakeAdView(Log* l) : log(l) {}
  void Open(const AdViewState& s, Callbacks c) override {
    ++log->opened;
    log->last = s;
    log->cb = std::move(c);
  }
  void Refresh(const AdViewState& s) override {
    ++log->refreshed;
    log->last = s;
    // Refreshes that repeat the same number are folded into one entry, which leaves the sequence
    // the player would see, such as 5, 4, 3.
    if (log->countdowns.empty() || log->countdowns.back() != s.countdown) log->countdowns.push_back(s.countdown);
  }
  void Close() override { ++log->closed; }
};

}  // namespace

TEST(AdPlaybackTest, CountsDownAndOnlyAClosedEndedVideoIsWatched) {
  AdPlayback p(3.f);
  EXPECT_EQ(p.countdown(), 3);
  p.Tick(0.5f);
  // The countdown rounds up: 2.5 seconds left still shows 3, and after the next tick 0.5 left
  // shows 1.
  EXPECT_EQ(p.countdown(), 3);
  EXPECT_FLOAT_EQ(p.progress(), 0.5f / 3.f);
  p.Tick(2.f);
  EXPECT_EQ(p.countdown(), 1);
  // The ticks now add up to 3.5 of 3 seconds, and progress stops at 1 instead of passing it.
  p.Tick(1.f);
  EXPECT_EQ(p.state(), AdPlayback::State::Ended);
  EXPECT_FLOAT_EQ(p.progress(), 1.f);
  // Ending does not close the ad; watched() needs the end first and then the close.
  EXPECT_FALSE(p.closed());
  p.PressClose();
  EXPECT_TRUE(p.closed());
  EXPECT_TRUE(p.watched());

  AdPlayback early(3.f);
  early.Tick(2.9f);
  early.PressClose();
  EXPECT_FALSE(early.watched());
  early.Tick(5.f);  // nothing moves once closed
  EXPECT_FALSE(early.watched());
}

TEST(AdPlaybackTest, ANonsenseDurationEndsAtOnce) {
  // NaN compares false with every number, so a plain "d <= 0" test would let it through and the ad
  // would never end.
  for (float d : {0.f, -2.f, std::numeric_limits<float>::quiet_NaN()}) {
    AdPlayback p(d);
    EXPECT_EQ(p.state(), AdPlayback::State::Ended) << d;
    EXPECT_EQ(p.countdown(), 0);
  }
}

TEST_F(RewardedAdsTest, InitialisedEventArrivesOnTheNextFrameOnce) {
  int raised = 0;
  RewardedAds::OnInitialized().Add([&] { ++raised; });
  EXPECT_FALSE(RewardedAds::IsRewardedVideoAvailable());
  RewardedAds::Initialize();
  // The repeat comes before the first call has been delivered and must not queue a second event;
  // the extra frames below would reveal one.
  RewardedAds::Initialize();
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(RewardedAds::IsInitialized());
  Frames(3);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(RewardedAds::IsRewardedVideoAvailable());
}

TEST_F(RewardedAdsTest, ShowBeforeInitialiseCompletesUnwatchedNextFrame) {
  Outcome o;
  // False means that nothing was shown, yet the callback still comes, so a caller can wait for it
  // in either case.
  EXPECT_FALSE(RewardedAds::ShowRewardedVideo("RV_shop_coins_free", Track(o)));
  EXPECT_EQ(o.completions, 0);  // never inside the call
  Frames(1);
  EXPECT_EQ(o.completions, 1);
  EXPECT_EQ(o.watched, false);
  ASSERT_EQ(RewardedAds::History().size(), 1u);
  EXPECT_EQ(RewardedAds::History()[0].outcome, AdOutcome::Unavailable);
}

// Three setting strings go in, the rest is expected: failures counts OnFailedToDisplay and
// impressions counts OnRevenuePaid.
struct HeadlessCase {
  const char* available;
  const char* fail;
  const char* watch;
  AdOutcome outcome;
  bool watched;
  int failures;
  int impressions;
};

class HeadlessAds : public RewardedAdsTest, public ::testing::WithParamInterface<HeadlessCase> {};

TEST_P(HeadlessAds, EveryBranchEndsInOneCompletion) {
  const auto& c = GetParam();
  eng::Settings::Override("ads.available", c.available);
  eng::Settings::Override("ads.fail", c.fail);
  eng::Settings::Override("ads.headless_watch", c.watch);
  eng::Settings::Override("ads.revenue", "0.02");
  InitAds();
  int failures = 0, impressions = 0;
  std::string failedPlacement;
  RewardedAds::OnFailedToDisplay().Add([&](const AdInfo& i, const std::string&) {
    ++failures;
    failedPlacement = i.placement;
  });
  RewardedAds::OnRevenuePaid().Add([&](const AdInfo& i) {
    ++impressions;
    // The expected value is a float widened to double, about 0.0199999996. A revenue held as the
    // double 0.02 would fail here.
    EXPECT_DOUBLE_EQ(i.revenue, 0.02f);
    EXPECT_EQ(i.placement, "RV_game_classic_continue");
  });
  Outcome o;
  RewardedAds::ShowRewardedVideo("RV_game_classic_continue", Track(o));
  Seconds(8.f);
  EXPECT_EQ(o.completions, 1);
  EXPECT_EQ(o.watched, c.watched);
  EXPECT_EQ(failures, c.failures);
  if (c.failures) {
    EXPECT_EQ(failedPlacement, "RV_game_classic_continue");
  }
  EXPECT_EQ(impressions, c.impressions);
  ASSERT_EQ(RewardedAds::History().size(), 1u);
  EXPECT_EQ(RewardedAds::History()[0].outcome, c.outcome);
  EXPECT_FALSE(RewardedAds::IsShowing());
}

// An ad closed early still pays its impression, while an unavailable one raises neither event. In
// the last row the failure wins although watching is set to true.
INSTANTIATE_TEST_SUITE_P(Branches, HeadlessAds,
                         ::testing::Values(HeadlessCase{"true", "false", "true", AdOutcome::Watched, true, 0, 1},
                                           HeadlessCase{"true", "false", "false", AdOutcome::ClosedEarly, false, 0, 1},
                                           HeadlessCase{"false", "false", "true", AdOutcome::Unavailable, false, 0, 0},
                                           HeadlessCase{"true", "true", "true", AdOutcome::Failed, false, 1, 0}));

TEST_F(RewardedAdsTest, UnavailableSettingHidesTheVideo) {
  eng::Settings::Override("ads.available", "false");
  InitAds();
  EXPECT_FALSE(RewardedAds::IsRewardedVideoAvailable());
}

TEST_F(RewardedAdsTest, WatchedVideoEndsAfterItsDurationEvenWithTheGameFrozen) {
  eng::Settings::Override("ads.duration", "3");
  InitAds();
  // With the time scale at zero, scaled time stands still, so the ad has to count real frame time
  // or it would never finish.
  eng::Time::SetTimeScale(0.f);
  Outcome o;
  ASSERT_TRUE(RewardedAds::ShowRewardedVideo("RV_daily_spin_free", Track(o)));
  EXPECT_TRUE(RewardedAds::IsShowing());
  EXPECT_FALSE(RewardedAds::IsRewardedVideoAvailable());
  Seconds(2.8f);
  EXPECT_EQ(o.completions, 0);
  Seconds(0.5f);
  EXPECT_EQ(o.completions, 1);
  EXPECT_EQ(o.watched, true);
  eng::Time::SetTimeScale(1.f);
}

TEST_F(RewardedAdsTest, ASecondShowWhileOneIsOnScreenIsRefusedAlone) {
  InitAds();
  Outcome first, second;
  ASSERT_TRUE(RewardedAds::ShowRewardedVideo("RV_a", Track(first)));
  EXPECT_FALSE(RewardedAds::ShowRewardedVideo("RV_b", Track(second)));
  Frames(1);
  EXPECT_EQ(second.completions, 1);
  EXPECT_EQ(second.watched, false);
  EXPECT_EQ(first.completions, 0);
  Seconds(6.f);
  EXPECT_EQ(first.completions, 1);
  EXPECT_EQ(first.watched, true);
  ASSERT_EQ(RewardedAds::History().size(), 2u);
  // The refused show completed first but sits second, so the history follows the order of the
  // requests, not of the completions.
  EXPECT_EQ(RewardedAds::History()[1].outcome, AdOutcome::Busy);
}

TEST_F(RewardedAdsTest, PlaceholderViewCountsDownAndCloseEarlyIsNotWatched) {
  FakeAdView::Log log;
  RewardedAds::SetViewFactory([&] { return std::make_unique<FakeAdView>(&log); });
  eng::Settings::Override("ads.duration", "5");
  InitAds();
  Outcome o;
  RewardedAds::ShowRewardedVideo("RV_result_classic_claim", Track(o));
  EXPECT_EQ(log.opened, 1);
  EXPECT_EQ(log.last.placement, "RV_result_classic_claim");
  EXPECT_EQ(log.last.countdown, 5);
  Seconds(2.5f);
  // Half of 5 seconds leaves 2.5, which rounds up to 3, so 2 must not have appeared yet. The
  // progress tolerance of 0.02 allows for 0.1 seconds of frame stepping.
  EXPECT_EQ(log.countdowns, (std::vector<int>{5, 4, 3}));
  EXPECT_NEAR(log.last.progress, 0.5f, 0.02f);
  log.cb.close();
  EXPECT_EQ(o.completions, 0);
  Frames(1);
  EXPECT_EQ(o.completions, 1);
  EXPECT_EQ(o.watched, false);
  EXPECT_EQ(log.closed, 1);
  log.cb.close();  // a stale button does nothing
  Frames(2);
  EXPECT_EQ(o.completions, 1);
  EXPECT_EQ(RewardedAds::History()[0].outcome, AdOutcome::ClosedEarly);
}

TEST_F(RewardedAdsTest, PlaceholderWaitsForCloseAfterTheEndAndCountsClicks) {
  FakeAdView::Log log;
  RewardedAds::SetViewFactory([&] { return std::make_unique<FakeAdView>(&log); });
  InitAds();
  std::vector<std::string> clicks;
  RewardedAds::OnClicked().Add([&](const AdInfo& i) { clicks.push_back(i.placement); });
  Outcome o;
  RewardedAds::ShowRewardedVideo("RV_shop_coins_free", Track(o));
  Frames(2);
  log.cb.click();
  // Long enough to pass the default duration. With a view installed the end alone completes
  // nothing; the result waits for the close button.
  Seconds(10.f);
  EXPECT_TRUE(log.last.ended);
  EXPECT_EQ(log.last.countdown, 0);
  EXPECT_EQ(o.completions, 0);  // the player has not closed it yet
  log.cb.close();
  Frames(1);
  EXPECT_EQ(o.watched, true);
  EXPECT_EQ(clicks, std::vector<std::string>{"RV_shop_coins_free"});
  EXPECT_TRUE(RewardedAds::History()[0].clicked);
  EXPECT_EQ(RewardedAds::History()[0].outcome, AdOutcome::Watched);
}

// The name is read from the settings when asked for, so an override shows at once and no
// initialization is needed.
TEST_F(RewardedAdsTest, NetworkNameComesFromTheSettings) {
  EXPECT_EQ(RewardedAds::NetworkName(), "local");
  eng::Settings::Override("ads.network", "house");
  EXPECT_EQ(RewardedAds::NetworkName(), "house");
}
