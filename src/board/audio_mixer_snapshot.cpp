/*
 * Keeps one process-wide current snapshot, copied in by TransitionTo and read back through
 * Current, which starts as the unmuted "Default".
 */
#include "board/audio_mixer_snapshot.h"

namespace {
AudioMixerSnapshot& Slot() {
  static AudioMixerSnapshot current{"Default", false};
  return current;
}
}  // namespace

void AudioMixerSnapshot::TransitionTo(float timeToReach) const {
  (void)timeToReach;
  Slot() = *this;
}

const AudioMixerSnapshot& AudioMixerSnapshot::Current() { return Slot(); }

void AudioMixerSnapshot::Reset() { Slot() = AudioMixerSnapshot{"Default", false}; }
