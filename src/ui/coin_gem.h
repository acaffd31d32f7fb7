#pragma once
// The overlay's coin and gem bar. It shows the progress record's coins and the stored gems with
// thousands separators and counts a number up over half a second when a collect flight lands.
// It does not listen to changes: whoever changes coins or gems refreshes it.
#include <cstdint>

#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"

class CoinGem : public eng::Component {
 public:
  eng::Ref<eng::Text> textCoin;
  eng::Ref<eng::Text> textGem;
  bool isCoinAnim = false;
  bool isGemAnim = false;

  void Show();
  void Hide();
  void HideDelay();
  void SetCoin();
  // Counts up to the record's coins + value (the caller adds the coins itself).
  void SetCoin(int value);
  void SetGem();
  // Counts up to the stored gems, from value below them (the gems were added before).
  void SetGem(int value);
  void SetSmallSize();
  void SetLargeSize();

  bool WantsUpdate() const override { return false; }

 private:
  eng::Task CountUp(std::shared_ptr<int> count, bool coins);
  eng::Task _DeferHide();
};
