#pragma once
// What the launchers and the booster buttons ask of screens built elsewhere: the store popup
// (opened through the scene's popup manager by id), the overlay's coin counter, which hides
// while a booster waits for its target, and the HUD's hint object of each booster. The screen
// that offers them installs itself; with none installed a popup request goes to the scene's
// popup manager (or logs the manager's own line when the scene has none) and the rest changes
// nothing.
#include <string>

#include "board/booster_type.h"
#include "core/service_slot.h"

class LaunchServices {
 public:
  virtual ~LaunchServices() = default;

  // Kvo::PopupManager::Show(id).
  virtual void ShowPopup(const std::string& id);
  // Kvo::PopupManager::CloseActivePopup; false when none was open.
  virtual bool CloseActivePopup() { return false; }
  // CoinGem Show / Hide.
  virtual void ShowCoinCounter(bool shown) { (void)shown; }
  // CtrUI popupBooster_1..3 (Explosion, ClearBrick, ClearNumber); kinds without one: nothing.
  virtual void ShowBoosterHint(BoosterType type, bool shown) {
    (void)type;
    (void)shown;
  }

  static LaunchServices& Current();
  using Slot = ServiceSlot<LaunchServices>;
};
