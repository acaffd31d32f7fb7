/*
 * Keeps the open popups in order and sends the back key to the newest. Show lists a popup once it
 * has accepted the showing, and the popup leaves the list by calling OnPopupHiding as it hides. In
 * the play scene both changes are announced through PopupBoardEvents, with Covered going false
 * only when the list is empty.
 */
#include "ui/popup_manager.h"

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "engine/log.h"
#include "ui/game_popup.h"
#include "ui/game_popup_manager.h"

namespace Kvo {

namespace {
bool InPlayScene() { return PlayManager::Instance() && PlayManager::Instance()->sceneType == SceneType::Play; }
}  // namespace

PopupManager* PopupManager::Current() {
  if (!Exists() && !eng::Object::FindObjectOfType<PopupManager>()) return nullptr;
  return Instance();
}

void PopupManager::Awake() {
  SingletonComponent<PopupManager>::Awake();
  activePopups.clear();
  for (auto& info : popupInfos)
    if (info.popup) info.popup->Initialize();
}

Popup* PopupManager::GetPopupById(const std::string& id) const {
  for (const auto& info : popupInfos)
    if (info.popupId == id) return info.popup.get();
  return nullptr;
}

void PopupManager::Show(const std::string& id, const PopupData& inData, Popup::PopupClosed popupClosed) {
  Popup* popup = GetPopupById(id);
  if (!popup) {
    eng::Debug::LogError("[PopupController] Popup with id " + id + " does not exist");
    return;
  }
  // A popup that is already open or still fading out refuses, and so is not listed twice.
  if (!popup->Show(inData, std::move(popupClosed))) return;
  activePopups.emplace_back(popup);
  if (InPlayScene()) PopupBoardEvents::Covered.Invoke(true);
}

bool PopupManager::CloseActivePopup() {
  // A popup destroyed without hiding leaves a null entry, which back() could otherwise return.
  std::erase_if(activePopups, [](const eng::Ref<Popup>& p) { return !p; });
  if (activePopups.empty()) return false;
  activePopups.back()->OnBackKey();
  // True even when the popup declines to close, so the key is not passed on to the screen behind
  // it.
  return true;
}

bool CloseNewestPopupOfScene() {
  if (PopupManager* popups = PopupManager::Current(); popups && popups->CloseActivePopup()) return true;
  if (GamePopupManager* templates = GamePopupManager::Instance(); templates && templates->IsAnyPopupOpen()) {
    std::vector<GamePopup*> open = eng::Object::FindObjectsOfType<GamePopup>();
    if (!open.empty()) open.back()->BackButton();
    return true;
  }
  return false;
}

void PopupManager::OnPopupHiding(Popup* popup) {
  auto it = activePopups.end();
  for (auto i = activePopups.rbegin(); i != activePopups.rend(); ++i)
    if (i->get() == popup) {
      // base() of a reverse iterator points one past its element, so it is advanced first: a match
      // at index 2 gives the forward iterator to index 2.
      it = std::next(i).base();
      break;
    }
  if (it == activePopups.end()) return;
  activePopups.erase(it);
  if (!InPlayScene()) return;
  if (activePopups.empty()) PopupBoardEvents::Covered.Invoke(false);
  PopupBoardEvents::Hidden.Invoke();
}

}  // namespace Kvo
