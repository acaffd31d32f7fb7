/*
 * Checks UIAnimation, a component that moves one property of its object from a start to an end
 * value over time. The factory functions attach it, or reuse one already there, and return it
 * unstarted, so style, looping and delay are set before Play. Each engine step then advances it; a
 * pass that does not loop ends by running the callbacks and removing the component, so a pointer
 * to it must not be kept beyond that. The tests step exact fractions of the duration and compare
 * with values worked out by hand. The last one checks the shake, pulse and twist effects of
 * UIWidget.
 */
#include <gtest/gtest.h>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/text.h"
#include "ui/ui_animation.h"
#include "ui/ui_widget.h"
#include "ui_test.h"

using Kvo::UIAnimation;
using Style = UIAnimation::Style;
using Type = UIAnimation::Type;

class UIAnimationTest : public UiTest {
 protected:
  eng::RectTransform* rect = nullptr;
  void SetUp() override {
    UiTest::SetUp();
    rect = Box("Panel")->rectTransform();
    rect->anchoredPosition = {0, 0};
  }
  // A curve that rises to 1.2 at the middle and comes back to 1.
  static eng::AnimationCurve Overshoot() {
    // Each key holds a time, a value and the slopes going in and out. The slope at the middle key
    // is 0, so 1.2 is the peak and is met exactly at half time.
    return eng::AnimationCurve({eng::Keyframe(0, 0, 2.4f, 2.4f), eng::Keyframe(0.5f, 1.2f, 0, 0),
                                eng::Keyframe(1, 1, -0.4f, -0.4f)});
  }
};

TEST_F(UIAnimationTest, EasesGiveKnownValues) {
  // The eases are cubic: ease-in is p^3, so 0.2 gives 0.008, and ease-out is 1 - (1 - p)^3, so 0.2
  // gives 1 - 0.512 = 0.488.
  struct Case { Style style; float p; float want; } cases[] = {
      {Style::Linear, 0.5f, 0.5f}, {Style::EaseIn, 0.5f, 0.125f}, {Style::EaseOut, 0.5f, 0.875f},
      {Style::Linear, 1, 1},       {Style::EaseIn, 0, 0},         {Style::EaseOut, 1, 1},
      {Style::EaseIn, 0.2f, 0.008f}, {Style::EaseOut, 0.2f, 0.488f},
  };
  for (const auto& c : cases) EXPECT_NEAR(UIAnimation::Ease(c.style, c.p, {}), c.want, 1e-6f) << int(c.style) << " " << c.p;
  EXPECT_NEAR(UIAnimation::Ease(Style::Custom, 0.5f, Overshoot()), 1.2f, 1e-5f);
}

TEST_F(UIAnimationTest, HalfTimeValueFollowsTheStyle) {
  struct Case { Style style; float want; } cases[] = {{Style::Linear, 50}, {Style::EaseIn, 12.5f}, {Style::EaseOut, 87.5f}};
  for (const auto& c : cases) {
    rect->anchoredPosition.x = 0;
    UIAnimation* a = UIAnimation::PositionX(rect, 0, 100, 1.f);
    // The style is set before Play, and the values at half time are the ease results times 100.
    a->style = c.style;
    a->Play();
    engine.Step(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.x, c.want, 1e-4f);
    EXPECT_TRUE(a->IsPlaying());
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 100);
    EXPECT_FALSE(a->IsPlaying());
    Frame();  // the finished component goes at the end of its frame
  }
}

TEST_F(UIAnimationTest, ZeroDurationEndsOnTheFirstStepOrAtOnceWithFirstFrame) {
  UIAnimation* a = UIAnimation::PositionY(rect, 0, 40, 0);
  a->Play();
  // Play alone does not move the target; even with a duration of 0 the end value waits for the
  // first step.
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 0);
  engine.Step(0.01f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 40);
  EXPECT_FALSE(a->IsPlaying());

  // Lets the finished component go, so that the next factory call starts with a new one.
  Frame();
  UIAnimation* b = UIAnimation::PositionY(rect, 0, 70, 0);
  // With this set, Play applies the first value itself, and with a duration of 0 that is already
  // the end value.
  b->startOnFirstFrame = true;
  b->Play();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 70);
}

TEST_F(UIAnimationTest, CustomCurveOvershootsNumbersButNotColours) {
  UIAnimation* a = UIAnimation::Width(rect, 100, 200, 1.f);
  a->style = Style::Custom;
  a->animationCurve = Overshoot();
  a->Play();
  engine.Step(0.5f);
  // The curve may carry numbers past their target: 100 + 1.2 * (200 - 100) = 220.
  EXPECT_NEAR(rect->sizeDelta.x, 220, 1e-3f);

  auto* img = Box("Tint")->AddComponent<eng::Image>();
  UIAnimation* c = UIAnimation::Color(img, eng::Color(0, 0, 0, 1), eng::Color(1, 0.5f, 0, 1), 1.f);
  c->style = Style::Custom;
  c->animationCurve = Overshoot();
  c->Play();
  engine.Step(0.5f);
  // For colours the progress is held at 1. Limiting just the channels would not do: green would
  // then reach 1.2 * 0.5 = 0.6 and not stay at 0.5.
  EXPECT_FLOAT_EQ(img->color.r, 1);
  EXPECT_FLOAT_EQ(img->color.g, 0.5f);
}

TEST_F(UIAnimationTest, ReverseAlternatesForeverWithoutCallback) {
  UIAnimation* a = UIAnimation::ScaleX(rect, 1, 2, 0.5f);
  a->loopType = UIAnimation::LoopType::Reverse;
  int finished = 0;
  a->OnAnimationFinished.push_back([&](eng::GameObject*) { ++finished; });
  a->Play();
  // Each step is one full pass, so the scale ends in turn at the far and the near value. A looping
  // animation does not finish, so it runs no callback and stays on its object.
  float ends[] = {2, 1, 2, 1, 2};
  for (float want : ends) {
    engine.Step(0.5f);
    EXPECT_FLOAT_EQ(rect->localScale().x, want);
  }
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(UIAnimation::GetAnimation(rect->gameObject(), Type::ScaleX), a);
}

TEST_F(UIAnimationTest, RepeatRestartsFromFromValueUnlessItReadsTheCurrentOne) {
  UIAnimation* a = UIAnimation::PositionX(rect, 0, 100, 1.f);
  a->loopType = UIAnimation::LoopType::Repeat;
  a->Play();
  engine.Step(1.f);
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 50);  // second pass from 0 again

  auto* other = Box("Other")->rectTransform();
  other->anchoredPosition.x = 0;
  UIAnimation* b = UIAnimation::PositionX(other, 100, 1.f);  // reads the current value each pass
  b->loopType = UIAnimation::LoopType::Repeat;
  b->Play();
  // The first pass ends at 100. The second reads that as its start and runs from 100 to 100, so
  // nothing moves at half time.
  engine.Step(1.f);
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(other->anchoredPosition.x, 100);
}

TEST_F(UIAnimationTest, MissingTargetsAreLoggedAndNothingMoves) {
  // Create makes an object with a plain transform, so each of the three animations below lacks the
  // component it needs.
  eng::GameObject* plain = eng::GameObject::Create("PlainObject");
  Capture();
  UIAnimation* a = UIAnimation::PositionX(plain->transform(), 0, 10, 1.f);
  a->Play();
  EXPECT_TRUE(eng::Debug::CapturedContains(
      "[UIAnimation] Cannot play PositionX animation on GameObject PlainObject: There is no RectTransform component."));
  EXPECT_FALSE(a->IsPlaying());

  UIAnimation* c = UIAnimation::CreateColorAnimation(plain, false, {}, eng::Color(0, 0, 0, 1), 1.f);
  c->Play();
  EXPECT_TRUE(eng::Debug::CapturedContains(
      "[UIAnimation] Cannot play Color animation on GameObject PlainObject: There is no Graphic component."));
  // The general factory is used because Alpha() would add the missing CanvasGroup itself.
  UIAnimation* g = UIAnimation::CreateAnimation(Type::Alpha, plain, false, 0, 1, 1.f);
  g->Play();
  EXPECT_TRUE(eng::Debug::CapturedContains(
      "[UIAnimation] Cannot play Alpha animation on GameObject PlainObject: There is no CanvasGroup component."));
  // A step is run to show that the refused animations do not start later either.
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(plain->transform()->localPosition().x, 0);
}

TEST_F(UIAnimationTest, FactoryReusesAPlayingComponentAndKeepsItsCallbacks) {
  UIAnimation* a = UIAnimation::PositionX(rect, 0, 100, 1.f);
  int finished = 0;
  eng::GameObject* got = nullptr;
  UIAnimation* fresh = nullptr;
  // The callback is added before the component is reused, so that its single call at the end shows
  // it survived the second factory call.
  a->OnAnimationFinished.push_back([&](eng::GameObject* go) {
    ++finished;
    got = go;
    // called while the finished component is being removed: a new one is made
    fresh = UIAnimation::PositionX(rect, 0, 1, 1.f);
  });
  a->Play();
  engine.Step(0.5f);
  // The first animation is half way, so the factory gives back the same component with new values.
  // Play starts it over, and 0.5 s later it stands at 200 + 0.5 * 100 = 250.
  UIAnimation* b = UIAnimation::PositionX(rect, 200, 300, 1.f);
  EXPECT_EQ(a, b);
  b->Play();
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 250);
  // Turns false when the component is destroyed, which the raw pointers a and b cannot show.
  eng::Ref<UIAnimation> old(b);
  engine.Step(0.5f);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(got, rect->gameObject());
  EXPECT_FALSE(old);
  ASSERT_NE(fresh, nullptr);
  // The animation made inside the callback is a separate component: it takes over no callbacks and
  // is not destroyed along with the finished one.
  EXPECT_TRUE(fresh->OnAnimationFinished.empty());
  EXPECT_FALSE(fresh->isDestroyed);
}

TEST_F(UIAnimationTest, StopDuringTheStartDelayDoesNotPreventThePass) {
  UIAnimation* a = UIAnimation::PositionX(rect, 0, 100, 1.f);
  a->startDelay = 0.5f;
  a->Play();
  engine.Step(0.25f);
  // Stop ends a running pass but does not call off one that is still waiting for its delay.
  a->Stop();
  engine.Step(0.3f);  // the delay ends in this frame's routines, after the advance
  EXPECT_TRUE(a->IsPlaying());
  // The delay ran out at 0.55 s, in a frame that did not advance the animation. The pass therefore
  // starts at this step, and x is 50 and not 55.
  engine.Step(0.5f);
  EXPECT_NEAR(rect->anchoredPosition.x, 50, 1e-3f);
}

TEST_F(UIAnimationTest, AlphaFactoryAddsACanvasGroup) {
  eng::GameObject* go = Box("Group");
  UIAnimation* a = UIAnimation::Alpha(go, 1, 0, 1.f);
  ASSERT_NE(go->GetComponent<eng::CanvasGroup>(), nullptr);
  // The start value 1 is applied by Play already, before any step.
  a->startOnFirstFrame = true;
  a->Play();
  EXPECT_FLOAT_EQ(go->GetComponent<eng::CanvasGroup>()->alpha, 1);
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(go->GetComponent<eng::CanvasGroup>()->alpha, 0.5f);
}

TEST_F(UIAnimationTest, SwapTextEndsOpaqueWithTheNewText) {
  auto* text = Box("Label")->AddComponent<eng::Text>();
  text->text = "Old";
  text->color = eng::Color(0.2f, 0.4f, 0.6f, 0.5f);
  // The swap spends half its time fading out and half fading in, and the text changes between the
  // two, when alpha is 0. With 1 s in all that is at 0.5 s.
  UIAnimation::SwapText(text, "New", 1.f);
  engine.Step(0.25f);
  EXPECT_EQ(text->text, "Old");
  EXPECT_LT(text->color.a, 1);
  engine.Step(0.25f);
  EXPECT_EQ(text->text, "New");
  EXPECT_FLOAT_EQ(text->color.a, 0);
  Frame(40);
  // The label ends at full alpha although it began at 0.5, while its red and blue are kept.
  EXPECT_FLOAT_EQ(text->color.a, 1);
  EXPECT_FLOAT_EQ(text->color.r, 0.2f);
  EXPECT_FLOAT_EQ(text->color.b, 0.6f);
}

TEST_F(UIAnimationTest, ByIdOperationsReachEveryMatchingComponent) {
  // The components are added by hand here, as two of them on one object share an id and differ
  // just in type.
  auto* a = rect->gameObject()->AddComponent<UIAnimation>();
  a->type = Type::ScaleX;
  a->id = "pop";
  a->fromValue = 0;
  a->toValue = 1;
  a->duration = 1;
  auto* b = rect->gameObject()->AddComponent<UIAnimation>();
  b->type = Type::ScaleY;
  b->id = "pop";
  b->fromValue = 0;
  b->toValue = 1;
  b->duration = 1;
  EXPECT_EQ(UIAnimation::GetAnimationsById(rect->gameObject(), "pop").size(), 2u);
  // Ids are matched with case.
  EXPECT_TRUE(UIAnimation::GetAnimationsById(rect->gameObject(), "Pop").empty());
  UIAnimation::PlayAllById(rect->gameObject(), "pop");
  EXPECT_TRUE(a->IsPlaying() && b->IsPlaying());
  UIAnimation::StopAllById(rect->gameObject(), "pop");
  EXPECT_FALSE(a->IsPlaying() || b->IsPlaying());
  UIAnimation::DestroyAllAnimations(rect->gameObject());
  // Removal is complete after a frame, and then the lookup by type finds nothing.
  Frame();
  EXPECT_EQ(UIAnimation::GetAnimation(rect->gameObject(), Type::ScaleX), nullptr);
}

TEST_F(UIAnimationTest, PlayOnStartRunsWhenTheComponentFirstRuns) {
  auto* a = rect->gameObject()->AddComponent<UIAnimation>();
  a->type = Type::RotationZ;
  a->toValue = 90;
  a->duration = 1;
  a->playOnStart = true;
  // The component both starts and advances within this first step. From 0 to 90 at half time gives
  // 45, as the default style is linear.
  engine.Step(0.5f);
  EXPECT_FLOAT_EQ(rect->localRotation(), 45);
}

TEST_F(UIAnimationTest, WidgetEffectsReturnToWhereTheyStarted) {
  auto* w = rect->gameObject()->AddComponent<Kvo::UIWidget>();
  rect->anchoredPosition = {10, 20};
  // The three effects change different properties, position, scale and rotation, so they can run
  // at the same time without overwriting each other.
  w->Shake(0.3f, 12);
  w->Pulse(0.3f, 1.2f);
  w->Twist(0.3f, 10);
  engine.Step(0.1f);
  EXPECT_NE(rect->anchoredPosition, eng::Vector2(10, 20));
  EXPECT_GT(rect->localScale().x, 1);
  // Goes well past the 0.3 s of the effects. The position is compared exactly, so the shake has to
  // put back the stored start and not just come close to it.
  Seconds(0.4f);
  EXPECT_EQ(rect->anchoredPosition, eng::Vector2(10, 20));
  EXPECT_FLOAT_EQ(rect->localScale().x, 1);
  EXPECT_FLOAT_EQ(rect->localRotation(), 0);
  EXPECT_NE(w->CG(), nullptr);
  EXPECT_EQ(w->CG(), rect->gameObject()->GetComponent<eng::CanvasGroup>());
}
