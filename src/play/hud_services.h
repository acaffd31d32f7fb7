#pragma once
// The HUD's side of the seams the board engine calls: the launcher's popups, coin counter and
// booster hints. The HUD installs it with its own object, so the seam reads as empty once the
// play scene is gone.
#include "board/launch_services.h"
#include "engine/object.h"

class CtrUI;

class HudLaunchServices : public LaunchServices {
 public:
  explicit HudLaunchServices(CtrUI* ui) : ui_(ui) {}

  void ShowPopup(const std::string& id) override;
  bool CloseActivePopup() override;
  void ShowCoinCounter(bool shown) override;
  void ShowBoosterHint(BoosterType type, bool shown) override;

 private:
  eng::Ref<CtrUI> ui_;
};
