#pragma once
// The first screen: on the very first run it asks for consent, then it shows the logo and moves
// on to the title screen.
#include "core/ctr_base.h"
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/task.h"

class CtrSplash : public CtrBase {
 public:
  // Set by the scene: the logo (faded through its canvas group) and the consent panel.
  eng::Ref<eng::CanvasGroup> logoImage;
  eng::Ref<eng::GameObject> ConsentSetting;

  // Unlike the other screens it does not register with the scene flow, so the splash itself
  // does not create it before the logo has been shown.
  void Awake() override;
  void Start() override;

  // The consent panel's buttons.
  void ButtonClick_Start_Playing();
  void ButtonClick_Not_Now();
  void Click_TermsOfService();
  void Click_PrivacyPolicy();

  // The logo's fade in and hold, then the moment the fade-out used to take (seconds).
  static constexpr float kFadeIn = 0.25f;
  static constexpr float kHold = 2.f;
  static constexpr float kHandOff = 0.2f;

 private:
  void StartLogo();
  eng::Task LogoSequence();
  eng::Task _DeferWait(float seconds);
  bool logoStarted_ = false;
};
