/*
 * Plays music and effects through three audio sources that Awake adds to the manager's own object,
 * and builds the two sound names that vary. Start then applies the saved volumes to the music and
 * one-shot sources. Music changes run through a short fade whose completion callback finishes the
 * work, so a new track starts only after the old one has stopped.
 */
#include "core/sound_manager.h"

#include "core/data.h"
#include "core/game_data.h"
#include "core/sound_list.h"
#include "engine/random.h"

std::string SoundList::sound_play_bgm() { return "sound_play_bgm" + std::to_string(GameData::BgmCount()); }

std::string SoundList::sound_play_sfx_combo_merge() {
  // The upper bound is exclusive: Range(0, 2) draws 0 or 1.
  return "sound_play_sfx_combo_merge" + std::to_string(eng::Random::Range(0, 2));
}

void SoundManager::Awake() {
  activeEffectLoop = gameObject()->AddComponent<eng::AudioSource>();
  activeEffect = gameObject()->AddComponent<eng::AudioSource>();
  activeBGM = gameObject()->AddComponent<eng::AudioSource>();
}

void SoundManager::Start() {
  SetBgmVolume();
  SetEffectVolume();
}

void SoundManager::PlayEffect(const std::string& effect) {
  if (!activeEffect) return;
  // PlayOneShot lets effects overlap, since a new one does not cut off those still sounding.
  if (auto clip = eng::AudioClip::Load(Data::path_sound + effect)) activeEffect->PlayOneShot(clip);
}

void SoundManager::PlayEffectLoop(const std::string& soundName) {
  if (!activeEffectLoop) return;
  auto clip = eng::AudioClip::Load(Data::path_sound + soundName);
  // The old loop stops before the clip is swapped, so a name that loads nothing leaves silence and
  // not the previous loop.
  activeEffectLoop->Stop();
  activeEffectLoop->SetClip(clip);
  activeEffectLoop->SetLoop(true);
  if (clip) activeEffectLoop->Play();
}

void SoundManager::StopEffectLoop() {
  if (activeEffectLoop) activeEffectLoop->Stop();
}

// After StopBGM has dropped the music player, a later PlayBGM gets a fresh one.
eng::AudioSource* SoundManager::MusicPlayer() {
  if (!activeBGM) activeBGM = gameObject()->AddComponent<eng::AudioSource>();
  return activeBGM.get();
}

void SoundManager::PlayBGM(const std::string& music, bool isLoop) {
  eng::AudioSource* bgm = MusicPlayer();
  // No clip means nothing has to fade out, so the music starts at once.
  if (!bgm->clip()) {
    bgm->SetLoop(isLoop);
    // Full volume here; the screens that start the music apply the setting right after.
    bgm->SetVolume(1.f);
    bgm->SetClip(eng::AudioClip::Load(Data::path_sound + music));
    if (bgm->clip()) bgm->Play();
    return;
  }
  // The clip's name is compared with the bare name passed in, without the folder prefix.
  if (bgm->clip()->name() == music) return;
  // The callback runs after this call has returned, so it holds references that it can test in
  // case either object has been destroyed meanwhile.
  eng::Ref<eng::AudioSource> player(bgm);
  eng::Ref<SoundManager> self(this);
  // SetUpdate(true) runs the fade on real time, so it also completes while game time is stopped.
  eng::DOFade(bgm, 0.f, kFadeSeconds).SetEase(eng::Ease::Linear).SetUpdate(true).OnComplete([self, player, music, isLoop] {
    if (!self || !player) return;
    player->Stop();
    // Clearing the clip sends the call below into the branch that starts music directly; with the
    // old clip still set it would begin another fade.
    player->SetClip(nullptr);
    self->PlayBGM(music, isLoop);
  });
}

void SoundManager::PauseBGM() {
  if (!activeBGM || !activeBGM->clip()) return;
  eng::DOFade(activeBGM.get(), 0.f, kFadeSeconds).SetEase(eng::Ease::Linear).SetUpdate(true);
  activeBGM->Pause();
}

void SoundManager::ResumeBGM() {
  if (!activeBGM || !activeBGM->clip()) return;
  // Playback resumes first, so the rise to the saved music volume can be heard.
  activeBGM->UnPause();
  eng::DOFade(activeBGM.get(), Data::VolumeMusic(), kFadeSeconds).SetEase(eng::Ease::Linear).SetUpdate(true);
}

void SoundManager::StopBGM() {
  if (!activeBGM || !activeBGM->clip()) return;
  // The callback keeps its own reference to this player, so it stops and destroys the one that was
  // fading even if activeBGM has been given another by then.
  eng::Ref<eng::AudioSource> player(activeBGM);
  eng::DOFade(activeBGM.get(), 0.f, kFadeSeconds).SetEase(eng::Ease::Linear).SetUpdate(true).OnComplete([player] {
    if (!player) return;
    player->Stop();
    eng::Object::Destroy(player.get());
  });
}

void SoundManager::SetBgmVolume() {
  if (activeBGM) activeBGM->SetVolume(Data::VolumeMusic());
}

void SoundManager::SetEffectVolume() {
  if (activeEffect) activeEffect->SetVolume(Data::VolumeEffect());
}
