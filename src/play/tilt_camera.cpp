/*
 * Shakes an object by moving it to a fresh random offset each frame while a timed flag is up, and
 * puts it back on its starting position otherwise.
 */
#include "play/tilt_camera.h"

#include "engine/random.h"

namespace {
// A point inside the unit sphere, by rejection from the cube around it.
eng::Vector3 InsideUnitSphere() {
  for (;;) {
    const float x = eng::Random::Range(-1.f, 1.f), y = eng::Random::Range(-1.f, 1.f), z = eng::Random::Range(-1.f, 1.f);
    if (x * x + y * y + z * z <= 1.f) return {x, y, z};
  }
}
}  // namespace

void TiltCamera::Start() { initialPosition = transform()->localPosition(); }

void TiltCamera::Shaking(float power) {
  shakePower = power;
  StartCoroutine(ShakeRoutine());
}

eng::Task TiltCamera::ShakeRoutine() {
  isShaking = true;
  co_await eng::Delay(time);
  isShaking = false;
}

void TiltCamera::Update() {
  if (!isShaking) {
    transform()->SetLocalPosition(initialPosition);
    return;
  }
  const eng::Vector3 r = InsideUnitSphere();
  // Only x and y move, each by at most shakePower, so the depth holds; at 0.02 neither strays more
  // than 0.02.
  transform()->SetLocalPosition(
      {initialPosition.x + r.x * shakePower, initialPosition.y + r.y * shakePower, initialPosition.z});
}
