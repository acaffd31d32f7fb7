/*
 * Fades and scales a panel in from the values it was built with, and closes it by killing those
 * tweens and destroying the object 0.1 seconds later. Open and Close also set and clear isPopupOn
 * when there is a play manager, while Close_Popup removes the popup without touching that flag.
 */
#include "ui/popup_base.h"

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"

void PopupBase::Open() {
  if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = true;
  if (canvasGroup) eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic);
  if (popup) eng::DOScale(popup.get(), 1.f, 0.15f).SetEase(eng::Ease::OutCubic);
}

void PopupBase::StopAndRemove() {
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
  if (popup) eng::Tweens::Kill(popup.get());
  eng::Object::Destroy(gameObject(), 0.1f);
}

void PopupBase::Close() {
  if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = false;
  StopAndRemove();
}

void PopupBase::Close_Popup() { StopAndRemove(); }

void PopupExit::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) Close();
}

void PopupExit::Click_Okay() {
  // A second click does nothing, so the quit steps run once per popup.
  if (isQuit) return;
  isQuit = true;
  if (GameManager* gm = GameManager::Instance()) {
    // Releasing the analytics app: nothing more is sent after this.
    if (gm->firebaseInitialized) gm->firebaseInitialized = false;
    gm->RefreshNotifications();
  }
  if (eng::Engine* e = eng::Engine::Instance()) e->Quit();
  eng::Debug::Log("Quit");
}
