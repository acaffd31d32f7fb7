#pragma once
// A popup opened by id through the scene's PopupManager: it owns its state, fades or zooms in,
// fades out, and calls back whoever opened it when it closes.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/animation_curve.h"
#include "ui/ui_widget.h"

namespace Kvo {

// What a caller hands to a popup, and what a closing popup hands back (nothing = empty).
using PopupData = std::vector<std::any>;

class Popup : public UIWidget {
 public:
  enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };
  enum class AnimType { Fade = 0, Zoom = 1 };
  using PopupClosed = std::function<void(bool cancelled, const PopupData& outData)>;

  bool canAndroidBackClosePopup = true;
  float animDuration = 0.25f;
  AnimType animType = AnimType::Fade;
  eng::AnimationCurve animCurve;
  eng::Ref<eng::RectTransform> animContainer;
  bool isInitialized = false;
  State state = State::Hidden;
  PopupClosed callback;

  bool CanAndroidBackClosePopup() const { return canAndroidBackClosePopup; }

  // Starts hidden: inactive, transparent.
  virtual void Initialize();
  void Show() { Show({}, nullptr); }
  // False, changing nothing, unless the popup is hidden.
  bool Show(const PopupData& inData, PopupClosed closed);
  void Hide(bool cancelled) { Hide(cancelled, {}); }
  void Hide(bool cancelled, const PopupData& outData);
  void HideWithAction(const std::string& action) { Hide(false, PopupData{action}); }

  virtual void OnShowing(const PopupData& inData) { (void)inData; }
  // The back key while this is the newest popup: closes it when the popup allows that.
  virtual void OnBackKey() {
    if (canAndroidBackClosePopup) Hide(true);
  }
  // Reports the closing to the scene's manager; an override that wants to leave the manager's
  // list calls this one.
  virtual void OnHiding();

  // The zoom curve of the game's popups: a quick grow that overshoots a little and settles.
  static eng::AnimationCurve ZoomCurve();

  bool WantsUpdate() const override { return false; }

 private:
  void DoFadeAnim();
  void DoZoomAnim();
};

}  // namespace Kvo
