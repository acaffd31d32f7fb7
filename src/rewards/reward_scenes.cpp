#include "rewards/reward_scenes.h"

#include <string>

#include "core/game_manager.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/task.h"
#include "rewards/reward_granted_popup.h"
#include "ui/popup_manager.h"

namespace {

Kvo::PopupManager* ManagerOf(eng::Transform* layer) {
  Kvo::PopupManager* manager = layer ? layer->GetComponent<Kvo::PopupManager>() : nullptr;
  return manager ? manager : Kvo::PopupManager::Current();
}

template <class T>
T* Register(eng::Transform* layer, const std::string& id, const char* scene) {
  Kvo::PopupManager* manager = ManagerOf(layer);
  if (!layer || !manager) {
    eng::Debug::LogError(std::string("[Rewards] No popup layer in ") + scene + "; \"" + id + "\" is not registered");
    return nullptr;
  }
  T* popup = T::Build(layer);
  manager->popupInfos.push_back({id, eng::Ref<Kvo::Popup>(popup)});
  popup->Initialize();
  return popup;
}

// The last day of the seven-day reward is paid by the reward-granted popup; when the game was
// left before that claim, the home offers it again.
class PendingRewards : public eng::Component {
 public:
  void Start() override { RunTask(Offer()); }
  bool WantsUpdate() const override { return false; }

 private:
  eng::Task Offer() {
    co_await eng::Delay(0.6f);
    const int index = eng::PlayerPrefs::GetInt(Kvo::RewardGrantedPopup::kPendingDay7Key, 0);
    if (index != 7 && index != 8) co_return;
    GameManager* gm = GameManager::Instance();
    Kvo::PopupManager* popups = Kvo::PopupManager::Current();
    Kvo::Popup* popup = popups ? popups->GetPopupById(Kvo::RewardGrantedPopup::kPopupId) : nullptr;
    if (!gm || !popup || popup->state != Kvo::Popup::State::Hidden) co_return;
    gm->indexReward_Granted = index;
    popups->Show(Kvo::RewardGrantedPopup::kPopupId);
  }
};

eng::Transform* Layer(const char* path) {
  eng::GameObject* go = eng::GameObject::Find(path);
  return go ? go->transform() : nullptr;
}

}  // namespace

void AddRewardsToHomeScene() {
  eng::Transform* layer = Layer("SafeArea/Popups");
  if (Register<Kvo::RewardGrantedPopup>(layer, Kvo::RewardGrantedPopup::kPopupId, "the home scene") && layer)
    layer->gameObject()->AddComponent<PendingRewards>();
}

void AddRewardsToPlayScene() {
  Register<Kvo::RewardGrantedPopup>(Layer("PopupCanvas"), Kvo::RewardGrantedPopup::kPopupId, "the play scene");
}
