#include "store/store_scenes.h"

#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "store/store_screen.h"
#include "ui/popup_manager.h"

namespace {

void RegisterPopup(eng::Transform* layer, const char* scene) {
  Kvo::PopupManager* manager = layer ? layer->GetComponent<Kvo::PopupManager>() : nullptr;
  if (!manager) manager = Kvo::PopupManager::Current();
  if (!layer || !manager) {
    eng::Debug::LogError(std::string("[Store] No popup layer in ") + scene + "; \"store\" is not registered");
    return;
  }
  Kvo::StorePopup* popup = Kvo::StorePopup::Build(layer);
  manager->popupInfos.push_back({Kvo::StorePopup::kPopupId, eng::Ref<Kvo::Popup>(popup)});
  popup->Initialize();
}

}  // namespace

void AddStoreToHomeScene() {
  eng::GameObject* page = eng::GameObject::Find("SafeArea/Scroll-Snap/Content/Page_Store");
  eng::Transform* frame = page ? page->transform()->Find("Frame_Store") : nullptr;
  if (frame)
    Kvo::StoreHome::Build(frame);
  else
    eng::Debug::LogError("[Store] The home scene has no store page");
  eng::GameObject* popups = eng::GameObject::Find("SafeArea/Popups");
  RegisterPopup(popups ? popups->transform() : nullptr, "the home scene");
}

void AddStoreToPlayScene() {
  eng::GameObject* canvas = eng::GameObject::Find("PopupCanvas");
  RegisterPopup(canvas ? canvas->transform() : nullptr, "the play scene");
}
