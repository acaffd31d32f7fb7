#pragma once
// The look of the home's bottom menu: the highlight behind the tabs follows the pager as it
// moves, and the tab under it lifts, grows and turns white.
#include <vector>

#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"
#include "home/scroll_snap.h"

class BottomMenuView : public eng::Component {
 public:
  struct Tab {
    eng::Ref<eng::RectTransform> icon;  // lifted and scaled
    eng::Ref<eng::Image> iconImage;
    eng::Ref<eng::Text> label;
  };

  eng::Ref<ScrollSnap> pager;
  eng::Ref<eng::RectTransform> highlight;
  std::vector<Tab> tabs;
  float tabWidth = 216;
  eng::Color idleColor{0.49f, 0.44f, 0.61f, 1};
  eng::Color selectedColor = eng::Color::white();
  float iconRestY = 14;   // icon centre above the tab centre when idle
  float iconLift = 8;     // extra lift of the selected icon
  float selectedScale = 1.18f;

  void LateUpdate() override;
  void Start() override { LateUpdate(); }
};
