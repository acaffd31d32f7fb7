/*
 * Exercises the rating prompt, the web reachability setting, haptic taps and the link opener
 * through their static calls, with fakes in place of the dialog, the device and the browser. The
 * fakes write into variables local to a test, so what came out can be compared with what was
 * asked. Rating answers are deferred, so those tests step frames between request and check. Exact
 * totals are compared, so nothing may be left over from an earlier test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/haptics.h"
#include "platform/link_opener.h"
#include "platform/rating_prompt.h"
#include "platform_fixture.h"

using namespace platform;

namespace {
class PromptTest : public PlatformTest {};

// The factory hands the view over as a unique_ptr, so it keeps no state of its own: the answer
// callback and the close count live in the test's locals and stay readable after the view is gone.
struct FakeRatingView : IRatingView {
  std::function<void(RatePopupResult)>* answer;
  int* closed;
  FakeRatingView(std::function<void(RatePopupResult)>* a, int* c) : answer(a), closed(c) {}
  void Open(std::function<void(RatePopupResult)> a) override { *answer = std::move(a); }
  void Close() override { ++*closed; }
};
}  // namespace

TEST_F(PromptTest, HeadlessRatingAnswerComesFromTheSettingNextFrame) {
  // A word the prompt does not know, such as maybe, counts as NotNow, just like no setting at all.
  struct Case {
    const char* setting;
    RatePopupResult expected;
  } cases[] = {{nullptr, RatePopupResult::NotNow},
               {"rate", RatePopupResult::Rated},
               {"never", RatePopupResult::Never},
               {"not_now", RatePopupResult::NotNow},
               {"maybe", RatePopupResult::NotNow}};
  for (const auto& c : cases) {
    eng::Settings::Reset();
    if (c.setting) eng::Settings::Override("rating.headless_answer", c.setting);
    std::optional<RatePopupResult> got;
    RatingPrompt::Show([&](RatePopupResult r, const std::string&) { got = r; });
    EXPECT_TRUE(RatingPrompt::IsOpen());
    EXPECT_FALSE(got.has_value());
    Frames(1);
    EXPECT_EQ(got, c.expected) << (c.setting ? c.setting : "(default)");
    EXPECT_FALSE(RatingPrompt::IsOpen());
  }
  // The log of answers adds up over the loop; resetting the settings does not clear it.
  EXPECT_EQ(RatingPrompt::Answers().size(), 5u);
}

TEST_F(PromptTest, RatingDialogAnswersWhatThePlayerPressedOnce) {
  std::function<void(RatePopupResult)> press;
  int closed = 0;
  RatingPrompt::SetViewFactory([&] { return std::make_unique<FakeRatingView>(&press, &closed); });
  std::vector<RatePopupResult> got;
  std::string secondMessage;
  RatingPrompt::Show([&](RatePopupResult r, const std::string&) { got.push_back(r); });
  // A second request while the first is waiting is refused through its own callback, with a reason
  // in the message, and must not answer the first.
  RatingPrompt::Show([&](RatePopupResult r, const std::string& m) {
    EXPECT_EQ(r, RatePopupResult::NativeFailed);
    secondMessage = m;
  });
  Frames(3);
  EXPECT_TRUE(got.empty());  // waits for the player
  EXPECT_FALSE(secondMessage.empty());
  // The test calls its own copy of the callback, which Close cannot take away, so the prompt
  // itself has to ignore the second press.
  press(RatePopupResult::Never);
  press(RatePopupResult::Rated);  // a double press counts once
  Frames(1);
  EXPECT_EQ(got, std::vector<RatePopupResult>{RatePopupResult::Never});
  EXPECT_EQ(closed, 1);
}

TEST_F(PromptTest, WebReachabilityFollowsTheSetting) {
  EXPECT_TRUE(WebReachability::IsReachable());
  eng::Settings::Override("web.reachable", "false");
  EXPECT_FALSE(WebReachability::IsReachable());
}

TEST_F(PromptTest, HapticTapsAreRecordedClampedAndSentToTheDevice) {
  std::vector<HapticTap> device;
  Haptics::SetDevice([&](const HapticTap& t) { device.push_back(t); });
  Haptics::PlayEmphasis(1.f, 0.f);
  // Out of range on both values: amplitude 2 becomes 1 and frequency -1 becomes 0.
  Haptics::PlayEmphasis(2.f, -1.f);
  ASSERT_EQ(Haptics::Played().size(), 2u);
  EXPECT_FLOAT_EQ(Haptics::Played()[0].amplitude, 1.f);
  EXPECT_FLOAT_EQ(Haptics::Played()[1].amplitude, 1.f);
  EXPECT_FLOAT_EQ(Haptics::Played()[1].frequency, 0.f);
  EXPECT_EQ(device.size(), 2u);
}

TEST_F(PromptTest, HapticsSwitchedOffPlayNothing) {
  std::vector<HapticTap> device;
  Haptics::SetDevice([&](const HapticTap& t) { device.push_back(t); });
  Haptics::SetEnabled(false);
  Haptics::PlayEmphasis(1.f, 0.f);
  EXPECT_TRUE(Haptics::Played().empty());
  EXPECT_TRUE(device.empty());
  Haptics::SetEnabled(true);
  Haptics::PlayEmphasis(1.f, 0.f);
  EXPECT_EQ(device.size(), 1u);
  Haptics::Reset();
  EXPECT_TRUE(Haptics::Enabled());
}

TEST_F(PromptTest, OnlyListedHttpsLinksReachTheOpener) {
  std::vector<std::string> opened;
  LinkOpener::SetOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  // False means that some entries were refused, not that the list was dropped: of the seven
  // offered, the two well-formed https links are kept.
  EXPECT_FALSE(LinkOpener::SetKnownLinks({"https://example.org/terms", "https://example.org/privacy?lang=en",
                                          "http://example.org/plain", "https://bad host/x", "https://x.org/$(id)",
                                          "file:///etc/passwd", "https://"}));
  EXPECT_EQ(LinkOpener::KnownLinks().size(), 2u);
  // A link has to match a listed one as a whole: another path on the same host fails, and so does
  // a listed link with text added.
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {{"https://example.org/terms", true},
               {"https://example.org/privacy?lang=en", true},
               {"https://example.org/other", false},
               {"http://example.org/plain", false},
               {"https://example.org/terms; rm -rf ~", false},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(LinkOpener::Open(c.url), c.opens) << c.url;
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/terms", "https://example.org/privacy?lang=en"}));
  // Refused links are logged too, in call order, so index 2 is the unlisted /other page.
  ASSERT_EQ(LinkOpener::Requests().size(), 6u);
  EXPECT_FALSE(LinkOpener::Requests()[2].opened);

  // Being listed is not enough: Open passes on the opener's own result, and without an opener it
  // fails.
  LinkOpener::SetOpener([](const std::string&) { return false; });
  EXPECT_FALSE(LinkOpener::Open("https://example.org/terms"));
  LinkOpener::SetOpener(nullptr);
  EXPECT_FALSE(LinkOpener::Open("https://example.org/terms"));
}
