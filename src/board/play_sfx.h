#pragma once
// One board sound: plays its source at a random pitch within its range, and only while the
// sound effects are turned up.
#include "engine/audio.h"
#include "engine/object.h"

class PlaySfx : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> source;
  float minPitch = 1.f;
  float maxPitch = 1.f;
  bool playOnAwake = true;

  void Play();
  void OnEnable() override;
  bool WantsUpdate() const override { return false; }
};
