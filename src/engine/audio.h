#pragma once
// Music and effects. One back end per run: SDL_mixer on a real device, or a silent one
// (headless, or no device could be opened) where every call works and is recorded but
// nothing is heard. Sources play chunks on their own channel, so two sources can cross-fade;
// one-shots overlap on the free channels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/tween.h"

namespace eng {

class AudioClip;

// What the sources were asked to do; kept on both back ends (tests read it).
struct AudioEvent {
  std::string action;  // "Play", "Stop", "Pause", "UnPause", "PlayOneShot"
  std::string source;  // the source's object name
  std::string clip;    // clip name, empty when none
  float volume = 0;    // effective volume at that moment (mute gives 0)
  float pitch = 1;
  bool loop = false;
  double time = 0;     // unscaled seconds
};

class Audio {
 public:
  // Opens the back end once; later calls keep the first choice. silent: never touch a device.
  // Returns true when a real device is playing.
  static bool Init(bool silent);
  // The choice a sound used before Init opens the back end with (silent until this is called):
  // the executable opens the device after its first frame, and a sound wanted sooner opens it then.
  static void ChooseBackEnd(bool silent);
  static void Shutdown();
  static bool IsInitialized();
  static bool IsSilent();

  static const std::vector<AudioEvent>& Record();
  static void ClearRecord();
};

// A sound loaded from the data folder by resource path ("Sounds/firework_1").
class AudioClip {
 public:
  ~AudioClip();
  // Null (and one log line) when there is no such clip. Clips are shared while in use.
  static std::shared_ptr<AudioClip> Load(const std::string& resourcePath);

  const std::string& name() const { return name_; }  // file name without extension
  const std::string& path() const { return path_; }
  float length() const { return length_; }            // seconds at pitch 1
  // Bytes of memory the samples made for the open device take (0 before the clip was played
  // there, and on the silent back end).
  size_t heldBytes() const;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  AudioClip() = default;
  std::string name_, path_;
  float length_ = 0;
  std::unique_ptr<Impl> impl_;
};

class AudioSource : public Component {
 public:
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> c) { clip_ = std::move(c); }
  float volume() const { return volume_; }
  void SetVolume(float v);  // 0..1, applies at once, one-shots included
  float pitch() const { return pitch_; }
  void SetPitch(float p);   // applies from the next play
  bool loop() const { return loop_; }
  void SetLoop(bool l) { loop_ = l; }
  bool mute() const { return mute_; }
  void SetMute(bool m);

  // The clip from its start (again, when already playing).
  void Play();
  // Stops the clip and this source's one-shots.
  void Stop();
  void Pause();
  void UnPause();
  // Plays `c` once over whatever plays; several overlap.
  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.f);
  bool isPlaying() const;

  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  float Effective(float scale = 1.f) const { return mute_ ? 0.f : volume_ * scale; }
  void Note(const char* action, const AudioClip* c, float vol) const;

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1, pitch_ = 1;
  bool loop_ = false, mute_ = false;
  // main voice
  int channel_ = -1;
  bool playing_ = false, paused_ = false, playLoop_ = false;
  uint32_t generation_ = 0;  // back end the voice was started on
  double startedAt_ = 0, pausedAt_ = 0;  // silent back end: where the clip would be
  float playPitch_ = 1;
  std::shared_ptr<AudioClip> playingClip_;
};

// Volume fade; with SetUpdate(true) it runs while the game's time is stopped.
Tween DOFade(AudioSource* source, float to, float duration);

}  // namespace eng
