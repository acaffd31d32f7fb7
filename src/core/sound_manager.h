#pragma once
// Background music and effects on three players: one looping effect, overlapping one-shots,
// and the music, whose changes fade briefly. Clips are loaded by name from "Sounds/" when played.
#include <string>

#include "core/singleton.h"
#include "engine/audio.h"
#include "engine/object.h"

class SoundManager : public Singleton<SoundManager> {
 public:
  eng::Ref<eng::AudioSource> activeEffectLoop;
  eng::Ref<eng::AudioSource> activeEffect;
  eng::Ref<eng::AudioSource> activeBGM;

  // Music changes, pauses and resumes fade over this long, on real time.
  static constexpr float kFadeSeconds = 0.1f;

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }

  void PlayEffect(const std::string& effect);
  void PlayEffectLoop(const std::string& soundName);
  void StopEffectLoop();
  // The same music again changes nothing; another fades the current one out first.
  void PlayBGM(const std::string& music, bool isLoop = true);
  void PauseBGM();
  void ResumeBGM();
  void StopBGM();
  void SetBgmVolume();
  void SetEffectVolume();

 private:
  eng::AudioSource* MusicPlayer();
};
