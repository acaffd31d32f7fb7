/*
 * Flipping the switch stores the new value first, then picks snapshot and icon by reading that
 * preference back, so what is shown matches what is kept.
 */
#include "board/sfx_button.h"

#include "engine/prefs.h"

bool SfxButton::IsOn() { return eng::PlayerPrefs::GetInt(kPrefKey, 1) == 1; }

void SfxButton::SetIsOn(bool on) { eng::PlayerPrefs::SetInt(kPrefKey, on ? 1 : 0); }

void SfxButton::Start() { Apply(); }

void SfxButton::ChangeState() {
  SetIsOn(!IsOn());
  Apply();
}

void SfxButton::Apply() {
  const State& state = IsOn() ? sfxOn : sfxOff;
  state.snapshot.TransitionTo(0.f);
  if (eng::Image* image = icon.get()) image->sprite = state.sprite;
}
