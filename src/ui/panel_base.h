#pragma once
// Base of the home screen's full-screen panels: open and close with their sounds, and the back
// key closes the open one.
#include "engine/canvas.h"
#include "engine/object.h"

class PanelBase : public eng::Component {
 public:
  bool isOpen = false;
  eng::Ref<eng::CanvasGroup> canvasGroup;

  virtual void UIReset();
  virtual void SetData() {}
  virtual void Open();
  virtual void Back() {}
  virtual void Close();
  virtual void CloseForTournament();

  void Update() override;

 private:
  void MarkClosed();
};
