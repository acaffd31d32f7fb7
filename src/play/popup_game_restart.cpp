/*
 * Ties the panel's look to its activation: enabling resets it to invisible, then Open starts two
 * independent runs, a 0.15 s fade of the canvas group and a coroutine that reveals the buttons
 * about half a second later. The coroutine's handle is kept so that a new opening replaces a
 * reveal still under way. A tap on either button goes to CtrUI, which carries out the restart or
 * the way home.
 */
#include "play/popup_game_restart.h"

#include "core/game_manager.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"
#include "platform/haptics.h"
#include "play/ctr_ui.h"
#include "ui/ui_style.h"

namespace {

using UB = eng::UIBuilder;

void ScaleNow(const eng::Ref<eng::GameObject>& go, float s) {
  if (go) go->transform()->SetLocalScale({s, s, 1});
}

}  // namespace

void PopupGameRestart::OnEnable() {
  UIReset();
  Open();
}

void PopupGameRestart::OnDisable() { StopTweens(); }

// Tweens are found by their target: the group carries the fade and the two transforms carry the
// growth, so these three kills cover every tween started here.
void PopupGameRestart::StopTweens() {
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
  if (buttonHome) eng::Tweens::Kill(buttonHome->transform());
  if (buttonRestart) eng::Tweens::Kill(buttonRestart->transform());
}

void PopupGameRestart::UIReset() {
  if (canvasGroup) canvasGroup->alpha = 0;
  ScaleNow(buttonHome, 0);
  ScaleNow(buttonRestart, 0);
}

void PopupGameRestart::Open() {
  GameManager* gm = GameManager::Instance();
  gameMode = gm ? gm->game_mode : 0;
  // A reveal left from an earlier opening would switch the buttons off and on at its own times, in
  // the middle of this one.
  if (revealTask_) StopCoroutine(revealTask_);
  revealTask_ = StartCoroutine(_Defer_CheckButtons(0.01f));
  gameObject()->SetActive(true);
  if (canvasGroup) {
    eng::CanvasGroup* cg = canvasGroup.get();
    eng::Tweens::Kill(cg);
    eng::Tween::To(cg, [cg] { return cg->alpha; }, [cg](float a) { cg->alpha = a; }, 1.f, 0.15f)
        .SetEase(eng::Ease::OutCubic);
  }
}

eng::Task PopupGameRestart::_Defer_CheckButtons(float delay) {
  co_await eng::Delay(delay);
  // Counted from Open, the buttons go off at about 0.01 s, come back at 0.51 s still at scale 0,
  // and reach full size at 0.76 s.
  if (buttonHome) buttonHome->SetActive(false);
  if (buttonRestart) buttonRestart->SetActive(false);
  co_await eng::Delay(0.5f);
  for (eng::GameObject* b : {buttonHome.get(), buttonRestart.get()}) {
    if (!b) continue;
    b->SetActive(true);
    eng::DOScale(b->transform(), 1.f, 0.25f).SetEase(eng::Ease::OutCubic);
  }
  co_await eng::Delay(0.25f);
  // This also kills the group's fade, which by now is long finished (0.15 s against 0.76 s).
  StopTweens();
  // The reveal ends on full size whatever the frame timing was.
  ScaleNow(buttonHome, 1);
  ScaleNow(buttonRestart, 1);
  revealTask_ = 0;
}

PopupGameRestart* PopupGameRestart::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("Popup_Game_Restart", parent, UB::Stretch());
  // Inactive before the component is added, so OnEnable first runs on a later activation, when the
  // three references at the end of Build are set.
  root->SetActive(false);
  UiStyle::AddDimmer(root->transform());
  eng::Image* panel = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 40}, {820, 720}));
  eng::Transform* p = panel->transform();
  UiStyle::AddLocalizedLabel("Title", p, UB::Anchored({0.5f, 1}, {0, -130}, {700, 130}), "Popup_Restart_Title_ID", 80,
                             UiStyle::Ink());
  // Latched for the scene: a second tap never starts a second load.
  auto chosen = std::make_shared<bool>(false);
  eng::Button* restart = UiStyle::AddPillButton("buttonRestart", p, UB::Anchored({0.5f, 1}, {0, -360}, {560, 160}),
                                                UiStyle::Accent(), "Popup_Restart_Restart_ID", true, [chosen] {
                                                  if (*chosen) return;
                                                  // The latch closes only when the HUD exists; without
                                                  // it the tap does nothing and both buttons stay
                                                  // usable. Both handlers share the one flag, so a tap
                                                  // on home after restart is ignored.
                                                  if (CtrUI* ui = CtrUI::instance()) {
                                                    *chosen = true;
                                                    platform::Haptics::PlayEmphasis(1, 0);
                                                    ui->OnClick_Restart_PopupGameContinue();
                                                  }
                                                });
  eng::Button* home = UiStyle::AddPillButton("buttonHome", p, UB::Anchored({0.5f, 1}, {0, -560}, {560, 140}),
                                             UiStyle::Warm(), "Popup_Restart_Home_ID", true, [chosen] {
                                               if (*chosen) return;
                                               if (CtrUI* ui = CtrUI::instance()) {
                                                 *chosen = true;
                                                 platform::Haptics::PlayEmphasis(1, 0);
                                                 ui->OnClick_Home_PopupGameContinue();
                                               }
                                             });
  auto* cg = root->AddComponent<eng::CanvasGroup>();
  auto* panelComp = root->AddComponent<PopupGameRestart>();
  panelComp->canvasGroup = cg;
  panelComp->buttonRestart = restart->gameObject();
  panelComp->buttonHome = home->gameObject();
  return panelComp;
}
