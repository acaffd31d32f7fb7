#include <gtest/gtest.h>

#include "engine/image.h"
#include "engine/layout_group.h"
#include "engine/scroll_rect.h"
#include "engine/slider.h"
#include "engine/toggle.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

class Widgets : public UiTest {
 protected:
  // A 500 px slider centred on the canvas, its handle and fill on full-size areas.
  Slider* MakeSlider() {
    GameObject* s = Box("slider", 540, 960, 500, 40);
    ImageAt("track", 250, 20, 500, 40, Color::white(), s->transform());
    GameObject* fillArea = UIBuilder::CreateObject("fill area", s->transform(), UIBuilder::Stretch());
    Image* fill = UIBuilder::AddImage("fill", fillArea->transform(), UIBuilder::Stretch());
    GameObject* handleArea = UIBuilder::CreateObject("handle area", s->transform(), UIBuilder::Stretch());
    Image* handle = UIBuilder::AddImage("handle", handleArea->transform(), UIBuilder::Anchored({0, 0.5f}, {}, {40, 60}));
    auto* sl = s->AddComponent<Slider>();
    sl->fillRect = fill->rectTransform();
    sl->handleRect = handle->rectTransform();
    return sl;
  }
  // A 400 x 400 viewport with a 1200 px tall content anchored at its top.
  ScrollRect* MakeScroll() {
    GameObject* view = ImageAt("view", 540, 960, 400, 400)->gameObject();
    view->AddComponent<RectMask2D>();
    GameObject* content = UIBuilder::CreateObject("content", view->transform(), UIBuilder::Anchored({0.5f, 1}, {0, 0}, {400, 1200}, {0.5f, 1}));
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = content->rectTransform();
    sr->horizontal = false;
    return sr;
  }
  void Drag(Vector2 from, Vector2 to, float seconds) {
    Input::QueueDrag(from, to, seconds);
    while (!Input::QueueIdle()) Frame();
  }
};

TEST_F(Widgets, SliderValueClampsRoundsAndNotifiesOnlyOnChange) {
  Slider* s = MakeSlider();
  s->SetMinValue(0);
  s->SetMaxValue(10);
  std::vector<float> seen;
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  struct Case { float in, out; bool whole; };
  for (auto c : {Case{5, 5, false}, Case{12, 10, false}, Case{-3, 0, false}, Case{3.4f, 3, true}, Case{3.6f, 4, true}}) {
    s->wholeNumbers = c.whole;
    s->SetValue(c.in);
    EXPECT_FLOAT_EQ(s->value(), c.out) << c.in;
  }
  EXPECT_EQ(seen, (std::vector<float>{5, 10, 0, 3, 4}));
  s->SetValue(4);
  s->SetValueWithoutNotify(7);
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.7f);
  EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.7f);
  EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, 0.7f);
}

TEST_F(Widgets, SliderFollowsThePointerAndClampsPastItsEnds) {
  Slider* s = MakeSlider();
  s->SetMaxValue(1);
  // The slider runs from canvas x 290 to 790.
  Input::InjectPointerDown({415, 960});  // a quarter along, off the handle: jumps there
  Frame();
  EXPECT_NEAR(s->value(), 0.25f, 0.002f);
  Input::InjectPointerMove({420, 960});  // sliders drag from the first pixel
  Frame();
  EXPECT_NEAR(s->value(), 0.26f, 0.002f);
  Input::InjectPointerMove({1000, 990});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 1);
  Input::InjectPointerMove({100, 960});
  Frame();
  EXPECT_FLOAT_EQ(s->value(), 0);
  Input::InjectPointerUp({100, 960});
  Frame();
}

TEST_F(Widgets, ScrollInertiaCarriesOnAfterReleaseThenStopsInsideTheBounds) {
  ScrollRect* sr = MakeScroll();
  Frame();
  Drag({540, 1000}, {540, 800}, 0.1f);  // a flick upwards: content moves up (y grows)
  float atRelease = sr->content->anchoredPosition.y;
  EXPECT_NEAR(atRelease, 190, 12);  // the finger moved 200, the first 10 or so before the drag began
  EXPECT_GT(sr->velocity.y, 500);
  Frame(10);
  EXPECT_GT(sr->content->anchoredPosition.y, atRelease + 50);
  engine.StepSeconds(4);
  EXPECT_EQ(sr->velocity, Vector2(0, 0));
  float y = sr->content->anchoredPosition.y;
  EXPECT_GE(y, 0);
  EXPECT_LE(y, 800.01f);
  Frame(5);
  EXPECT_EQ(sr->content->anchoredPosition.y, y);  // stopped for good
}

TEST_F(Widgets, ScrollElasticPullsBackAndClampedNeverPassesTheEnd) {
  ScrollRect* sr = MakeScroll();
  sr->inertia = false;
  Frame();
  // Pulled down past the top: rubber-band, then back to 0.
  Drag({540, 800}, {540, 1100}, 0.2f);
  float pulled = sr->content->anchoredPosition.y;
  EXPECT_LT(pulled, -20);
  EXPECT_GT(pulled, -300);  // less than the finger moved
  engine.StepSeconds(1.5f);
  EXPECT_NEAR(sr->content->anchoredPosition.y, 0, 0.5f);
  sr->movementType = ScrollRect::MovementType::Clamped;
  Drag({540, 1150}, {540, 150}, 0.2f);  // far past the bottom end
  EXPECT_NEAR(sr->content->anchoredPosition.y, 800, 0.01f);
  EXPECT_NEAR(sr->verticalNormalizedPosition(), 0, 1e-4f);
  sr->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(sr->content->anchoredPosition.y, 0, 0.01f);
  sr->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(sr->content->anchoredPosition.y, 600, 0.01f);
}

TEST_F(Widgets, ScrollSnapHookGlidesToItsTarget) {
  ScrollRect* sr = MakeScroll();
  sr->snap = [](Vector2 p, Vector2) { return std::optional<Vector2>(Vector2{p.x, std::round(p.y / 200) * 200}); };
  Frame();
  Drag({540, 1000}, {540, 870}, 0.3f);  // about 130 up: the nearest page is 200
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(sr->content->anchoredPosition.y, 200);
  EXPECT_FALSE(sr->isMoving());
}

TEST_F(Widgets, ToggleGroupKeepsExactlyOneOn) {
  GameObject* g = Box("group", 540, 960, 600, 100);
  auto* group = g->AddComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  for (int i = 0; i < 3; ++i) {
    Image* img = ImageAt("t" + std::to_string(i), 100 + i * 200.f, 50, 80, 80, Color::white(), g->transform());
    auto* tg = img->gameObject()->AddComponent<Toggle>();
    tg->SetGroup(group);
    t.push_back(tg);
  }
  t[0]->SetIsOn(true);
  Tap({540, 960});  // the middle one
  EXPECT_FALSE(t[0]->isOn());
  EXPECT_TRUE(t[1]->isOn());
  Tap({540, 960});  // tapping the one that is on keeps it on
  EXPECT_TRUE(t[1]->isOn());
  group->allowSwitchOff = true;
  Tap({540, 960});
  EXPECT_FALSE(group->AnyTogglesOn());
}
