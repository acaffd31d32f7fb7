/*
 * Spins a SpinBody and checks its speed, angle and sleep against hand-worked values. Each test
 * gets a fresh engine and wheel; most advance it through the engine's frames, while the impulse
 * test calls Step itself for exact 0.02 s steps. Angles are in degrees, and clockwise is negative.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/spin_body.h"
#include "engine/time.h"

using namespace eng;

namespace {

class SpinBodyTest : public ::testing::Test {
 protected:
  void SetUp() override { body = GameObject::Create("Wheel")->AddComponent<SpinBody>(); }
  Engine engine;
  SpinBody* body = nullptr;
};

TEST_F(SpinBodyTest, DragSlowsTheWheelUntilItSleeps) {
  body->angularDrag = 1.5f;
  body->SetAngularVelocity(-3000);
  float lastSpeed = 3000, lastRotation = 0;
  int frames = 0;
  // The cap of 1800 frames, 30 seconds, makes a wheel that never sleeps fail instead of hang.
  while (!body->IsSleeping() && frames < 60 * 30) {
    engine.Step(1.f / 60.f);
    ++frames;
    const float speed = std::fabs(body->angularVelocity());
    // Equality is allowed: a 1/60 s frame is shorter than a 0.02 s step, so some frames move
    // nothing.
    ASSERT_LE(speed, lastSpeed);
    ASSERT_LE(body->rotation(), lastRotation);  // clockwise all the way
    lastSpeed = speed;
    lastRotation = body->rotation();
  }
  ASSERT_TRUE(body->IsSleeping());
  EXPECT_EQ(body->angularVelocity(), 0.f);
  // Drag alone: it coasts less far than w0 (1 + d h) / d.
  EXPECT_LT(-body->rotation(), 3000.f * (1 + 1.5f * 0.02f) / 1.5f);
  // The limit above is 2060 degrees; this one catches falling asleep too early.
  EXPECT_GT(-body->rotation(), 1500.f);
  const float stopped = body->rotation();
  engine.StepFrames(60);
  EXPECT_EQ(body->rotation(), stopped);
  EXPECT_FLOAT_EQ(body->transform()->localRotation(), stopped);
}

TEST_F(SpinBodyTest, WithoutDragItKeepsItsSpeed) {
  body->angularDrag = 0;
  body->SetAngularVelocity(90);
  engine.StepSeconds(2.f);
  EXPECT_NEAR(body->rotation(), 180.f, 0.5f);
  EXPECT_NEAR(body->transform()->localRotation(), 180.f, 2.f);  // drawn between steps
  EXPECT_FALSE(body->IsSleeping());
}

TEST_F(SpinBodyTest, ImpulseAndTorqueGoThroughInertia) {
  body->angularDrag = 0;
  body->inertia = 2;
  body->AddAngularImpulse(360);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 180.f);
  body->AddTorque(100);  // 50 deg/s^2 for one step of 0.02 s
  body->Step(0.02f);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 181.f);
  body->Step(0.02f);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 181.f);  // torque lasted one step
}

TEST_F(SpinBodyTest, FixedStepsFollowGameTimeAndTheDriveHoldsTheSpeed) {
  int steps = 0;
  bool drive = true;
  body->angularDrag = 2;
  body->onFixedStep = [&](float dt) {
    ++steps;
    EXPECT_FLOAT_EQ(dt, 0.02f);
    if (drive) body->SetAngularVelocity(-3000);
  };
  engine.StepSeconds(1.f);
  EXPECT_EQ(steps, 50);
  // The drive runs before the step's drag: 3000 / 1.04 is about 2884.6.
  EXPECT_NEAR(body->angularVelocity(), -3000.f / (1 + 2 * 0.02f), 1e-2f);
  Time::SetTimeScale(0);
  engine.StepSeconds(1.f);
  EXPECT_EQ(steps, 50);
  Time::SetTimeScale(1);
  drive = false;
  engine.StepSeconds(1.f);
  // Undriven, a second of drag leaves roughly -400.
  EXPECT_GT(body->angularVelocity(), -3000.f * 0.5f);
}

}  // namespace
