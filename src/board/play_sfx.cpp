#include "board/play_sfx.h"

#include <algorithm>

#include "core/data.h"
#include <random>

void PlaySfx::Play() {
  if (Data::VolumeEffect() <= 0.f) return;
  eng::AudioSource* s = source.get();
  if (!s) return;
  const float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
  // a pitch is cosmetic: it must not shift the game's own seeded draws
  static std::minstd_rand pitches(20261227u);
  s->SetPitch(lo == hi ? lo : std::uniform_real_distribution<float>(lo, hi)(pitches));
  s->Play();
}

void PlaySfx::OnEnable() {
  if (playOnAwake) Play();
}
