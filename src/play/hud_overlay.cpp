#include "play/hud_overlay.h"

#include "core/play_manager.h"

#if __has_include("ui/common_ui.h")
#define HUD_HAS_UI_FRAMEWORK 1
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/game_popup_manager.h"
#include "ui/pool_manager.h"
#include "ui/popup_manager.h"
#else
#define HUD_HAS_UI_FRAMEWORK 0
#endif

#if HUD_HAS_UI_FRAMEWORK
namespace {
CoinGem* CoinBar() {
  PlayManager* pm = PlayManager::Instance();
  CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr;
  return ui ? ui->_CoinGem.get() : nullptr;
}
}  // namespace

bool HudOverlay::HasOverlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->commonUI;
}
void HudOverlay::ShowCoinBar() {
  if (CoinGem* bar = CoinBar()) bar->Show();
}
void HudOverlay::HideCoinBar() {
  if (CoinGem* bar = CoinBar()) bar->Hide();
}
void HudOverlay::HideCoinBarDelay() {
  if (CoinGem* bar = CoinBar()) bar->HideDelay();
}
bool HudOverlay::CoinBarShown() {
  CoinGem* bar = CoinBar();
  return bar && bar->isActiveAndEnabled();
}
void HudOverlay::ShowPopup(const std::string& id) {
  if (Kvo::PopupManager* m = Kvo::PopupManager::Current()) m->Show(id);
}
void HudOverlay::ShowTemplatePopup(const std::string& field) {
  if (GamePopupManager* m = GamePopupManager::Instance())
    if (GamePopupTemplate* t = m->Field(field)) t->Show(false, nullptr);
}
void HudOverlay::HideTemplatePopup(const std::string& field) {
  if (GamePopupManager* m = GamePopupManager::Instance())
    if (GamePopupTemplate* t = m->Field(field))
      if (GamePopup* popup = t->GetObject()) popup->Hide();
}

void ComboPool::CreatePool(const eng::Prefab& comboTemplate) { PoolManager::CreatePool(comboTemplate, 10, false, 0); }
eng::GameObject* ComboPool::Spawn(const eng::Prefab& comboTemplate, eng::Vector3 position) {
  return PoolManager::Spawn(comboTemplate, position);
}
void ComboPool::Despawn(eng::GameObject* instance) { PoolManager::Despawn(instance); }

#else

bool HudOverlay::HasOverlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->commonUI;
}
void HudOverlay::ShowCoinBar() {
  if (PlayManager* pm = PlayManager::Instance())
    if (pm->commonUI) pm->commonUI->RefreshCoinText();
}
void HudOverlay::HideCoinBar() {}
void HudOverlay::HideCoinBarDelay() {}
bool HudOverlay::CoinBarShown() { return false; }
void HudOverlay::ShowPopup(const std::string&) {}
void HudOverlay::ShowTemplatePopup(const std::string&) {}
void HudOverlay::HideTemplatePopup(const std::string&) {}

void ComboPool::CreatePool(const eng::Prefab&) {}
eng::GameObject* ComboPool::Spawn(const eng::Prefab& comboTemplate, eng::Vector3 position) {
  eng::GameObject* go = eng::GameObject::Instantiate(comboTemplate, nullptr);
  if (go) go->transform()->SetPosition(position);
  return go;
}
void ComboPool::Despawn(eng::GameObject* instance) {
  if (instance) eng::Object::Destroy(instance);
}
#endif
