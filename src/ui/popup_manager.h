#pragma once
// The scene's registry of popups by id and the list of open ones, newest last (the back key
// closes the newest). While any is open in the play scene the board counts as covered.
#include <string>
#include <vector>

#include "core/event.h"
#include "core/singleton_component.h"
#include "ui/popup.h"

namespace Kvo {

struct PopupInfo {
  std::string popupId;
  eng::Ref<Popup> popup;
};

// What the popups mean for the board under them, for the play scene to pass on: covered (or not
// any more), and a popup hidden (a complete stage may move on).
struct PopupBoardEvents {
  static inline Event<bool> Covered;
  static inline Event<> Hidden;
};

class PopupManager : public SingletonComponent<PopupManager> {
 public:
  std::vector<PopupInfo> popupInfos;
  std::vector<eng::Ref<Popup>> activePopups;

  // The manager of the loaded scene, or null (without the singleton's warning).
  static PopupManager* Current();

  void Awake() override;
  bool WantsUpdate() const override { return false; }

  void Show(const std::string& id) { Show(id, {}, nullptr); }
  void Show(const std::string& id, const PopupData& inData) { Show(id, inData, nullptr); }
  void Show(const std::string& id, const PopupData& inData, Popup::PopupClosed popupClosed);
  // Hands the back key to the newest popup (which closes when it allows it); false when none is open.
  bool CloseActivePopup();
  void OnPopupHiding(Popup* popup);
  Popup* GetPopupById(const std::string& id) const;
};

// The back key's first use in every scene: the newest id-registered popup, else the newest template
// popup's back button. False when no popup is open, so the key may do the screen's own thing.
bool CloseNewestPopupOfScene();

}  // namespace Kvo
