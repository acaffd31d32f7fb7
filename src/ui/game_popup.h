#pragma once
// The older popup framework: a popup is shown from a template held in a field of the scene's
// GamePopupManager (a copy is made under the manager), plays "Open" and "Close" on its animator
// behind the manager's fader, and goes away half a second after it starts closing. A popup that
// was placed in the scene instead of copied is only hidden, so it can be shown again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/event.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/object.h"
#include "engine/task.h"

class GamePopupManager;

class GamePopup : public eng::Component {
 public:
  using Callback = std::function<void()>;

  eng::Ref<eng::Animator> animator;
  bool noFade = false;
  bool halfFade = false;
  eng::Ref<eng::Button> backButton;
  static inline Event<std::string> OnShowPopup;
  static inline Event<std::string> OnHidePopup;
  // Called by OnHideEvent, in the order added.
  std::vector<Callback> OnHide;
  // Set on copies made from a template; scene popups keep false.
  bool isCopy = false;

  virtual void ShowBeforeAnimation() {}
  virtual void AfterShowAnimation() {}
  virtual void BackButton();

  // Shows this popup where it is (a popup placed in the scene).
  GamePopup* Show(bool createNewAnyway, Callback onHide);
  // Hides this popup and shows the manager's field `popupName` once it has closed.
  void Show(const std::string& popupName);
  void Hide();
  void ShowAnimation();
  void HideAnimation();
  // The end of the close animation: the closed callbacks, then the popup goes.
  void OnHideEvent();
  void OpenScene(const std::string& scene);
  void RestartLevel() {}
  void SpendLife(bool checkLife) { (void)checkLife; }
  void QuitLevel() { OpenScene(""); }
  GamePopupManager* gamePopupManager() const;

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  // The open and close motions of the game's popups, as an animator on `root`: the panel
  // grows in with a small overshoot while the popup fades in, and shrinks and fades out on
  // "Close", whose end runs OnHideEvent.
  static eng::Animator* AddOpenCloseAnimator(eng::GameObject* root, eng::Transform* panel);

  // The shared part of showing: fader, name, callback, animation, events, board flag.
  void ShowShown(const std::string& popupName, Callback onHide, bool fadeIn);

 private:
  eng::Task _DeferAfterShow();
  eng::Task _DeferRemove(uint64_t generation);
  void Remove();
  uint64_t generation_ = 0;
};

// A template field of the manager: an object template (a copy is made under the manager when
// shown) or a popup placed in the scene.
class GamePopupTemplate {
 public:
  GamePopupTemplate() = default;
  GamePopupTemplate(eng::Prefab prefab) : prefab_(std::move(prefab)) {}
  GamePopupTemplate(GamePopup* scenePopup) : scene_(scenePopup) {}

  explicit operator bool() const { return static_cast<bool>(prefab_) || static_cast<bool>(scene_); }
  const std::string& name() const;
  // Nothing in the scene: an object template.
  bool IsTemplate() const { return static_cast<bool>(prefab_) && !scene_; }

  GamePopup* Show(bool createNewAnyway, GamePopup::Callback onHide);
  // The manager's child of this name, or a new copy of the template under the manager.
  GamePopup* GetPopup(bool createNewAnyway);
  bool IsActive() const;
  GamePopup* GetObject() const;

 private:
  eng::Prefab prefab_;
  eng::Ref<GamePopup> scene_;
};
