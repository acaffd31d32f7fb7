/*
 * Shows and closes popups that were placed in the scene or copied from a template under the
 * GamePopupManager. GamePopupTemplate::Show finds or makes the popup and hands it to ShowShown,
 * which fades, activates, names and animates it. Hide starts the Close animation and a removal
 * timer; OnHideEvent, called when the Close state built here ends, runs the OnHide callbacks and
 * removes the popup. Each showing and each finished close raises generation_, so a timer that
 * fires late does nothing.
 */
#include "ui/game_popup.h"

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/canvas.h"
#include "engine/log.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "ui/game_popup_manager.h"
#include "ui/popup_manager.h"

namespace {
// Longer than the 0.2 second Close motion of AddOpenCloseAnimator, so there OnHideEvent removes
// the popup first; the delay serves popups whose animation reports no end.
constexpr float kRemoveDelay = 0.5f;

SceneType CheckedSceneType() {
  PlayManager* pm = PlayManager::Instance();
  if (!pm) return SceneType::None;
  pm->SceneCheck();
  return pm->sceneType;
}

void SetBoardCovered(bool covered) {
  Kvo::PopupBoardEvents::Covered.Invoke(covered);
  if (GameManager* gm = GameManager::Instance()) gm->switch_ispopup = covered;
}
}  // namespace

void GamePopup::Awake() {
  if (!animator) animator = GetComponent<eng::Animator>();
}

GamePopupManager* GamePopup::gamePopupManager() const { return GamePopupManager::Instance(); }

void GamePopup::BackButton() {
  if (backButton) backButton->onClick.Invoke();
}

GamePopup* GamePopup::Show(bool createNewAnyway, Callback onHide) {
  (void)createNewAnyway;  // a scene popup is shown where it is
  ShowShown(gameObject()->name, std::move(onHide), !noFade && !halfFade);
  return this;
}

void GamePopup::ShowShown(const std::string& popupName, Callback onHide, bool fadeIn) {
  GamePopupManager* manager = gamePopupManager();
  if (fadeIn && manager) manager->FadeIn();
  ++generation_;  // a pending removal of an earlier showing no longer applies
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  gameObject()->name = popupName;
  // A reused popup still holds the callbacks of its last showing.
  OnHide.clear();
  if (onHide) OnHide.push_back(std::move(onHide));
  // ShowBeforeAnimation is virtual and may destroy the popup, so self is tested before the popup
  // is used again.
  eng::Ref<GamePopup> self(this);
  ShowBeforeAnimation();
  if (self) ShowAnimation();
  if (!self) return;
  OnShowPopup.Invoke(popupName);
  if (CheckedSceneType() == SceneType::Play) SetBoardCovered(true);
}

void GamePopup::Show(const std::string& popupName) {
  // The next popup opens from OnHideEvent, after this one has closed. The manager is looked up at
  // that time because it may be gone by then.
  OnHide.push_back([popupName] {
    if (GamePopupManager* m = GamePopupManager::Instance()) m->Show(popupName);
  });
  Hide();
}

void GamePopup::Hide() {
  if (GamePopupManager* m = gamePopupManager()) m->HideMask();
  OnHidePopup.Invoke(gameObject()->name);
  HideAnimation();
}

// Without an animator that has an "Open" parameter the popup just appears, and AfterShowAnimation
// is not called.
void GamePopup::ShowAnimation() {
  if (animator && animator->HasParameter("Open")) {
    animator->SetTrigger("Open");
    RunTask(_DeferAfterShow());
  }
}

eng::Task GamePopup::_DeferAfterShow() {
  // A short wait only: the 0.35 second motion of AddOpenCloseAnimator is still playing when
  // AfterShowAnimation runs.
  co_await eng::Delay(0.01f);
  AfterShowAnimation();
}

void GamePopup::HideAnimation() {
  if (animator) {
    if (animator->HasParameter("Close")) animator->SetTrigger("Close");
    animator->Play("Close");
  }
  const SceneType scene = CheckedSceneType();
  // Home allows for one more GamePopup than other scenes. The closing popup is still in the scene
  // and is counted too: in Home a count of 2 clears the fader and 3 leaves it up for the popups
  // that stay, while elsewhere only a count of 1 clears it.
  const int extra = scene == SceneType::Home ? 1 : 0;
  const int count = static_cast<int>(eng::Object::FindObjectsOfType<GamePopup>().size());
  if (scene == SceneType::Play && count <= 1) SetBoardCovered(false);
  const std::string& name = gameObject()->name;
  if (GamePopupManager* m = gamePopupManager()) {
    if (!noFade && count <= extra + 1) {
      m->FadeOut(name, nullptr);
      if (name == "popup_boosters_shop_menu") m->FadeOut_Half(name, nullptr);
    }
    if (name == "popup_coins_shop_menu" && count >= extra + 2) m->FadeOut_Half(name, nullptr);
  }
  RunTask(_DeferRemove(generation_));
}

eng::Task GamePopup::_DeferRemove(uint64_t generation) {
  co_await eng::Delay(kRemoveDelay);
  if (generation == generation_) Remove();
}

void GamePopup::Remove() {
  if (isCopy)
    eng::Object::Destroy(gameObject());
  else
    gameObject()->SetActive(false);
}

void GamePopup::OnHideEvent() {
  // Loops over a copy, because a callback may change OnHide while the loop runs.
  auto callbacks = OnHide;
  eng::Ref<GamePopup> self(this);
  for (auto& cb : callbacks)
    if (cb) cb();
  if (self) {
    // The timer started by HideAnimation may still be pending and must find a different number.
    ++generation_;
    Remove();
  }
}

void GamePopup::OpenScene(const std::string& scene) {
  (void)scene;
  OnHide.push_back([] {});
  Hide();
}

eng::Animator* GamePopup::AddOpenCloseAnimator(eng::GameObject* root, eng::Transform* panel) {
  auto* group = root->GetComponent<eng::CanvasGroup>();
  if (!group) group = root->AddComponent<eng::CanvasGroup>();
  auto* anim = root->AddComponent<eng::Animator>();
  anim->unscaledTime = true;  // popups also open over a paused game
  eng::Ref<eng::CanvasGroup> g(group);
  eng::Ref<eng::Transform> p(panel);
  eng::Ref<eng::Animator> a(anim);
  anim->AddState("Idle");
  // Resets alpha and scale first, since an earlier Close leaves them at 0 and 0.85. The fade is
  // joined to the scale, so the state lasts 0.35 seconds, the longer of the two.
  anim->AddState("Open", [g, p](eng::Sequence& s) {
    if (g) g->alpha = 0;
    if (p) p->SetLocalScale({0.6f, 0.6f, 1});
    s.Append(eng::DOFade(g.get(), 1, 0.2f).SetEase(eng::Ease::OutCubic));
    s.Join(eng::DOScale(p.get(), 1.f, 0.35f).SetEase(eng::Ease::OutBack));
  });
  eng::Ref<eng::GameObject> owner(root);
  anim->AddState("Close", [g, p](eng::Sequence& s) {
        s.Append(eng::DOScale(p.get(), 0.85f, 0.2f).SetEase(eng::Ease::InBack));
        s.Join(eng::DOFade(g.get(), 0, 0.2f).SetEase(eng::Ease::InCubic));
      })
      // Closing sets the trigger and plays the state at once; the trigger must not linger
      // and close the popup again the next time it opens.
      .OnEnter([a] {
        if (a) a->ResetTrigger("Close");
      })
      // The end of the close animation.
      .OnEnd([owner] {
        if (owner)
          if (auto* popup = owner->GetComponent<GamePopup>()) popup->OnHideEvent();
      });
  anim->AddAnyStateTransition("Open").OnTrigger("Open").CanTransitionToSelf(false);
  anim->AddAnyStateTransition("Close").OnTrigger("Close").CanTransitionToSelf(false);
  return anim;
}

// --- template fields -------------------------------------------------------------------

const std::string& GamePopupTemplate::name() const {
  // The method returns a reference, so the empty case needs a string that outlives the call.
  static const std::string none;
  if (scene_) return scene_->gameObject()->name;
  return prefab_ ? prefab_.name : none;
}

GamePopup* GamePopupTemplate::GetPopup(bool createNewAnyway) {
  GamePopupManager* manager = GamePopupManager::Instance();
  if (!manager) {
    eng::Debug::LogError("[GamePopupManager] No popup manager in the scene to show " + name());
    return nullptr;
  }
  if (!createNewAnyway)
    if (GamePopup* existing = GetObject()) return existing;
  eng::GameObject* copy = eng::GameObject::Instantiate(prefab_, manager->transform());
  if (!copy) return nullptr;
  auto* popup = copy->GetComponent<GamePopup>();
  if (!popup) {
    eng::Debug::LogError("[GamePopupManager] The template " + name() + " has no GamePopup");
    eng::Object::Destroy(copy);
    return nullptr;
  }
  popup->isCopy = true;
  return popup;
}

// True for a deactivated child as well, as GetObject does not test whether the child is active.
bool GamePopupTemplate::IsActive() const { return GetObject() != nullptr; }

GamePopup* GamePopupTemplate::GetObject() const {
  GamePopupManager* manager = GamePopupManager::Instance();
  if (!manager) return nullptr;
  for (eng::Transform* child : manager->transform()->children()) {
    eng::GameObject* go = child->gameObject();
    // A copy marked for destruction can still be among the children; matching it would hand out a
    // popup about to vanish.
    if (go->name == name() && !go->IsDestroyRequested())
      if (auto* p = go->GetComponent<GamePopup>()) return p;
  }
  return nullptr;
}

GamePopup* GamePopupTemplate::Show(bool createNewAnyway, GamePopup::Callback onHide) {
  if (scene_) return scene_->Show(createNewAnyway, std::move(onHide));
  if (!prefab_) {
    eng::Debug::LogError("[GamePopupManager] The popup field holds no template");
    return nullptr;
  }
  // ShowShown gives the copy the template's name, which is what GetObject looks for the next time.
  GamePopup* shown = GetPopup(createNewAnyway);
  if (!shown) return nullptr;
  // A copy carries the template's own flags.
  shown->ShowShown(prefab_.name, std::move(onHide), !shown->noFade && !shown->halfFade);
  return shown;
}
