/*
 * Checks that a tween's own time scale multiplies the game's, and that a tween inside a sequence
 * follows the scale of the sequence.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/tween.h"

using namespace eng;

namespace {

constexpr float kDt = 1.f / 60.f;

class TweenTimeScale : public ::testing::Test {
 protected:
  // Runs value from 0 to 1 with no easing, so value reads directly as the share of the duration
  // that has passed.
  Tween Linear(float duration) {
    return Tween::To(go, [this] { return value; }, [this](float v) { value = v; }, 1.f, duration).SetEase(Ease::Linear);
  }
  Engine engine;
  GameObject* go = GameObject::Create("target");
  float value = 0;
};

TEST_F(TweenTimeScale, OwnScaleMultipliesTheGameTimeAndMayChangeWhileRunning) {
  Tween t = Linear(1.f).SetTimeScale(2);
  engine.StepFrames(15);  // 0.25 s at double speed
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  t.SetTimeScale(0);
  engine.StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  t.SetTimeScale(-3);  // counts as held
  engine.StepFrames(30);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  // Half is left, and 60 frames at game scale 0.5 give just the 0.5 s it needs.
  t.SetTimeScale(1);
  Time::SetTimeScale(0.5f);
  engine.StepFrames(60);  // one second at half the game's speed
  EXPECT_NEAR(value, 1.f, 1e-3f);
  Time::SetTimeScale(1);
}

TEST_F(TweenTimeScale, OnlyTopLevelTweensTakeAScale) {
  Tween inner = Linear(1.f);
  Sequence s = Sequence::Create().Append(inner);
  Debug::BeginCapture();
  inner.SetTimeScale(4);
  EXPECT_TRUE(Debug::CapturedContains("SetTimeScale has no effect on a tween inside a sequence"));
  Debug::EndCapture();
  s.SetTimeScale(2);
  engine.StepFrames(15);
  // 0.25 s at double speed is 0.5; had the inner scale of 4 counted too, the tween would already
  // be at 1.
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

}  // namespace
