#pragma once
// A body that only turns: angular velocity, angular drag, torque and impulses, sleeping, and
// the rotation written to its transform. Made for the daily spin wheel, turned by the game's
// drive and brake (onFixedStep) or by a flick. A full physics library is not used: nothing but
// the wheel turns, about a fixed axle, and nothing collides with it in a way that pushes it
// (the pointer's ticks are sounds), so a few lines of integration are the whole body.
#include <functional>

#include "engine/object.h"

namespace eng {

class SpinBody : public Component {
 public:
  // Degrees per second; positive turns counter-clockwise.
  float angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(float degreesPerSecond);
  // The body's angle in degrees (its local rotation); wraps nowhere.
  float rotation() const { return rotation_; }
  void SetRotation(float degrees);

  // Per step the velocity falls by 1 / (1 + angularDrag * dt), as rigid bodies damp.
  float angularDrag = 0.05f;
  float inertia = 1;
  // Below this speed (degrees per second) for timeToSleep seconds the body stops and sleeps.
  float sleepAngularVelocity = 2;
  float timeToSleep = 0.5f;
  // Physics runs at a fixed step on the game's (scaled) time, as the game's own physics code
  // expects; the transform shows the body between steps unless interpolate is off.
  float fixedDeltaTime = 0.02f;
  bool interpolate = true;
  // Runs before each fixed step (the game's drive and brake); it may set the velocity.
  std::function<void(float fixedDeltaTime)> onFixedStep;

  // Degrees per second squared times inertia, acting through the next fixed step only.
  void AddTorque(float torque);
  // Changes the velocity at once by impulse / inertia.
  void AddAngularImpulse(float impulse);
  bool IsSleeping() const { return sleeping_; }
  void Sleep();
  void WakeUp();

  // Runs one fixed step of `dt` seconds (the frame loop does it from Update).
  void Step(float dt);

  void Awake() override;
  void Update() override;

 private:
  void ApplyToTransform(float alpha);
  float angularVelocity_ = 0;
  float rotation_ = 0;
  float previousRotation_ = 0;
  float torque_ = 0;
  float accumulator_ = 0;
  float slowTime_ = 0;
  bool sleeping_ = false;
};

}  // namespace eng
