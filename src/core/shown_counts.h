#pragma once
// A grant is saved the moment it is decided; what the player sees of it may arrive later, with
// its collect flight. The amounts held here are saved but not on screen yet: counters show the
// saved value minus what is held, and each flight lets its amount go when it lands. Nothing
// here is stored, so a kill mid-flight loses only the picture.
#include <algorithm>
#include <array>

#include "core/event.h"

class ShownCounts {
 public:
  enum class Item { Coins, Gems, Booster_1, Booster_2, Booster_3 };
  static constexpr int kItems = 5;

  static void Hold(Item item, int amount);
  // Lets `amount` of what was held show (never more than is held); raises Changed.
  static void Release(Item item, int amount);
  static int Held(Item item);
  // What a counter shows of `saved`: never below 0, never above `saved`.
  static int Shown(Item item, int saved) { return saved - std::clamp(Held(item), 0, std::max(saved, 0)); }
  static void Reset();

  static Event<Item>& Changed();

 private:
  static inline std::array<int, kItems> held_{};
};
