/*
 * Builds the store into the home, play and boards scenes and installs a service component through
 * which shared screens reach it. Each scene function registers the "store" popup with a popup
 * manager; the home also builds a store page, which is preferred over the popup as the one behind
 * the service. The component sits on the store's own object and leaves the service slot when it is
 * destroyed.
 */
#include "store/store_scenes.h"

#include <string>

#include "core/services_store.h"
#include "engine/log.h"
#include "engine/object.h"
#include "store/store_screen.h"
#include "ui/popup_manager.h"

namespace {

// What the shared screens ask of the store, answered by the scene's store while it lives.
class SceneStoreServices : public eng::Component, public StoreServices {
 public:
  eng::Ref<Kvo::StoreScreen> store;
  // Without this the slot would still point to a destroyed component.
  void OnDestroy() override { StoreServices::Slot::Uninstall(this); }
  bool WantsUpdate() const override { return false; }
  // Only chooses: a theme the player does not own is neither bought nor chosen here.
  void Buy_Select_Theme(int index) override {
    if (store && StoreServices::IsThemeOwned(index)) store->Buy_Select_Theme(index);
  }
};

// The store is set before Install, so the service cannot be reached through the slot while it has
// no store.
void Offer(Kvo::StoreScreen* store) {
  auto* services = store->gameObject()->AddComponent<SceneStoreServices>();
  services->store = store;
  StoreServices::Slot::Install(store->gameObject(), services);
}

// Returns null when there is no layer or no manager, and callers then offer no popup. The popup
// joins the manager's list before it is initialized.
Kvo::StorePopup* RegisterPopup(eng::Transform* layer, const char* scene) {
  Kvo::PopupManager* manager = layer ? layer->GetComponent<Kvo::PopupManager>() : nullptr;
  if (!manager) manager = Kvo::PopupManager::Current();
  if (!layer || !manager) {
    eng::Debug::LogError(std::string("[Store] No popup layer in ") + scene + "; \"store\" is not registered");
    return nullptr;
  }
  Kvo::StorePopup* popup = Kvo::StorePopup::Build(layer);
  manager->popupInfos.push_back({Kvo::StorePopup::kPopupId, eng::Ref<Kvo::Popup>(popup)});
  popup->Initialize();
  return popup;
}

}  // namespace

void AddStoreToHomeScene() {
  eng::GameObject* pageObject = eng::GameObject::Find("SafeArea/Scroll-Snap/Content/Page_Store");
  eng::Transform* frame = pageObject ? pageObject->transform()->Find("Frame_Store") : nullptr;
  // A missing page object or frame ends in a null page, which is logged and does not stop the
  // popup.
  Kvo::StoreHome* page = frame ? Kvo::StoreHome::Build(frame) : nullptr;
  if (!page) eng::Debug::LogError("[Store] The home scene has no store page");
  eng::GameObject* popups = eng::GameObject::Find("SafeArea/Popups");
  Kvo::StorePopup* popup = RegisterPopup(popups ? popups->transform() : nullptr, "the home scene");
  // One store at most is offered per scene. With neither page nor popup, no service is installed.
  if (page)
    Offer(page);
  else if (popup)
    Offer(popup);
}

void AddStoreToPlayScene() {
  eng::GameObject* canvas = eng::GameObject::Find("PopupCanvas");
  if (Kvo::StorePopup* popup = RegisterPopup(canvas ? canvas->transform() : nullptr, "the play scene")) Offer(popup);
}

// Looks for the same canvas name as the play scene; the scene name in the log tells the two apart.
void AddStoreToBoardsScene() {
  eng::GameObject* canvas = eng::GameObject::Find("PopupCanvas");
  if (Kvo::StorePopup* popup = RegisterPopup(canvas ? canvas->transform() : nullptr, "the boards scene")) Offer(popup);
}
