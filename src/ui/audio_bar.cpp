/*
 * Keeps one slider and the stored music or effects volume in step: Start loads the stored value
 * before it begins to listen, and each later change is clamped, stored, handed to the sound
 * manager and shown by the icon.
 */
#include "ui/audio_bar.h"

#include <algorithm>

#include "core/data.h"
#include "core/sound_manager.h"
#include "ui/music_on_off_target.h"

float AudioBar::Value() const { return sliderType == SliderType::Music ? Data::VolumeMusic() : Data::VolumeEffect(); }

void AudioBar::SetValue(float v) {
  if (sliderType == SliderType::Music)
    Data::SetVolumeMusic(v);
  else
    Data::SetVolumeEffect(v);
}

void AudioBar::Start() {
  if (!slider) slider = GetComponent<eng::Slider>();
  if (!slider) return;
  slider->SetValueWithoutNotify(Value());
  RefreshIcon();
  eng::Ref<AudioBar> self(this);
  listener_ = slider->onValueChanged.AddListener([self](float v) {
    if (self) self->OnSliderChanged(v);
  });
}

void AudioBar::OnSliderChanged(float v) {
  const float clamped = std::clamp(v, 0.f, 1.f);
  // The silent setter keeps this correction from raising onValueChanged and entering the handler a
  // second time.
  if (slider && clamped != slider->value()) slider->SetValueWithoutNotify(clamped);
  // Stored first, because the sound manager calls below carry no volume of their own.
  SetValue(clamped);
  if (SoundManager* sound = SoundManager::Instance()) {
    if (sliderType == SliderType::Music)
      sound->SetBgmVolume();
    else
      sound->SetEffectVolume();
  }
  RefreshIcon();
}

void AudioBar::OnPointerUp(eng::PointerEventData& e) {
  (void)e;
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect("sound_common_btn_in");
}

void AudioBar::RefreshIcon() {
  // Without a slider the bar counts as muted.
  const bool muted = !slider || slider->value() <= 0;
  if (auto* pause = dynamic_cast<MusicOnOffTarget*>(_PopupPause.get())) pause->SetMusicOnOff(!muted);
  if (audioIcon) audioIcon->color = muted ? colorMute : colorOn;
  if (iconMude) iconMude->SetActive(muted);
}
