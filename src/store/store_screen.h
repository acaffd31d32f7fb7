#pragma once
// The store: boosters in packs of 1, 5 and 10, the colour themes, and free coins for a rewarded
// video, all for coins. It lives twice with one behaviour: the home screen's bottom-menu page
// (StoreHome) and the popup "store" (StorePopup). Every sale is saved at the tap, the coins and
// what they buy in one store batch; the flights and the counters that follow are for the eye.
#include <array>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/object.h"
#include "engine/scroll_rect.h"
#include "engine/task.h"
#include "engine/text.h"
#include "ui/popup.h"

namespace Kvo {

class StoreScreen : public Popup {
 public:
  static constexpr int kThemes = 42;
  static constexpr int kFreeCoinsCode = 50;  // indexBooster_Ads of the free-coins video
  static constexpr float kBoostersTextDelay = 1.1f;
  static constexpr float kCoinsDelay = 1.0f;
  static constexpr float kShowCoinsDelay = 0.1f;

  enum class Tab { Coins, Boosters, Themes };

  // --- scene wiring ---------------------------------------------------------------------
  std::vector<eng::Ref<eng::Image>> imageShopCategory;  // 0 coins, 1 boosters, 3 themes
  std::vector<eng::Ref<eng::GameObject>> shopCoinItems;
  std::vector<eng::Ref<eng::GameObject>> shopBoosterItems;
  eng::Ref<eng::GameObject> shopThemePanel;
  std::vector<eng::Ref<eng::Text>> text_ShopThemeItems_Name;
  std::vector<eng::Ref<eng::Text>> text_ShopThemeItems_Price;
  std::vector<eng::Ref<eng::GameObject>> buttonShopThemeItems_Selected;
  std::vector<eng::Ref<eng::GameObject>> buttonShopThemeItems_Select;
  std::vector<eng::Ref<eng::GameObject>> buttonShopThemeItems_Price;
  std::vector<eng::Ref<eng::Transform>> shopCoinPoistion;
  // Element 0 is the booster's counter (where a flight lands); element 1 its pack buttons.
  std::vector<eng::Ref<eng::Transform>> shopBooster_1_Poistion;
  std::vector<eng::Ref<eng::Transform>> shopBooster_2_Poistion;
  std::vector<eng::Ref<eng::Transform>> shopBooster_3_Poistion;
  // The store's own views: each booster's stock, each pack's button and price, the themes'
  // thumbnails and list.
  std::array<eng::Ref<eng::Text>, 3> textBoosterCount;
  std::array<std::array<eng::Ref<eng::GameObject>, 3>, 3> buttonBoosterPacks;
  std::array<std::array<eng::Ref<eng::Text>, 3>, 3> textBoosterPackCount;
  std::array<std::array<eng::Ref<eng::Text>, 3>, 3> textBoosterPackPrice;
  std::vector<std::vector<eng::Ref<eng::Image>>> imageShopThemeItems_Bricks;
  std::vector<eng::Ref<eng::Image>> imageShopThemeItems_Field;
  eng::Ref<eng::ScrollRect> themeScroll;

  std::array<int, kThemes> price_shopThemeItems{};
  int indexBooster_Ads = 0;
  bool switchRewardAds_CoinShop = false;
  int gameMode = 0;

  // --- tabs -------------------------------------------------------------------------------
  void Check_InitialShopCategory();
  void Click_Category_1();
  void Click_Category_2();
  void Click_Category_4();
  void Set_CoinItems();
  void Close_CoinItems();
  void Set_BoosterItems();
  void Close_BoosterItems();
  void Close_ThemeItems();
  Tab CurrentTab() const { return tab_; }

  // --- boosters ---------------------------------------------------------------------------
  // Pack 1 to 3 (1, 5 or 10 boosters) of booster 1 to 3.
  void Buy_Booster(int booster, int pack);
  void Buy_Booster_1_1() { Buy_Booster(1, 1); }
  void Buy_Booster_1_2() { Buy_Booster(1, 2); }
  void Buy_Booster_1_3() { Buy_Booster(1, 3); }
  void Buy_Booster_2_1() { Buy_Booster(2, 1); }
  void Buy_Booster_2_2() { Buy_Booster(2, 2); }
  void Buy_Booster_2_3() { Buy_Booster(2, 3); }
  void Buy_Booster_3_1() { Buy_Booster(3, 1); }
  void Buy_Booster_3_2() { Buy_Booster(3, 2); }
  void Buy_Booster_3_3() { Buy_Booster(3, 3); }
  void UpdateBoostersText();
  // The refused purchase's way on: the popup turns to its coins tab.
  virtual void ShowCoinsShop();
  void ShowCoin();

  // --- themes -----------------------------------------------------------------------------
  void Set_ThemerItems();
  void SetTextThemeName();
  void Buy_Select_Theme(int indexTheme);
  void Check_ThemeSkin();

  // --- free coins -------------------------------------------------------------------------
  void Click_Get_Ads();
  void CompleteMethod(bool completed);
  void UpdateGetCoins(int amountCoins);

  eng::Task _Defer_Update_BoostersText(float delayTime);
  eng::Task _Defer_Update_ShowCoins(float delayTime);

  // Builds the store's tabs and pages into `area` (about 960 x 1240).
  void BuildContent(eng::Transform* area);

 protected:
  void SetUpCommon();
  // The booster counters and pack labels from the stocks and prices of now.
  void RefreshBoosterViews();

 protected:
  void ShowTab(Tab tab);

 private:
  void NotEnoughCoins();
  void PlayEffect(const std::string& effect) const;
  eng::Task _Defer_Update_Coins(int amountCoins);
  eng::Task _Defer_ShowBoosterCount(int booster, int count, float delayTime);

  Tab tab_ = Tab::Coins;
};

// Page 0 of the home screen's bottom menu: it sets itself up each time its page becomes active.
class StoreHome : public StoreScreen {
 public:
  void OnEnable() override;
  // Refused on the home page too: it turns to its coins tab, where the free coins are.
  void ShowCoinsShop() override;
  // Builds the page's store into `page` (the bottom menu's page 0).
  static StoreHome* Build(eng::Transform* page);
};

// The popup "store": set up on every showing, on the tab GameManager::indexShopCategory asks for.
class StorePopup : public StoreScreen {
 public:
  static constexpr const char* kPopupId = "store";
  void OnShowing(const PopupData& inData) override;
  void ShowCoinsShop() override;
  // Builds the popup under `parent` (hidden until shown); the caller registers it by id.
  static StorePopup* Build(eng::Transform* parent);
};

}  // namespace Kvo
