#pragma once
// The HUD's restart panel, shown after the continue offer was declined: play again or go home.
// Every activation of its object fades it in and grows its two buttons after a short pause, so
// they cannot be tapped by a tap meant for the popup before.
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/task.h"

class PopupGameRestart : public eng::Component {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::GameObject> buttonHome;
  eng::Ref<eng::GameObject> buttonRestart;
  int gameMode = 0;

  // Builds the panel under `parent`, inactive, with its buttons bound to the HUD's restart and
  // home operations.
  static PopupGameRestart* Build(eng::Transform* parent);

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

  void UIReset();
  void Open();

 private:
  eng::Task _Defer_CheckButtons(float delay);
  void StopTweens();
  uint64_t revealTask_ = 0;
};
