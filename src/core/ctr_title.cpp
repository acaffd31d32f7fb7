/*
 * Runs the title screen as one coroutine: it shows the spinner, fills in the version, starts a
 * sign-in if one is remembered, pauses, fades the spinner out and loads the next scene. The stored
 * tutorial flag alone picks that scene. SetLoading drives the spinner with two tweens, an endless
 * turn and a fade.
 */
#include "core/ctr_title.h"

#include "core/data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/prefs.h"

void CtrTitle::Start() {
  StartCoroutine(TitleSequence());
  CtrBase::Start();
}

void CtrTitle::OnDestroy() {
  spin_.Kill();
  fade_.Kill();
}

eng::Task CtrTitle::TitleSequence() {
  SetLoading(true);
  if (appVersion) appVersion->text = "Version: " + Data::version;
  // The sign-in is started but not waited for, so its outcome has no influence on the pause or the
  // choice of scene.
  if (eng::PlayerPrefs::HasKey("GPGS_auto_login") && eng::PlayerPrefs::GetInt("GPGS_auto_login", 0) == 1)
    if (GameManager* gm = GameManager::Instance()) gm->LogIn_GameService();
  co_await eng::Delay(kPause);
  SetLoading(false);

  PlayManager* flow = PlayManager::Instance();
  if (!flow) co_return;
  const bool tutorialDone =
      eng::PlayerPrefs::HasKey("complete_the_tutorial") && eng::PlayerPrefs::GetInt("complete_the_tutorial", 0) == 1;
  if (!tutorialDone) {
    if (GameManager* gm = GameManager::Instance()) {
      // Set before LoadScene, so the mode is already chosen when the play scene comes up.
      gm->game_mode = 3;
      gm->LogEvent_FirebaseAnalytics_click_home_play_mode();
      gm->SetGameStatus(GameManager::GameState::Home_Button_Play);
    }
    flow->LoadScene(Data::scene_play);
  } else {
    flow->LoadScene(Data::scene_home);
  }
}

void CtrTitle::SetLoading(bool on) {
  eng::CanvasGroup* group = loadingAnim.get();
  if (!group) return;
  eng::Ref<eng::CanvasGroup> ref(group);
  // A fade in the other direction may still be running, and two of them would fight over the same
  // alpha.
  fade_.Kill();
  if (on) {
    group->gameObject()->SetActive(true);
    eng::Transform* ring = group->transform()->Find("Loading");
    // A ring that is already turning keeps its tween, so switching on twice does not stack a
    // second turn.
    if (!spin_.IsActive() && ring) {
      // Relative and incremental, each loop adds another -360 to where the last one ended, so the
      // ring turns on without a jump.
      spin_ = eng::Tween::To(ring, [ring] { return ring->localRotation(); }, [ring](float z) { ring->SetLocalRotation(z); },
                             -360.f, 1.f)
                  .SetRelative()
                  .SetEase(eng::Ease::Linear)
                  .SetLoops(-1, eng::LoopType::Incremental)
                  .SetUpdate(true);
    }
    fade_ = eng::Tween::To(group, [ref] { return ref ? ref->alpha : 0.f; }, [ref](float a) { if (ref) ref->alpha = a; }, 1.f,
                           0.25f)
                .SetEase(eng::Ease::OutSine)
                .SetUpdate(true);
  } else {
    // Handed to the completion callback so the ring keeps turning while it fades and stops only
    // once it is invisible.
    eng::Tween spin = spin_;
    fade_ = eng::Tween::To(group, [ref] { return ref ? ref->alpha : 0.f; }, [ref](float a) { if (ref) ref->alpha = a; }, 0.f,
                           0.15f)
                .SetEase(eng::Ease::OutSine)
                .SetUpdate(true)
                .OnComplete([ref, spin] {
                  spin.Kill();
                  if (ref) ref->gameObject()->SetActive(false);
                });
    spin_ = eng::Tween();
  }
}
