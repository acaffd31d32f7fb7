#pragma once
// The part every theme follower shares: from its first frame until it is destroyed it hears
// ThemeController.ThemeChanged, and it colours itself once at start.
#include "board/theme_controller.h"
#include "engine/object.h"

class ThemeFollower : public eng::Component {
 public:
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 protected:
  virtual void ApplyTheme(const ThemePreset& theme) = 0;

 private:
  EventToken token_ = 0;
  bool subscribed_ = false;
};
