#pragma once
// A countdown that runs out after `duration` seconds of game time once restarted, shown as a
// draining radial fill. The play screen's free-coins offer ends with it.
#include "core/event.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/task.h"

class CountdownTimer : public eng::Component {
 public:
  float duration = 30.f;
  eng::Ref<eng::Image> fill;  // optional: its fill amount shows the time left

  // Raised once each time the countdown reaches zero.
  Event<> TimerEnded;

  // Starts over from the full duration (a running countdown is replaced).
  void Restart();
  void Stop();
  bool IsRunning() const { return running_; }
  float Remaining() const { return remaining_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool running_ = false;
  float remaining_ = 0;
};
