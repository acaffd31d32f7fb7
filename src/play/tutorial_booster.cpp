/*
 * Plays a looping picture sequence by switching frame objects on and off. Enabling the object
 * rewinds to step 0 and starts a coroutine that waits, ticks and waits again; each tick draws the
 * current step and then advances it. The wait is worked out afresh each time, so it follows the
 * step just reached.
 */
#include "play/tutorial_booster.h"

#include <algorithm>

void TutorialBooster::SetFrame(int index, bool on) {
  // A layout with fewer frames than the pattern touches simply lacks those pictures.
  if (index < 0 || index >= static_cast<int>(Step_Tutorial.size())) return;
  if (eng::GameObject* go = Step_Tutorial[static_cast<size_t>(index)].get()) go->SetActive(on);
}

void TutorialBooster::FramesOff(int first, int last) {
  for (int i = first; i <= last; ++i) SetFrame(i, false);
}

void TutorialBooster::Start() {
  FramesOff(0, pattern_ == Pattern::B ? maxStep - 2 : maxStep - 1);
  SetFrame(0, true);
}

void TutorialBooster::OnEnable() {
  ResetSequence();
  StartCoroutine(Run());  // stops by itself when the object is disabled
}

void TutorialBooster::ResetSequence() {
  step = 0;
  SetFrame(0, true);
  if (pattern_ == Pattern::B) {
    SetFrame(1, true);
    SetFrame(2, true);
    SetFrame(11, true);
  }
}

float TutorialBooster::TickInterval() const {
  const float pace = std::max(speedStep, 0.0001f);  // a pace of 0 would never tick
  // Tick has already advanced step, so the slow pace starts one picture early: in the Common
  // pattern with slowFrom_ 5 and speedStep 1, frame 4 stays 1 s instead of 0.5 s.
  const float slow = step >= slowFrom_ ? 2.f : 1.f;
  return kTickTime * slow / pace;
}

eng::Task TutorialBooster::Run() {
  for (;;) {
    co_await eng::Delay(TickInterval());
    Tick();
  }
}

void TutorialBooster::Tick() {
  switch (pattern_) {
    case Pattern::Common:
      FramesOff(0, maxStep - 1);
      if (step < maxStep)
        SetFrame(step, true);
      else
        ResetSequence();
      break;
    case Pattern::A:
      FramesOff(0, 4);
      if (step < maxStep - 1) {
        SetFrame(step, true);
      } else if (step == maxStep - 1) {
        SetFrame(5, true);
        SetFrame(6, true);
        SetFrame(7, true);
        ResetSequence();
      }
      break;
    case Pattern::B:
      FramesOff(0, maxStep - 2);
      if (step == 0) {
        SetFrame(0, true);
        SetFrame(1, true);
        SetFrame(2, true);
      } else if (step == 1 || step == 2) {
        SetFrame(1, true);
        SetFrame(2, true);
      } else if (step == 3) {
        SetFrame(3, false);
      } else if (step >= 4 && step <= 9) {
        SetFrame(step, true);
      } else if (step >= 10) {
        // Frames 9 and 11 lie outside the range cleared above (0 to 8 for maxStep 10), so they are
        // switched off by hand.
        SetFrame(9, false);
        SetFrame(11, false);
        if (step == 10) SetFrame(12, true);
        if (step >= 12) ResetSequence();
      }
      break;
  }
  // After a reset this leaves step at 1, as frame 0 is already showing.
  ++step;
}
