#pragma once
// The loading spinner: a turning part inside a group that fades in and out, on real time.
#include "engine/canvas.h"
#include "engine/object.h"

class LoadingAnim : public eng::Component {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroupLoading;
  eng::Ref<eng::Transform> loading;

  void SetLoading(bool on) { Spin(canvasGroupLoading.get(), loading.get(), on); }
  bool WantsUpdate() const override { return false; }

  // On: shows the group, turns the part a full turn a second and fades in. Off: fades out
  // from wherever the fade is, then stops the turn and hides the group.
  static void Spin(eng::CanvasGroup* group, eng::Transform* spinner, bool on);
};
