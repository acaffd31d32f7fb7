/*
 * Moves a phase from 0 to 1 that sets the image's alpha, and counts finished passes only when a
 * limit is set.
 */
#include "ui/blink_animation.h"

#include "engine/time.h"

void BlinkAnimation::ResetBlink() {
  time = 0;
  countBlink = 0;
}

void BlinkAnimation::CountBlink() {
  if (maxCountBlink > 0) ++countBlink;
}

void BlinkAnimation::Update() {
  if (maxCountBlink != 0 && countBlink >= maxCountBlink) return;
  // At 0.25 alpha is 0.75, at 0.5 it is lowest with 0.5, and at 0.75 it is back to 0.75.
  if (BlinkImage) BlinkImage->color = eng::Color(1, 1, 1, time < 0.5f ? 1 - time : time);
  if (time > 1) {
    time = 0;
    CountBlink();
  }
  time += eng::Time::deltaTime() * speedBlink;
}
