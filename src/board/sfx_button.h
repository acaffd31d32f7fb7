#pragma once
// The sound-effects switch: the preference "Sfx" (1 on, the default) picks the mixer snapshot
// and the icon.
#include "board/audio_mixer_snapshot.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/sprite.h"

class SfxButton : public eng::Component {
 public:
  struct State {
    AudioMixerSnapshot snapshot;
    eng::Sprite sprite;
  };

  static inline const char* kPrefKey = "Sfx";

  eng::Ref<eng::Image> icon;
  State sfxOn{{"SfxOn", false}, {}};
  State sfxOff{{"SfxOff", true}, {}};

  static bool IsOn();
  static void SetIsOn(bool on);

  // Flips the switch and shows it.
  void ChangeState();

  void Start() override;
  bool WantsUpdate() const override { return false; }

 private:
  void Apply();
};
