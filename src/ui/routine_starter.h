#pragma once
// Runs a frame-stepped routine for code that is not a component, on a throw-away object that is
// destroyed when the routine ends.
#include "engine/object.h"
#include "engine/task.h"

namespace Kvo {

class RoutineStarter : public eng::Component {
 public:
  // Makes an object named "routine" and runs `routine` on it.
  static RoutineStarter* Start(eng::Task&& routine);
  // Runs `routine` here; this object is destroyed when it ends.
  void RunRoutine(eng::Task&& routine);
  bool WantsUpdate() const override { return false; }

 private:
  eng::Task Wrapper(eng::Task routine);
};

}  // namespace Kvo
