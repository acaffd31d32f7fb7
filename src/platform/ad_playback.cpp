/*
 * Moves a clip through three states: Tick takes Playing to Ended once the duration is used up, and
 * PressClose takes either to Closed, which is final.
 */
#include "platform/ad_playback.h"

#include <algorithm>
#include <cmath>

namespace platform {

AdPlayback::AdPlayback(float durationSeconds)
    : duration_(std::isfinite(durationSeconds) && durationSeconds > 0 ? durationSeconds : 0.f) {
  if (duration_ == 0) state_ = State::Ended;
}

void AdPlayback::Tick(float dt) {
  if (state_ != State::Playing || !(dt > 0)) return;
  elapsed_ = std::min(duration_, elapsed_ + dt);
  if (elapsed_ >= duration_) state_ = State::Ended;
}

void AdPlayback::PressClose() {
  if (state_ == State::Closed) return;
  watched_ = state_ == State::Ended;
  state_ = State::Closed;
}

int AdPlayback::countdown() const {
  if (state_ != State::Playing) return 0;
  // The small bias hides float error: with 2.00005 s left, 1.99995 rounds up to 2, not 3.
  return static_cast<int>(std::ceil(duration_ - elapsed_ - 1e-4f));
}

float AdPlayback::progress() const { return duration_ > 0 ? elapsed_ / duration_ : 1.f; }

}  // namespace platform
