#pragma once
// Small popups of the older generation: a panel that grows and fades in, and closes by going
// away; PopupExit is the quit confirmation.
#include "engine/canvas.h"
#include "engine/object.h"

class PopupBase : public eng::Component {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::RectTransform> popup;

  void Open();
  virtual void Close();
  virtual void Close_Popup();
  bool WantsUpdate() const override { return false; }

 protected:
  void StopAndRemove();
};

class PopupExit : public PopupBase {
 public:
  bool isQuit = false;
  void Update() override;
  bool WantsUpdate() const override { return true; }
  void Click_Okay();
};
