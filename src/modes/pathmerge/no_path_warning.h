#pragma once
// The board's "no way there" notice: it follows the path-merge board's NoPath event and plays
// its animator's "Play" clip each time the picked brick cannot reach the tapped cell.
#include "board/trigger_animator.h"
#include "core/event.h"
#include "engine/object.h"

class GameController;

class NoPathWarning : public eng::Component {
 public:
  static inline const char* kTrigger = "Play";

  eng::Ref<GameController> gameController;

  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  void OnNoPath();
  eng::Ref<GameController> subscribed_;
  EventToken token_ = 0;
};
