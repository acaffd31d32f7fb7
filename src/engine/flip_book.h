#pragma once
// Frame-by-frame pictures: shows a list of sprites one after another on the Image or the
// SpriteRenderer of its object, at a fixed frame rate, looping or once. The clock is a tween,
// so it follows the game's time scale (or real time) like every other timed thing.
//   auto* fb = go->AddComponent<eng::FlipBook>();
//   fb->SetFrames({"dice_1", "dice_2", "dice_3"});
//   fb->frameRate = 8; fb->loop = false; fb->onEnd = [] { ... };
//   fb->Play();
#include <functional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/sprite.h"
#include "engine/tween.h"

namespace eng {

class FlipBook : public Component {
 public:
  std::vector<Sprite> frames;
  float frameRate = 12;  // frames per second
  bool loop = true;
  bool unscaledTime = false;
  // Starts from the first frame whenever the component is enabled; frames set right after
  // AddComponent start at its first frame (Start).
  bool playOnEnable = true;
  // A single play has shown its last frame for its full time; the last frame stays.
  std::function<void()> onEnd;

  // Art sprites by name; unknown names are logged by the sprite cache when drawn.
  void SetFrames(const std::vector<std::string>& spriteNames);
  // From the first frame. False (logged once) without frames, a frame rate or a target to show on.
  bool Play();
  // Holds the frame now showing.
  void Stop();
  bool isPlaying() const;
  // Index of the frame showing, -1 before the first Play.
  int frameIndex() const { return index_; }

  // Frame showing t seconds after the start: frame i lasts [i, i + 1) / frameRate; a single
  // play keeps its last frame, a loop starts over. -1 without frames or frame rate.
  static int FrameAt(float t, int frameCount, float frameRate, bool loop);

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  void Show(int i);
  Tween clock_;
  int index_ = -1;
  bool warned_ = false;
};

}  // namespace eng
