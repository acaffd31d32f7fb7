#pragma once
// A state of the board sounds' mixer: the sound-effects switch moves between an "on" and an
// "off" snapshot. The board's effect players play through the current one, so in a muted
// snapshot they play unheard.
#include <string>

struct AudioMixerSnapshot {
  std::string name;
  bool effectsMuted = false;

  // Makes this snapshot current (the board sounds switch at once; the time is kept for the
  // callers' sake, the mixer does not fade).
  void TransitionTo(float timeToReach) const;

  static const AudioMixerSnapshot& Current();
  static bool EffectsMuted() { return Current().effectsMuted; }
  // Back to the default (sounds on); tests.
  static void Reset();
};
