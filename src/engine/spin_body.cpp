/*
 * Integrates one angle in fixed steps and shows it between them. Update banks frame time and
 * spends it in calls to Step, which advances rotation_ and keeps the angle before it in
 * previousRotation_; ApplyToTransform then blends the two. Torque gathers until a step that runs
 * awake consumes it.
 */
#include "engine/spin_body.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"

namespace eng {
namespace {
constexpr int kMaxStepsPerFrame = 8;  // a long hitch does not make the next frame crawl
}

void SpinBody::Awake() {
  rotation_ = previousRotation_ = transform()->localRotation();
}

void SpinBody::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = std::isfinite(degreesPerSecond) ? degreesPerSecond : 0.f;
  if (angularVelocity_ != 0) WakeUp();
}

void SpinBody::SetRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  // Both angles move together, so interpolation does not sweep from the old one.
  rotation_ = previousRotation_ = degrees;
  ApplyToTransform(1);
}

void SpinBody::AddTorque(float torque) {
  if (!std::isfinite(torque) || torque == 0) return;
  torque_ += torque;
  WakeUp();
}

void SpinBody::AddAngularImpulse(float impulse) {
  if (!std::isfinite(impulse) || impulse == 0) return;
  angularVelocity_ += impulse / std::max(1e-4f, inertia);
  WakeUp();
}

void SpinBody::Sleep() {
  sleeping_ = true;
  angularVelocity_ = 0;
  torque_ = 0;
  slowTime_ = 0;
}

void SpinBody::WakeUp() {
  sleeping_ = false;
  slowTime_ = 0;
}

void SpinBody::Step(float dt) {
  if (!(dt > 0)) return;
  previousRotation_ = rotation_;
  if (onFixedStep) {
    auto fn = onFixedStep;  // may replace itself
    fn(dt);
  }
  // Tested after the callback, which runs even during sleep and so can wake the body for this
  // step.
  if (sleeping_) return;
  angularVelocity_ += torque_ / std::max(1e-4f, inertia) * dt;
  torque_ = 0;
  // Dividing keeps the factor positive and at most 1, so drag cannot reverse the spin.
  if (angularDrag > 0) angularVelocity_ *= 1.f / (1.f + angularDrag * dt);
  rotation_ += angularVelocity_ * dt;
  if (std::fabs(angularVelocity_) < sleepAngularVelocity) {
    slowTime_ += dt;
    if (slowTime_ >= timeToSleep) Sleep();
  } else {
    slowTime_ = 0;
  }
}

void SpinBody::Update() {
  const float fixed = fixedDeltaTime > 1e-4f ? fixedDeltaTime : 0.02f;
  accumulator_ += std::max(0.f, Time::deltaTime());
  int steps = 0;
  while (accumulator_ >= fixed && steps < kMaxStepsPerFrame) {
    Step(fixed);
    accumulator_ -= fixed;
    ++steps;
  }
  // A 0.5 s hitch at 0.02 s steps simulates 0.16 s; the 0.34 s left is cut to 0.02.
  if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, fixed);
  ApplyToTransform(interpolate ? accumulator_ / fixed : 1.f);
}

void SpinBody::ApplyToTransform(float alpha) {
  transform()->SetLocalRotation(previousRotation_ + (rotation_ - previousRotation_) * Mathf::Clamp01(alpha));
}

}  // namespace eng
