#pragma once
// The plain pause panel: stops the game clock while open and offers home, play again and a
// choice of nine music tracks.
#include <vector>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "ui/music_on_off_target.h"

class PopupPause : public eng::Component, public MusicOnOffTarget {
 public:
  static constexpr int kMusicTracks = 9;

  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Text> textBest;
  eng::Ref<eng::GameObject> buttonSwitch;
  bool isOn = false;
  eng::Ref<eng::Image> soundButton;
  std::vector<eng::Sprite> spriteSoundButton;
  eng::Ref<eng::Text> textMusic;
  eng::Ref<eng::Image> imageArrowL, imageArrowR;
  eng::Ref<eng::CanvasGroup> musicGroup;

  // The track after stepping `delta` from `index`, wrapping within 0..8; a stored index out of
  // that range counts as track 0.
  static int StepMusicIndex(int index, int delta);
  // Builds the panel under `parent`, inactive.
  static PopupPause* Build(eng::Transform* parent);

  void Awake() override { UIReset(); }
  bool WantsUpdate() const override { return false; }

  void Open();
  void Close();
  void Click_Home();
  void Click_Again();
  void Click_Music_Left_Arrow() { StepMusic(-1); }
  void Click_Music_Right_Arrow() { StepMusic(1); }
  void SetMusicOnOff(bool on) override;
  void SetSoundButton(bool on);
  void UIReset();
  void Click_Sound() {}
  void Tutorial_NextStepTutorial() {}

 private:
  void StepMusic(int delta);
  void ShowMusic();
};
