// What the player sees of the home screen, probed on headless frames.
#include "home_fixture.h"
#include "support/covered_texts.h"

#include <cmath>

namespace {
// Close enough to the expected colour for anti-aliasing and soft shadows not to matter.
bool Near(eng::Color a, eng::Color b, float tolerance = 0.08f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}
const eng::Color kWhite = eng::Color::white();
const eng::Color kWarm = eng::Color::FromRGBA8(0xff, 0x8a, 0x4c);
}  // namespace

class HomeLookTest : public HomeTest {
 protected:
  eng::Color Pixel(int x, int y) {
    EXPECT_TRUE(eng::Display::RenderFrame());
    return eng::Display::ReadPixel(x, y);
  }
};

TEST_F(HomeLookTest, TheSelectedTabIsHighlightedAndTheHighlightFollowsThePager) {
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  CtrHome* home = StartHome();
  engine->StepSeconds(1.f);
  // The highlight sits behind the home tab (the middle fifth of the bar), not the calendar's.
  EXPECT_TRUE(Near(Pixel(540 + 70, 1920 - 104), kWarm));
  EXPECT_FALSE(Near(Pixel(756 + 70, 1920 - 104), kWarm));

  home->SetBottomPanelIndex(CtrHome::kPageCalendar);
  engine->StepFrames(3);
  // On its way: between the two tabs.
  const float p = home->bottomMenu->Position();
  EXPECT_GT(p, 2.f);
  EXPECT_LT(p, 3.f);
  engine->StepSeconds(1.f);
  EXPECT_TRUE(Near(Pixel(756 + 70, 1920 - 104), kWarm));
  EXPECT_FALSE(Near(Pixel(540 + 70, 1920 - 104), kWarm));
}

TEST_F(HomeLookTest, ThePlayCardsShowTheirPlayButtons) {
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  GameData::SetBestStageLevel(5);
  StartHome();
  UntilHomeSettled();
  // The white play pills on the Classic, Daily and Journey cards.
  for (const char* name : {"Btn_Play_Classic", "Btn_Play_Daily", "Btn_Play_Journey"}) {
    eng::GameObject* button = eng::GameObject::Find(name);
    ASSERT_NE(button, nullptr) << name;
    eng::Vector2 corners[4];
    button->rectTransform()->GetWorldCorners(corners);
    const eng::Vector2 left = eng::Input::ScreenToCanvas({corners[0].x + 30, (corners[0].y + corners[1].y) / 2});
    EXPECT_TRUE(Near(Pixel(static_cast<int>(left.x), static_cast<int>(left.y)), kWhite, 0.12f)) << name;
  }
}

TEST_F(HomeLookTest, NothingOnTheHomePageCoversTheJourneyChestCount) {
  eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
  const struct {
    int progress;
    bool claimable;
  } cases[] = {{3, false}, {10, true}, {17, true}};
  for (const auto& c : cases) {
    eng::PlayerPrefs::SetInt("progress_Chest_Journey", c.progress);
    CtrHome* home = RestartHome();
    UntilHomeSettled();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Shown(home->Button_Progress_Chest_Journey_Reward), c.claimable) << c.progress;
    EXPECT_EQ(home->textProgress_Chest_Journey->text, std::to_string(c.progress) + "/10");
    const auto covered = covered_texts::Find(eng::GameObject::Find("Page_Home"));
    EXPECT_TRUE(covered.empty()) << c.progress << ": " << (covered.empty() ? "" : covered.front());
  }
}
