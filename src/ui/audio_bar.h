#pragma once
// A volume slider for the music or the effects, with an icon that shows when it is muted.
#include "engine/event_system.h"
#include "engine/image.h"
#include "engine/slider.h"

class AudioBar : public eng::Component, public eng::IPointerUpHandler {
 public:
  enum class SliderType { Effect = 0, Music = 1 };
  SliderType sliderType = SliderType::Effect;
  eng::Ref<eng::Slider> slider;
  eng::Color colorMute{0.55f, 0.53f, 0.62f, 1};
  eng::Color colorOn = eng::Color::white();
  eng::Ref<eng::Image> audioIcon;
  eng::Ref<eng::GameObject> iconMude;
  // The legacy pause panel (a MusicOnOffTarget), or nothing.
  eng::Ref<eng::Component> _PopupPause;

  float Value() const;
  void SetValue(float v);

  void Start() override;
  bool WantsUpdate() const override { return false; }
  // While dragging: the slider's value changed.
  void OnSliderChanged(float v);
  void OnPointerUp(eng::PointerEventData& e) override;

 private:
  void RefreshIcon();
  int listener_ = 0;
};
