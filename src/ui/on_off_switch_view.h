#pragma once
// The look of an on/off toggle drawn as a sliding switch: the knob slides and the colours turn
// whenever the toggle's value changes, however it was changed.
#include "engine/image.h"
#include "engine/toggle.h"
#include "engine/ui_builder.h"

class OnOffSwitchView : public eng::Component {
 public:
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<eng::RectTransform> knob;
  eng::Ref<eng::Image> track;
  eng::Ref<eng::Image> knobImage;
  float knobTravel = 42.3f;

  // A switch with its toggle, at `layout` under `parent`.
  static OnOffSwitchView* Create(const std::string& name, eng::Transform* parent, const eng::UIBuilder::Layout& layout);

  void Start() override { Apply(true); }
  void Update() override;
  void Apply(bool instant);

 private:
  bool shownOn_ = false;
  bool shown_ = false;
};
