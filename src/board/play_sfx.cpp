#include "board/play_sfx.h"

#include <algorithm>
#include <random>

#include "board/audio_mixer_snapshot.h"
#include "core/data.h"

void PlaySfx::Play() {
  if (Data::VolumeEffect() <= 0.f) return;
  eng::AudioSource* s = source.get();
  if (!s) return;
  const float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
  // a pitch is cosmetic: it must not shift the game's own seeded draws
  static std::minstd_rand pitches(20261227u);
  s->SetPitch(lo == hi ? lo : std::uniform_real_distribution<float>(lo, hi)(pitches));
  // the mixer's snapshot decides whether the board sounds are heard
  s->SetMute(AudioMixerSnapshot::EffectsMuted());
  s->Play();
}

void PlaySfx::OnEnable() {
  if (playOnAwake) Play();
}
