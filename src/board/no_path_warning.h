#pragma once
// The path-merge board's "no path" hint: each time the board reports that a drop found no
// path, the warning plays its "Play" clip.
#include "core/event.h"
#include "engine/object.h"

// What a board that can find no path offers the warning.
class NoPathSource {
 public:
  virtual ~NoPathSource() = default;
  virtual Event<>& NoPathEvent() = 0;
};

class NoPathWarning : public eng::Component {
 public:
  // The path-merge controller; a component that offers no NoPathSource is ignored with a line.
  eng::Ref<eng::Component> gameController;

  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  void OnNoPath();
  eng::Ref<eng::Component> subscribedTo_;
  EventToken token_ = 0;
};
