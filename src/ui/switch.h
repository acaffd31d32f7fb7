#pragma once
// On/off switches of the settings panels: haptics (Switch), dark mode and notifications. Each
// shows its stored "off" flag with an icon, colours and a sliding knob; a tap flips the flag.
#include <vector>

#include "core/event.h"
#include "engine/image.h"
#include "engine/object.h"

class Switch : public eng::Component {
 public:
  eng::Ref<eng::Image> icon;
  std::vector<eng::Sprite> spriteIcon;  // [0] off, [1] on
  eng::Ref<eng::Transform> stwitchButton;
  eng::Ref<eng::Image> imageHandle;
  eng::Ref<eng::Image> imageBg;

  void Start() override { Refresh(); }
  bool WantsUpdate() const override { return false; }
  // The tap: flips the stored flag and shows it.
  void OnClick_Switch();
  // Shows the stored flag: icon, colours, knob, and what the setting drives.
  void Refresh();

 protected:
  virtual bool IsOff() const;
  virtual void SetOff(bool off);
  virtual void ApplySetting(bool off);
};

class Switch_DarkMode : public Switch {
 public:
  // The chosen skin is applied by the theme layer, which listens here.
  static inline Event<int> SkinApplied;

 protected:
  bool IsOff() const override;
  void SetOff(bool off) override;
  void ApplySetting(bool off) override;
};

// Only stores the flag; notifications are rescheduled the next time the app refreshes them.
class Switch_Notifications : public Switch {
 protected:
  bool IsOff() const override;
  void SetOff(bool off) override;
  void ApplySetting(bool off) override { (void)off; }
};
