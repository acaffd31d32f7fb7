/*
 * Drives the first screen from the consent question to the title scene. Start either opens the
 * panel or goes straight to the logo, and both answers on the panel end in the same StartLogo.
 * logoStarted_ makes that a one-way step, after which a coroutine fades the logo in, holds it and
 * has PlayManager load the next scene.
 */
#include "core/ctr_splash.h"

#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "platform/link_opener.h"

void CtrSplash::Awake() {
  if (logoImage) logoImage->alpha = 0;
}

void CtrSplash::Start() {
  // The presence of the key decides, not its value.
  if (eng::PlayerPrefs::HasKey("consentVerified")) {
    if (ConsentSetting) ConsentSetting->SetActive(false);
    StartLogo();
  } else {
    if (ConsentSetting) ConsentSetting->SetActive(true);
    if (GameManager* gm = GameManager::Instance()) gm->LogEvent_FirebaseAnalytics_EventConsentBegin();
  }
  // Stores an explicit false when there is no entry yet and leaves an existing choice alone.
  if (!eng::PlayerPrefs::HasKey("NotificationsOff")) GameData::SetNotificationsOff(false);
}

void CtrSplash::ButtonClick_Start_Playing() {
  // Once the logo has started, a repeated click must not record or log the consent a second time.
  if (logoStarted_) return;
  if (GameManager* gm = GameManager::Instance()) {
    gm->SetConsentStatus_True();
    gm->LogEvent_FirebaseAnalytics_EventConsentComplete();
  }
  if (ConsentSetting) ConsentSetting->SetActive(false);
  StartLogo();
}

void CtrSplash::ButtonClick_Not_Now() {
  if (logoStarted_) return;
  if (GameManager* gm = GameManager::Instance()) gm->SetConsentStatus_False();
  if (ConsentSetting) ConsentSetting->SetActive(false);
  StartLogo();
}

void CtrSplash::Click_TermsOfService() { platform::LinkOpener::Open(Data::url_terms_of_Service); }

void CtrSplash::Click_PrivacyPolicy() { platform::LinkOpener::Open(Data::url_policy); }

void CtrSplash::StartLogo() {
  if (logoStarted_) return;
  logoStarted_ = true;
  StartCoroutine(LogoSequence());
}

eng::Task CtrSplash::LogoSequence() {
  eng::CanvasGroup* logo = logoImage.get();
  if (logo) {
    eng::Ref<eng::CanvasGroup> ref(logo);
    eng::Tween::To(logo, [ref] { return ref ? ref->alpha : 0.f; }, [ref](float a) { if (ref) ref->alpha = a; }, 1.f, kFadeIn)
        .SetEase(eng::Ease::OutCubic);
    // A gentle settle into place while it fades in.
    eng::Transform* t = logo->transform();
    t->SetLocalScale(eng::Vector3(0.9f, 0.9f, 1.f));
    eng::Tween::To(t, [t] { return t->localScale(); }, [t](eng::Vector3 s) { t->SetLocalScale(s); }, eng::Vector3::one(), 0.45f)
        .SetEase(eng::Ease::OutBack);
  }
  // The logo stays up through the hand-off: the title screen draws it in the same place, so
  // the start reads as one screen instead of a logo, a blank and the logo again.
  co_await eng::Delay(kHold + kHandOff);
  // The tweens are not awaited, so the fade runs inside the 2.2 seconds just waited; with the
  // extra second below, the load comes after 3.2 seconds.
  PlayManager* flow = PlayManager::Instance();
  if (flow) flow->isFade = true;
  co_await _DeferWait(1.f);
  // Looked up again because the manager may have gone during the wait.
  if ((flow = PlayManager::Instance())) flow->LoadScene(Data::scene_title);
}

eng::Task CtrSplash::_DeferWait(float seconds) { co_await eng::Delay(seconds); }
