#pragma once
// The booster tutorials' looping picture sequences: editor-made frame objects switched on and
// off on a fixed clock, one tick every 0.5 s / speedStep (twice as long once the member's
// slow-down step is reached). The five members differ in frame count, pace and pattern.
#include <climits>
#include <vector>

#include "engine/object.h"
#include "engine/task.h"

class TutorialBooster : public eng::Component {
 public:
  static constexpr float kTickTime = 0.5f;

  std::vector<eng::Ref<eng::GameObject>> Step_Tutorial;
  float speedStep = 1;
  int step = 0;
  int maxStep = 6;

  void Start() override;
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }

  // Seconds until the next tick at the current step.
  float TickInterval() const;
  void Tick();

 protected:
  enum class Pattern { Common, A, B };
  TutorialBooster(int defaultMaxStep, int slowFrom, Pattern pattern)
      : slowFrom_(slowFrom), pattern_(pattern) {
    maxStep = defaultMaxStep;
  }
  void ResetSequence();
  void SetFrame(int index, bool on);
  void FramesOff(int first, int last);

 private:
  eng::Task Run();
  int slowFrom_;
  Pattern pattern_;
};

class Tutorial_Booster_1 : public TutorialBooster {
 public:
  Tutorial_Booster_1() : TutorialBooster(6, 5, Pattern::Common) {}
};
class Tutorial_Booster_2 : public TutorialBooster {
 public:
  Tutorial_Booster_2() : TutorialBooster(5, 5, Pattern::Common) {}
};
class Tutorial_Booster_3 : public TutorialBooster {
 public:
  Tutorial_Booster_3() : TutorialBooster(5, 10, Pattern::Common) {}
};
// Frames 0 to 4 cycle while frames 5 to 7 build up and stay.
class Tutorial_Booster_0_initial : public TutorialBooster {
 public:
  Tutorial_Booster_0_initial() : TutorialBooster(7, INT_MAX, Pattern::A) {}
};
// Needs 13 frames: a three-frame opening, frames 4 to 9 in turn, then the closing picture 12.
class Tutorial_Booster_0 : public TutorialBooster {
 public:
  Tutorial_Booster_0() : TutorialBooster(10, 5, Pattern::B) {}
};
