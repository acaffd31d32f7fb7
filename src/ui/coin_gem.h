#pragma once
// The overlay's coin and gem bar. It shows the progress record's coins and the stored gems with
// thousands separators, less what a collect flight still holds (ShownCounts), and counts up over
// half a second when a flight lands. It does not listen to changes: whoever changes coins or
// gems refreshes it.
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
  // Shows the balance (less what flights hold); during a count-up it moves the count's end.
  void SetCoin();
  // A coin flight of `value` has landed: its coins are let go and the text counts up from what
  // it shows to the balance. The coins were saved before; the count never passes the balance.
  void SetCoin(int value);
  void SetGem();
  void SetGem(int value);
  void SetSmallSize();
  void SetLargeSize();

  // The numbers on screen now.
  int ShownCoin() const { return coin_.shown; }
  int ShownGem() const { return gem_.shown; }

  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  struct Count {
    int shown = 0;
    int from = 0;
    int to = 0;
    float elapsed = 0;
    bool running = false;
    uint64_t routine = 0;
  };
  void Land(Count& c, bool coins, int target);
  void Write(Count& c, bool coins, int value);
  int Target(bool coins) const;
  eng::Task CountUp(bool coins);
  eng::Task _DeferHide();

  Count coin_, gem_;
};
