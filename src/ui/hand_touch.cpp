/*
 * Loops two scale animations on one clock, the hand first and the ring second; OnEnable also
 * restarts the loop.
 */
#include "ui/hand_touch.h"

#include "engine/time.h"

void HandTouch::OnEnable() {
  time = 0;
  if (HandImage) HandImage->transform()->SetLocalScale({1, 1, 1});
  if (PointerImage) PointerImage->transform()->SetLocalScale({0, 0, 1});
}

void HandTouch::Update() {
  // One loop takes about 1.9 seconds: 0.25 / 0.6 plus 0.75 / 0.5.
  time += eng::Time::deltaTime() * (time < 0.25f ? 0.6f : 0.5f);
  if (time >= 0 && time < 0.5f) {
    const float s = 1.25f * (1 - time);
    if (HandImage) HandImage->transform()->SetLocalScale({s, s, 1});
  } else if (time >= 0.5f && time < 1) {
    const float s = 3 * time;
    if (PointerImage) PointerImage->transform()->SetLocalScale({s, s, 1});
  } else if (time >= 1) {
    OnEnable();
  }
}
