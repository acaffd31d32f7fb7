#pragma once
// The title screen: the version, an automatic sign-in for players who signed in before, and
// after a short pause the tutorial game for a new player or the home screen for everybody else.
#include "core/ctr_base.h"
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"
#include "engine/tween.h"

class CtrTitle : public CtrBase {
 public:
  // Set by the scene: the loading spinner (its turning arc is the child "Loading") and the
  // version text.
  eng::Ref<eng::CanvasGroup> loadingAnim;
  eng::Ref<eng::Text> appVersion;

  static constexpr float kPause = 1.5f;

  void Start() override;
  void OnDestroy() override;

 private:
  eng::Task TitleSequence();
  // The spinner: on, it turns once a second and fades in; off, it fades out and hides.
  void SetLoading(bool on);
  eng::Tween spin_;
  eng::Tween fade_;
};
