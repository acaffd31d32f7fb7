/*
 * Builds the daily-bonus popups under a scene's popup layer, lists them with a popup manager, and
 * adds the home page's edge buttons that open them. Both scene functions go through Register,
 * which needs the layer to exist already, so the scene's objects must be built first. In the home,
 * a component on the layer waits a moment and then offers a reward that was left unclaimed, found
 * by its key in the preferences. The popups are reached by id through the manager, so an id that
 * was not registered simply yields no offer.
 */
#include "rewards/reward_scenes.h"

#include <functional>
#include <string>

#include "core/game_manager.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/task.h"
#include "engine/ui_builder.h"
#include "rewards/daily_reward_7days.h"
#include "rewards/daily_spin.h"
#include "rewards/daily_reward_weekly.h"
#include "home/ctr_home.h"
#include "rewards/reward_granted_popup.h"
#include "ui/ui_style.h"
#include "ui/popup_manager.h"

namespace {

// Prefers the manager on the layer itself, so that a popup is listed with its own scene; the
// current manager is the fallback. Either may be missing, so the result can be null.
Kvo::PopupManager* ManagerOf(eng::Transform* layer) {
  Kvo::PopupManager* manager = layer ? layer->GetComponent<Kvo::PopupManager>() : nullptr;
  return manager ? manager : Kvo::PopupManager::Current();
}

// T needs a static Build(layer) and a popup type that the manager can list. The popup joins the
// list before Initialize runs. A null result means that nothing was built.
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
  // Offers at most one reward per arrival. An open spin prize comes first and ends the task, so a
  // pending seven-day reward then waits for a later arrival.
  eng::Task Offer() {
    // This component is added before the later popups are registered; the wait lets
    // AddRewardsToHomeScene finish, so the lookups by id below can find them.
    co_await eng::Delay(0.6f);
    Kvo::PopupManager* manager = Kvo::PopupManager::Current();
    // A spin whose prize was not taken: its popup shows the saved prize again.
    if (manager && eng::PlayerPrefs::HasKey(PopupBonusSpin::kPrizeKey)) {
      if (auto* prize = dynamic_cast<PopupRewardPopup*>(manager->GetPopupById(PopupRewardPopup::kPopupId));
          prize && prize->state == Kvo::Popup::State::Hidden) {
        // The prize is set before Show, so the popup opens with the saved one.
        prize->SetPrize(spin::Decode(eng::PlayerPrefs::GetInt(PopupBonusSpin::kPrizeKey, -1)));
        manager->Show(PopupRewardPopup::kPopupId);
        co_return;
      }
    }
    // 0 means that nothing is pending. With the built-in amounts, 7 leads to 500 coins and 8 to
    // 1000; other values are ignored.
    const int index = eng::PlayerPrefs::GetInt(Kvo::RewardGrantedPopup::kPendingDay7Key, 0);
    if (index != 7 && index != 8) co_return;
    GameManager* gm = GameManager::Instance();
    Kvo::PopupManager* popups = Kvo::PopupManager::Current();
    Kvo::Popup* popup = popups ? popups->GetPopupById(Kvo::RewardGrantedPopup::kPopupId) : nullptr;
    // Leaving here does not touch the key, so the reward is offered again at a later arrival.
    if (!gm || !popup || popup->state != Kvo::Popup::State::Hidden) co_return;
    // Must be written before Show, because the popup takes the reward to pay from this field.
    gm->indexReward_Granted = index;
    popups->Show(Kvo::RewardGrantedPopup::kPopupId);
  }
};

eng::Transform* Layer(const char* path) {
  eng::GameObject* go = eng::GameObject::Find(path);
  return go ? go->transform() : nullptr;
}

}  // namespace

// A round button of the home page's right edge that opens a daily bonus.
eng::Button* EdgeButton(eng::Transform* page, const char* name, const char* icon, float x, float y, eng::Color color,
                        std::function<void()> onClick) {
  using UB = eng::UIBuilder;
  // The callers place their buttons at y 240, 370 and 500, so buttons 120 high keep a gap of 10.
  return UiStyle::AddIconButton(name, page, UB::FromTopLeft(x, y, 120, 120), icon, color, std::move(onClick));
}

// The popups and the buttons do not depend on the same object: without the layer the buttons are
// still built, and without the page the popups stay registered.
void AddRewardsToHomeScene() {
  eng::Transform* layer = Layer("SafeArea/Popups");
  if (Register<Kvo::RewardGrantedPopup>(layer, Kvo::RewardGrantedPopup::kPopupId, "the home scene") && layer)
    layer->gameObject()->AddComponent<PendingRewards>();
  Register<CalendarPopup_7days>(layer, CalendarPopup_7days::kPopupId, "the home scene");
  Register<PopupBonusSpin>(layer, PopupBonusSpin::kPopupId, "the home scene");
  Register<PopupRewardPopup>(layer, PopupRewardPopup::kPopupId, "the home scene");
  Register<PopupDailyReward>(layer, PopupDailyReward::kPopupId, "the home scene");
  // The service outlives the scene; the home controller asks it on arrival.
  CalendarManager::Instance();

  eng::Transform* page = Layer("SafeArea/Scroll-Snap/Content/Page_Home");
  if (!page) {
    eng::Debug::LogError("[Rewards] The home scene has no home page; the daily bonuses have no buttons");
    return;
  }
  EdgeButton(page, "Btn_DailyReward_7days", "calendar", 984, 370, UiStyle::Warm(), [] { CalendarManager::Instance()->ShowCalendar(); });
  EdgeButton(page, "Btn_DailyReward_Weekly", "gift", 984, 500, UiStyle::Gold(), [] {
    if (CtrHome* home = eng::Object::FindObjectOfType<CtrHome>()) home->Show_popup_dailyReward();
  });
  // Starts with an empty callback, because its handler needs the component that is added to the
  // finished button.
  eng::Button* spinButton = EdgeButton(page, "Btn_BonusSpin", "spin_wheel", 984, 240, UiStyle::Accent(), {});
  auto* entry = spinButton->gameObject()->AddComponent<PopupBonusSpinButton>();
  // Both handlers below capture this reference and test it at each call, so they do nothing once
  // it is empty.
  eng::Ref<PopupBonusSpinButton> ref(entry);
  spinButton->onClick.AddListener([ref] {
    if (ref) ref->OnClick();
  });
  // Every spin refreshes the entry button's allowance.
  if (auto* wheel = layer ? dynamic_cast<PopupBonusSpin*>(ManagerOf(layer)->GetPopupById(PopupBonusSpin::kPopupId)) : nullptr)
    wheel->OnSpin.Subscribe([ref] {
      if (ref) ref->OnSpin();
    });
}

// No PendingRewards is added here, so a reward left unclaimed is offered again in the home only.
void AddRewardsToPlayScene() {
  Register<Kvo::RewardGrantedPopup>(Layer("PopupCanvas"), Kvo::RewardGrantedPopup::kPopupId, "the play scene");
}
