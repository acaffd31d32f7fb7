/*
 * Counts game time down in Update, drains the fill with it and raises TimerEnded at zero.
 */
#include "play/countdown_timer.h"

#include <algorithm>

#include "engine/time.h"

void CountdownTimer::Restart() {
  running_ = true;
  remaining_ = std::max(0.f, duration);
  if (fill) fill->fillAmount = 1;
}

void CountdownTimer::Stop() { running_ = false; }

void CountdownTimer::Update() {
  if (!running_) return;
  remaining_ -= eng::Time::deltaTime();
  if (fill) fill->fillAmount = duration > 0 ? std::clamp(remaining_ / duration, 0.f, 1.f) : 0.f;
  if (remaining_ > 0) return;
  // The state is settled before the event, so a listener may call Restart and its new countdown
  // stands.
  remaining_ = 0;
  running_ = false;
  TimerEnded.Invoke();
}

// A hidden offer does not keep counting behind the player's back.
void CountdownTimer::OnDisable() { running_ = false; }
