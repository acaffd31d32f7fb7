#pragma once
// The home screen's settings ("settings_home"): music and effects on/off with their volume
// sliders, haptics, notifications, the language popup and the version line.
#include "engine/slider.h"
#include "engine/text.h"
#include "engine/toggle.h"
#include "ui/popup.h"

class Switch;

namespace Kvo {

class SettingsHomePopup : public Popup {
 public:
  eng::Ref<eng::Text> appVersion;
  eng::Ref<eng::Toggle> musicToggle;
  eng::Ref<eng::Toggle> effectsToggle;
  eng::Ref<eng::Slider> musicSlider;
  eng::Ref<eng::Slider> effectsSlider;
  eng::Ref<Switch> hapticSwitch;
  eng::Ref<Switch> notificationsSwitch;

  void Start() override;
  void OnMusicValueChanged(bool isOn);
  void OnSoundEffectsValueChanged(bool isOn);
  // The switches and sliders show the stored settings each time the popup opens, without
  // running their handlers.
  void OnShowing(const PopupData& inData) override;

  // Built under `parent` (the home scene's popup layer); the caller registers it by id.
  static SettingsHomePopup* Build(eng::Transform* parent);

 private:
  void ShowStoredVolumes();
};

}  // namespace Kvo
