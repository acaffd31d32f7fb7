// The bottom menu's pager on its own: where a release settles, flicks, the ends, and the two
// events.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/scroll_rect.h"
#include "engine/ui_builder.h"
#include "home/scroll_snap.h"

namespace {
using UB = eng::UIBuilder;
}

// Drives a pager of five pages, starting on panel 2, with queued drags and direct GoToPanel calls,
// and counts its two events. A test makes its move, steps the engine until the pager has settled,
// then compares the panel, the position and the counters.
class ScrollSnapTest : public ::testing::Test {
 protected:
  // SDL reads the driver's name when video starts, so this has to be set before SetUp opens the
  // display.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

  void SetUp() override {
    eng::Input::Reset();
    ASSERT_TRUE(eng::Display::Init(true));
    eng::GameObject* canvas = UB::CreateCanvas("Canvas");
    eng::GameObject* go = UB::CreateObject("Pager", canvas->transform(), UB::Stretch());
    // Kept off while it is wired, so that the pager first runs with its scroll rect and panel
    // numbers in place.
    go->SetActive(false);
    UB::AddImage("Touch", go->transform(), UB::Stretch(), eng::Sprite::Get("white"), eng::Color(1, 1, 1, 0));
    // The width has to agree with panelCount below: 5 pages of 1080.
    eng::GameObject* content = UB::CreateObject("Content", go->transform(), UB::Anchored({0, 0.5f}, {0, 0}, {5 * 1080.f, 1920}, {0, 0.5f}));
    auto* scroll = go->AddComponent<eng::ScrollRect>();
    scroll->content = content->rectTransform();
    pager = go->AddComponent<ScrollSnap>();
    pager->scrollRect = scroll;
    pager->panelCount = 5;
    pager->startingPanel = 2;
    go->SetActive(true);
    pager->onPanelSelecting.AddListener([this] { ++selecting; });
    pager->onPanelCentered.AddListener([this] { ++centred; });
    engine.StepFrames(2);
  }

  void Drag(float fromX, float toX, float seconds) {
    eng::Input::QueueDrag({fromX, 900}, {toX, 900}, seconds);
    while (!eng::Input::QueueIdle()) engine.StepFrames(1);
    engine.StepSeconds(1.f);
  }

  eng::Engine engine;
  ScrollSnap* pager = nullptr;
  int selecting = 0, centred = 0;
};

TEST_F(ScrollSnapTest, StartsOnItsPanelWithoutEvents) {
  EXPECT_EQ(pager->CenteredPanel(), 2);
  EXPECT_FLOAT_EQ(pager->Position(), 2.f);
  EXPECT_EQ(selecting, 0);
  EXPECT_EQ(centred, 0);
}

TEST_F(ScrollSnapTest, ASlowShortDragSettlesBackAndALongOneOnTheNearest) {
  // 200 of 1080 is 0.19 of a page, so the pager springs back; centred still fires, selecting does
  // not.
  Drag(600, 400, 1.5f);  // a fifth of a page, slowly
  EXPECT_EQ(pager->CenteredPanel(), 2);
  EXPECT_FLOAT_EQ(pager->Position(), 2.f);
  EXPECT_EQ(centred, 1);

  // 700 of 1080 is 0.65 of a page, past the middle, so panel 3 is the nearest.
  Drag(900, 200, 2.f);  // most of a page, slowly
  EXPECT_EQ(pager->CenteredPanel(), 3);
  EXPECT_FLOAT_EQ(pager->Position(), 3.f);
  EXPECT_EQ(centred, 2);
  EXPECT_EQ(selecting, 1);
}

TEST_F(ScrollSnapTest, AFlickTurnsOnePanelItsWayAndTheEndsHold) {
  // 300 of 1080 is 0.28 of a page, too little by distance, but 3000 units a second make it a
  // flick. A finger moving right leads to the lower panel.
  Drag(300, 600, 0.1f);
  EXPECT_EQ(pager->CenteredPanel(), 1);
  Drag(300, 600, 0.1f);
  EXPECT_EQ(pager->CenteredPanel(), 0);
  Drag(300, 600, 0.1f);
  EXPECT_EQ(pager->CenteredPanel(), 0);
  EXPECT_FLOAT_EQ(pager->Position(), 0.f);
}

TEST_F(ScrollSnapTest, GoingToAPanelSelectsItAtOnceAndCentresItOnArrival) {
  pager->GoToPanel(4);
  EXPECT_EQ(selecting, 1);
  EXPECT_EQ(pager->CenteredPanel(), 4);
  EXPECT_EQ(centred, 0);
  engine.StepSeconds(1.f);
  EXPECT_EQ(centred, 1);
  EXPECT_FLOAT_EQ(pager->Position(), 4.f);

  // Asked again where it stands: centred again, nothing newly selected.
  pager->GoToPanel(4);
  engine.StepSeconds(0.5f);
  EXPECT_EQ(selecting, 1);
  EXPECT_EQ(centred, 2);

  // Targets outside the range are held at the ends: 9 becomes 4 and -3 becomes 0.
  pager->GoToPanel(9);
  engine.StepSeconds(1.f);
  EXPECT_EQ(pager->CenteredPanel(), 4);
  pager->GoToPanel(-3);
  engine.StepSeconds(1.f);
  EXPECT_EQ(pager->CenteredPanel(), 0);
}
