#pragma once
// The motion of a comment on the play screen: it pops in with an overshoot, drifts up and
// fades out over the time it is shown, then rests where it was placed.
#include "engine/canvas.h"
#include "engine/math.h"
#include "engine/object.h"

class CommentPop : public eng::Component {
 public:
  float popTime = 0.25f;
  float drift = 90.f;       // canvas pixels up over the show time
  float fadeShare = 0.35f;  // the last part of the show time fades

  void Awake() override;
  void Play(float showTime);
  // Back to rest: full alpha, full size, at its place.
  void Rest();
  bool WantsUpdate() const override { return false; }

 private:
  eng::Ref<eng::CanvasGroup> group_;
  eng::Vector2 restPosition_;
};
