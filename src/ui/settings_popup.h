#pragma once
// The sound settings popup ("settings"): music and effects on or off.
#include "engine/toggle.h"
#include "ui/popup.h"

namespace Kvo {

class SettingsPopup : public Popup {
 public:
  eng::Ref<eng::Toggle> musicSlider;
  eng::Ref<eng::Toggle> effectsSlider;

  void OnMusicValueChanged(bool isOn);
  void OnSoundEffectsValueChanged(bool isOn);
  // The switches show the stored volumes each time the popup opens.
  void OnShowing(const PopupData& inData) override;

  // The popup's template: a dimmed screen, a zooming panel with the two switches and a close
  // button. Built under `parent` (the scene's popup layer); the caller registers it by id.
  static SettingsPopup* Build(eng::Transform* parent);
};

}  // namespace Kvo
