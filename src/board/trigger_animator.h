#pragma once
// The animation controller of bricks and boards: named triggers, each playing a clip built from
// tweens on the object. Like the engine's animators, a trigger set during a frame is taken up
// by the animator's next update, so a trigger reset before then never plays. A new clip stops
// the one that runs.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/tween.h"

class TriggerAnimator : public eng::Component {
 public:
  using Clip = std::function<eng::Sequence(eng::GameObject*)>;
  std::map<std::string, Clip> clips;

  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // The clip that was started last, empty before any.
  const std::string& CurrentClip() const { return current_; }
  // As before the first trigger: nothing pending, playing or played.
  void Rewind();
  void Update() override;
  void OnDisable() override;

 private:
  std::vector<std::string> pending_;
  std::string current_;
  eng::Sequence playing_;
};
