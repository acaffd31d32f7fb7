#pragma once
// What the shared screens ask of the store, and the store-page numbers they hand it through
// GameManager::indexShopCategory before they show the popup "store".
#include <string>

#include "core/service_slot.h"

class StoreServices {
 public:
  // Values of GameManager::indexShopCategory.
  static constexpr int kCategoryCoins = 1;             // the overlay's coin-shop button
  static constexpr int kCategoryContinueCoins = 11;    // the continue popup, coins short
  static constexpr int kCategoryBoosterExplosion = 21;
  static constexpr int kCategoryBoosterClearBrick = 22;
  static constexpr int kCategoryBoosterClearNumber = 23;

  enum class Tab { Coins, Boosters };
  // The tab a store screen opens on: boosters for 21 to 23, else coins.
  static Tab InitialTab(int indexShopCategory) {
    return indexShopCategory >= kCategoryBoosterExplosion && indexShopCategory <= kCategoryBoosterClearNumber ? Tab::Boosters
                                                                                                            : Tab::Coins;
  }

  // The one record of a theme's ownership (0 to 41): 1 owned, anything else not. The store
  // writes it; the theme controller, the result scene and the home screen read it.
  static std::string ThemeUnlockKey(int index) { return "ThemeUnlockStatus_Theme-" + std::to_string(index); }
  static bool IsThemeOwned(int index);
  // The theme index the store has selected ("skin_selected"), or -1 when none was.
  static int SelectedTheme();

  virtual ~StoreServices() = default;
  // Selects an owned theme (0 to 41); a theme not owned stays unselected.
  virtual void Buy_Select_Theme(int index) { (void)index; }

  static StoreServices& Current();
  using Slot = ServiceSlot<StoreServices>;
};
