/*
 * Installs the drawn views for the placeholder video, the leaderboards and the rating dialog, and
 * operates them as a player would. Objects are found by their path in the scene, buttons are
 * pressed directly, and the result is read from the service behind the view. Closing spreads over
 * frames, so tests step a few before checking that the view is gone. The last test renders
 * offscreen and sends a real tap.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/button.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/ui_builder.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"
#include "platform/game_services.h"
#include "platform/overlay_views.h"
#include "platform/rating_prompt.h"
#include "platform/rewarded_ads.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

class OverlayViewsTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    InstallOverlayViews();
  }
  // Gives null both when the object is absent and when it lacks the component.
  template <class T>
  T* Find(const std::string& path) {
    eng::GameObject* go = eng::GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  void Press(const std::string& path) {
    auto* b = Find<eng::Button>(path);
    ASSERT_NE(b, nullptr) << path;
    b->Press();
  }
  // The value returned is what was known right after the call. Later answers arrive in the member,
  // which the callback keeps writing to, so tests read that after stepping frames.
  std::optional<bool> ShowAd(const char* placement) {
    RewardedAds::Initialize();
    Frames(1);
    watched_.reset();
    RewardedAds::ShowRewardedVideo(placement, [this](bool w) { watched_ = w; });
    return watched_;
  }
  std::optional<bool> watched_;
};

}  // namespace

TEST_F(OverlayViewsTest, PlaceholderVideoShowsItsCountdownAndClosesEarlyUnwatched) {
  eng::Settings::Override("ads.duration", "5");
  ShowAd("RV_game_journey_continue");
  auto* countdown = Find<eng::Text>("(Platform) RewardedVideo/Countdown");
  ASSERT_NE(countdown, nullptr);
  EXPECT_EQ(countdown->text, "5");
  // Half of the 5 seconds is left to run. The countdown rounds 2.5 up to 3, while the bar shows
  // the exact half.
  Seconds(2.5f);
  EXPECT_EQ(countdown->text, "3");
  auto* fill = Find<eng::Image>("(Platform) RewardedVideo/ProgressFill");
  ASSERT_NE(fill, nullptr);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
  Press("(Platform) RewardedVideo/Close");
  Frames(2);
  EXPECT_EQ(watched_, false);
  EXPECT_EQ(eng::GameObject::Find("(Platform) RewardedVideo"), nullptr);
}

TEST_F(OverlayViewsTest, PlaceholderVideoWatchedToTheEndThenClosedEarnsTheReward) {
  int clicks = 0;
  RewardedAds::OnClicked().Add([&](const AdInfo&) { ++clicks; });
  ShowAd("RV_shop_coins_free");
  Frames(1);
  Press("(Platform) RewardedVideo/Video");
  // Long enough for the video to end by itself. The reward is shown as earned at that point, but
  // the callback is held back until the player closes the view.
  Seconds(6.f);
  EXPECT_EQ(Find<eng::Text>("(Platform) RewardedVideo/Countdown")->text, "");
  EXPECT_NE(Find<eng::Text>("(Platform) RewardedVideo/Status")->text.find("Reward earned"), std::string::npos);
  EXPECT_FALSE(watched_.has_value());
  Press("(Platform) RewardedVideo/Close");
  Frames(1);
  EXPECT_EQ(watched_, true);
  EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayViewsTest, LeaderboardScreenListsTheLocalBoardUntilClosed) {
  eng::Settings::Override("gameservices.player_name", "Ann");
  // Both callbacks may be null when the caller has no use for the answer.
  GameServices::SignIn(nullptr);
  Frames(1);
  GameServices::SubmitScore("BestLevels", 14, nullptr);
  Frames(1);
  ASSERT_TRUE(GameServices::ShowLeaderboardsUI());
  EXPECT_EQ(Find<eng::Text>("(Platform) Leaderboards/Board0_Name")->text, "BestLevels");
  EXPECT_EQ(Find<eng::Text>("(Platform) Leaderboards/Board0_Row0_Name")->text, "Ann");
  EXPECT_EQ(Find<eng::Text>("(Platform) Leaderboards/Board0_Row0_Score")->text, "14");
  Press("(Platform) Leaderboards/Close");
  Frames(2);
  EXPECT_FALSE(GameServices::IsLeaderboardScreenOpen());
  EXPECT_EQ(eng::GameObject::Find("(Platform) Leaderboards"), nullptr);
}

TEST_F(OverlayViewsTest, RatingDialogReturnsThePressedAnswer) {
  std::optional<RatePopupResult> got;
  RatingPrompt::Show([&](RatePopupResult r, const std::string&) { got = r; });
  // Frames alone must not answer the dialog; it waits for a button.
  Frames(2);
  EXPECT_FALSE(got.has_value());
  ASSERT_NE(eng::GameObject::Find("(Platform) RatePrompt/Rate"), nullptr);
  Press("(Platform) RatePrompt/Never");
  Frames(2);
  EXPECT_EQ(got, RatePopupResult::Never);
  EXPECT_EQ(eng::GameObject::Find("(Platform) RatePrompt"), nullptr);
}

// Drawn and tapped like the player would: the video covers the screen above a game canvas and
// its close button, top right, takes the tap.
TEST_F(OverlayViewsTest, PlaceholderVideoCoversTheGameAndItsCloseButtonTakesATap) {
  // SDL picks its drivers from the environment when it starts, so both variables are set before
  // the display is initialised. The last argument replaces a value already present.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(eng::Display::Init(true));
  eng::GameObject* game = eng::UIBuilder::CreateCanvas("GameCanvas", 10);
  eng::UIBuilder::AddImage("Board", game->transform(), eng::UIBuilder::Stretch(), {}, eng::Color{1, 0, 0, 1});
  ShowAd("RV_daily_spin_free");
  Frames(2);
  ASSERT_TRUE(eng::Display::RenderFrame());
  // The board fills the canvas with pure red, so a pixel without the video over it would read 1
  // here.
  eng::Color c = eng::Display::ReadPixel(100, 1000);
  EXPECT_LT(c.r, 0.2f);  // the dark video, not the red board under it
  // Unlike Press, a queued tap goes through input handling, so it reaches the button if nothing
  // else covers that spot. Frames are stepped until the queue has been delivered.
  eng::Input::QueueTap({990, 90});
  while (!eng::Input::QueueIdle()) Frames(1);
  Frames(2);
  EXPECT_EQ(watched_, false);
  eng::Display::Shutdown();
}
