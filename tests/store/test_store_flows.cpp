// The store as the player meets it, in the real scenes: booster packs bought on the home page,
// refused when short, the popup's tabs by the caller's page, the callers that open it, a theme
// bought and selected across scenes and restarts, and free coins for a video.
#include "board/booster_button.h"
#include "board/game_starter.h"
#include "core/services_store.h"
#include "engine/json_record.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_ui.h"
#include "store/store_catalog.h"
#include "store_fixture.h"

namespace {

using Kvo::StoreScreen;

// Plays purchases, tab changes, theme choices and rewarded videos through the real game loop. A
// test launches to the home screen, sets the balance and stock, taps or calls the store's handlers
// and steps frames. Checks compare the progress in memory, the record read back from the store and
// what the screen shows, because a purchase is saved at the tap while the counters catch up after
// a flight. Quit drops the game but keeps the data folder, so a second launch acts as a restart.
// StockOf takes a number other than 1 or 2 as booster 3.
int StockOf(const UserProgress::Record& r, int booster) {
  return booster == 1 ? r.booster_1 : booster == 2 ? r.booster_2 : r.booster_3;
}

class StoreFlowTest : public StoreFlow {};

TEST_F(StoreFlowTest, EveryPackOnTheHomePageSavesItsCoinsAndBoostersAtTheTap) {
  LaunchToHome();
  Kvo::StoreHome* store = OpenHomeStore();
  ASSERT_NE(store, nullptr);
  Tap("Tab_Boosters");
  EXPECT_EQ(store->CurrentTab(), StoreScreen::Tab::Boosters);
  for (int b = 1; b <= 3; ++b)
    for (int k = 1; k <= 3; ++k) {
      const StoreCatalog::Pack pack = StoreCatalog::Packs(b)[static_cast<size_t>(k - 1)];
      // Seven coins over the price, so a remainder of exactly 7 shows that the right price was
      // taken.
      Progress().SetCoins(pack.price + 7);
      // A different stock for each booster shows up a pack credited to the wrong one: pack 2_2
      // must leave 1, 7 and 3.
      Progress().SetBooster_1(1);
      Progress().SetBooster_2(2);
      Progress().SetBooster_3(3);
      Tap("Btn_Pack_" + std::to_string(b) + "_" + std::to_string(k));
      // Saved at the tap, both together, before any flight has landed.
      const UserProgress::Record stored = StoredProgress();
      EXPECT_EQ(stored.coins, 7) << b << "/" << k;
      for (int other = 1; other <= 3; ++other)
        EXPECT_EQ(StockOf(stored, other), other + (other == b ? pack.count : 0)) << b << "/" << k;
      // The page's counter shows the new stock once the flight is in.
      Seconds(1.1f);
      EXPECT_EQ(store->textBoosterCount[static_cast<size_t>(b - 1)]->text, "x" + std::to_string(b + pack.count));
    }
  Seconds(1.2f);
  EXPECT_EQ(AnalyticsLines("SecondBooster005Home"), 1);
  // The four-digit count marks the earned event; the spend event for the same pack reads
  // ThirdBooster010Home and does not match.
  EXPECT_EQ(AnalyticsLines("ThirdBooster0010"), 1);
}

TEST_F(StoreFlowTest, TheBalanceOfEachTapDecidesAndCoinsNeverGoNegative) {
  LaunchToHome();
  Kvo::StoreHome* store = OpenHomeStore();
  Tap("Tab_Boosters");
  // With 2000 coins the three taps go 2000, 1200, 400 and then a refusal, leaving 400 coins and 20
  // boosters. 799 is one short and stays whole.
  const struct {
    int coins;
    int taps;
    int left;
    int bought;  // boosters of the ten-pack of booster 1 at 800
    bool refused;
  } cases[] = {{800, 1, 0, 10, false}, {799, 1, 799, 0, true}, {2000, 3, 400, 20, true}, {0, 2, 0, 0, true}};
  for (const auto& c : cases) {
    Progress().SetCoins(c.coins);
    Progress().SetBooster_1(0);
    // A refused case ends on the coins tab, so the tab is set again for the check below.
    Tap("Tab_Boosters");
    // The calls follow each other without a frame, so each must see the balance the one before it
    // left, not a counter still in flight.
    for (int i = 0; i < c.taps; ++i) store->Buy_Booster_1_3();
    EXPECT_EQ(Progress().Coins(), c.left) << c.coins;
    EXPECT_EQ(StoredProgress().coins, c.left) << c.coins;
    EXPECT_EQ(StoredProgress().booster_1, c.bought) << c.coins;
    EXPECT_EQ(ToastText() == "Not enough coins!", c.refused) << c.coins;
    // Refused, the page turns to its coins, where the free coins are.
    EXPECT_EQ(store->CurrentTab(), c.refused ? StoreScreen::Tab::Coins : StoreScreen::Tab::Boosters) << c.coins;
    // A toast still on screen would let the next case read this refusal as its own.
    Seconds(3.5f);  // the toast goes
  }
}

TEST_F(StoreFlowTest, ThePopupOpensOnTheTabItsCallerAsksFor) {
  LaunchToHome();
  LoadPlay(0);
  Kvo::StorePopup* store = StorePopup();
  Kvo::PopupManager* popups = Kvo::PopupManager::Current();
  // 21 to 23 ask for boosters. The rest fall to coins, including 0 and 24, which stand just
  // outside that range.
  const struct {
    int category;
    StoreScreen::Tab tab;
  } cases[] = {{1, StoreScreen::Tab::Coins},     {11, StoreScreen::Tab::Coins},    {21, StoreScreen::Tab::Boosters},
               {22, StoreScreen::Tab::Boosters}, {23, StoreScreen::Tab::Boosters}, {0, StoreScreen::Tab::Coins},
               {24, StoreScreen::Tab::Coins}};
  for (const auto& c : cases) {
    // The request has to be in place before Show, since the popup picks its tab as it opens.
    Gm()->indexShopCategory = c.category;
    popups->Show(Kvo::StorePopup::kPopupId);
    Seconds(0.4f);
    ASSERT_TRUE(store->gameObject()->activeSelf()) << c.category;
    EXPECT_EQ(store->CurrentTab(), c.tab) << c.category;
    // activeInHierarchy also takes in the item's parents, so an item on a hidden tab counts as
    // hidden even if its own flag is on.
    EXPECT_EQ(store->shopBoosterItems[0]->activeInHierarchy(), c.tab == StoreScreen::Tab::Boosters) << c.category;
    EXPECT_EQ(store->shopCoinItems[0]->activeInHierarchy(), c.tab == StoreScreen::Tab::Coins) << c.category;
    // As the value stays, a caller that does not set its own category would open the tab of the
    // last one.
    EXPECT_EQ(Gm()->indexShopCategory, c.category) << "the store never resets the request";
    store->Hide(true);
    Seconds(0.4f);
    EXPECT_FALSE(store->gameObject()->activeSelf());
  }
}

TEST_F(StoreFlowTest, AnEmptyBoosterOpensItsPageAndAPackShowsOnItsButton) {
  LaunchToHome();
  // With no stock left, pressing a booster's button leads to the store instead of using the
  // booster.
  Progress().SetBooster_1(0);
  Progress().SetBooster_2(0);
  Progress().SetBooster_3(0);
  Progress().SetCoins(1000);
  LoadPlay(0);
  GameStarter* starter = CtrUI::instance()->gameStarter.get();
  ASSERT_NE(starter, nullptr);
  Kvo::StorePopup* store = StorePopup();
  for (BoosterType type : {BoosterType::Explosion, BoosterType::ClearBrick, BoosterType::ClearNumber}) {
    BoosterButton* button = nullptr;
    for (auto& b : starter->boosters)
      if (b && b->Preset() && b->Preset()->Type == type) button = b.get();
    ASSERT_NE(button, nullptr);
    button->OnClick();
    Seconds(0.4f);
    ASSERT_TRUE(store->gameObject()->activeSelf());
    EXPECT_EQ(Gm()->indexShopCategory, BoostersController::StorePage(type));
    EXPECT_EQ(store->CurrentTab(), StoreScreen::Tab::Boosters);
    // Closed before the next button is pressed, so the popup seen next was opened by that press.
    store->Hide(true);
    Seconds(0.4f);
  }
  // A pack bought in the popup: the board's button shows the stock 1.1 s later.
  Kvo::PopupManager::Current()->Show(Kvo::StorePopup::kPopupId);
  Seconds(0.4f);
  Tap("Btn_Pack_2_2");
  EXPECT_EQ(StoredProgress().booster_2, 5);
  // The five-pack of booster 2 costs 225 of the 1000 coins.
  EXPECT_EQ(StoredProgress().coins, 775);
  Seconds(1.2f);
  EXPECT_EQ(BoostersController::PlayerStock(BoosterType::ClearBrick), 5);
  bool shown = false;
  // The list is searched again because the refresh rebuilds the buttons, so a pointer found
  // earlier may no longer be the one on screen.
  for (auto& b : starter->boosters)
    if (b && b->Preset() && b->Preset()->Type == BoosterType::ClearBrick && b->countText) shown = b->countText->text == "5";
  EXPECT_TRUE(shown) << "the rebuilt button shows the new stock";
  Seconds(1.f);
  // Bought in the play scene with play type 0, so the spend id names Classic and not Home.
  EXPECT_EQ(AnalyticsLines("SecondBooster005Classic0001"), 1);
}

TEST_F(StoreFlowTest, TheOverlaysShopButtonOpensTheCoinsTabAndGivesTheSettingsButtonBack) {
  LaunchToHome();
  LoadPlay(0);
  CommonUI* ui = Overlay();
  ASSERT_NE(ui, nullptr);
  // The button must be showing first, or its going and coming back could not be seen.
  ui->ShowButtonSetting();
  // A leftover request for a booster page: the shop button has to replace it, or the popup would
  // open on boosters.
  Gm()->indexShopCategory = 23;
  ui->ShowCoinsShop();
  Seconds(0.4f);
  Kvo::StorePopup* store = StorePopup();
  ASSERT_TRUE(store->gameObject()->activeSelf());
  EXPECT_EQ(store->CurrentTab(), StoreScreen::Tab::Coins);
  EXPECT_FALSE(ui->ButtonSetting->activeSelf()) << "the store takes its place";
  Tap(store->transform()->Find("Container/Button_Close")->gameObject());
  Seconds(0.4f);
  EXPECT_FALSE(store->gameObject()->activeSelf());
  EXPECT_TRUE(ui->ButtonSetting->activeSelf()) << "closing the store gives it back";
  // The back key closes it the same way.
  ui->ShowCoinsShop();
  Seconds(0.4f);
  ASSERT_TRUE(store->gameObject()->activeSelf());
  eng::Input::QueueKey(eng::KeyCode::Escape);
  while (!eng::Input::QueueIdle()) Frame();
  Seconds(0.5f);
  EXPECT_FALSE(store->gameObject()->activeSelf());
  EXPECT_TRUE(ui->ButtonSetting->activeSelf());

  // In the home scene the same button turns the bottom menu to the store page.
  LoadHome();
  // The overlay is asked for again after the scene change rather than reused from the play scene.
  Overlay()->ShowCoinsShop();
  Seconds(0.6f);
  EXPECT_EQ(Home()->indexBottomMenu, CtrHome::kPageStore);
  EXPECT_TRUE(HomeStore()->gameObject()->activeInHierarchy());
}

TEST_F(StoreFlowTest, ABoughtThemeIsSelectedOnceAndStaysAcrossScenesAndRestarts) {
  // A saved Classic game with a field this build's record does not know.
  eng::PlayerPrefs::SetString("Merged_Classic", "{\"score\":40,\"topScore\":40,\"isGameOver\":true,\"modeOwn\":[1,2]}");
  LaunchToHome();
  // Makes the saved game above the current one, the game whose text is checked for the new theme
  // below.
  Progress().SetCurrentGameId("Merged_Classic");
  Kvo::StoreHome* store = OpenHomeStore();
  Tap("Tab_Themes");
  ASSERT_EQ(store->CurrentTab(), StoreScreen::Tab::Themes);
  EXPECT_TRUE(store->buttonShopThemeItems_Price[5]->activeSelf());
  EXPECT_EQ(store->text_ShopThemeItems_Price[5]->text, "50");
  EXPECT_EQ(store->text_ShopThemeItems_Name[5]->text, "Circle 2");

  // One coin short of the price of 50.
  Progress().SetCoins(49);
  store->Buy_Select_Theme(5);
  EXPECT_EQ(ToastText(), "Not enough coins!");
  EXPECT_FALSE(StoreServices::IsThemeOwned(5));
  EXPECT_EQ(Progress().Coins(), 49);
  // The refusal turned the page to coins, so the theme rows are brought back.
  Tap("Tab_Themes");

  Progress().SetCoins(50);
  // The first call on a theme for sale just buys it: the row changes from price to select, and the
  // theme in use stays Theme-0.
  store->Buy_Select_Theme(5);
  EXPECT_EQ(StoredProgress().coins, 0);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("ThemeUnlockStatus_Theme-5", 0), 1);
  EXPECT_TRUE(store->buttonShopThemeItems_Select[5]->activeSelf());
  EXPECT_FALSE(store->buttonShopThemeItems_Price[5]->activeSelf());
  EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-0") << "bought is not yet chosen";
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("skin_selected"));

  // The same call on an owned theme selects it. The balance is 0 by now, so this step cannot be
  // charging again.
  store->Buy_Select_Theme(5);  // the select button
  EXPECT_TRUE(store->buttonShopThemeItems_Selected[5]->activeSelf());
  EXPECT_FALSE(store->buttonShopThemeItems_Select[5]->activeSelf());
  // The fallback -1 keeps a missing key apart from theme 0.
  EXPECT_EQ(eng::PlayerPrefs::GetInt("skin_selected", -1), 5);
  EXPECT_EQ(Gm()->skin_theme, 5);
  EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-5");
  // The saved game wears it and keeps what it had.
  const std::string saved = eng::PlayerPrefs::GetString("Merged_Classic");
  EXPECT_NE(saved.find("\"themeId\":\"Theme-5\""), std::string::npos) << saved;
  // Writing the theme must not drop fields that the record does not know, so the rest of the saved
  // text is looked for as well.
  EXPECT_NE(saved.find("\"modeOwn\":[1,2]"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\"score\":40"), std::string::npos) << saved;
  Seconds(1.5f);
  // The three-digit id is the spend event for theme 5, and the four-digit one below is the earned
  // event. One line of each shows that selecting logged no second purchase.
  EXPECT_EQ(AnalyticsLines("ThemeSkin005"), 1);
  EXPECT_EQ(AnalyticsLines("ThemeSkin0001"), 1);

  // The journey plays under another game id than the save that was given the theme, so the choice
  // must hold beyond that one game.
  const std::pair<int, const char*> plays[] = {{0, "Merged_Classic"}, {2, "Merged_Journey"}};
  for (const auto& [mode, id] : plays) {
    LoadPlay(mode);
    EXPECT_EQ(Progress().CurrentGameId(), id);
    EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-5") << id;
    LoadHome();
    EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-5") << "home after " << id;
  }

  Quit();
  LaunchToHome();
  EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-5") << "after a restart";
  // The earlier pointer belonged to the engine that Quit destroyed, so the page is looked up
  // again.
  store = OpenHomeStore();
  Tap("Tab_Themes");
  EXPECT_TRUE(store->buttonShopThemeItems_Selected[5]->activeSelf());
  LoadPlay(1);
  EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-5") << "a daily challenge after a restart";
}

TEST_F(StoreFlowTest, FreeCoinsForAWatchedVideoNothingForOneClosedEarly) {
  // The cases are a video watched to its end, one closed early and none available. The second is
  // shown but pays nothing.
  const struct {
    const char* available;
    const char* watch;
    int coins;        // after the video
    int shows;        // videos shown
    int earnedLines;  // "FreeCoinsHome" events
  } cases[] = {{"true", "true", 50, 1, 1}, {"true", "false", 0, 1, 0}, {"false", "true", 0, 0, 0}};
  for (const auto& c : cases) {
    eng::Settings::Override("ads.available", c.available);
    eng::Settings::Override("ads.headless_watch", c.watch);
    LaunchToHome();
    Progress().SetCoins(0);
    Kvo::StoreHome* store = OpenHomeStore();
    Tap("Tab_Coins");
    ASSERT_EQ(store->CurrentTab(), StoreScreen::Tab::Coins);
    // Lines already in the log are counted first, so an earlier case's event is not credited to
    // this one.
    const int before = AnalyticsLines("FreeCoinsHome");
    Tap("Btn_FreeCoins");
    EXPECT_EQ(store->switchRewardAds_CoinShop, c.shows == 1) << c.watch;
    EXPECT_EQ(Gm()->switch_Ads_playing, c.shows == 1);
    // The fixture sets videos to one second, so 1.3 s takes the test past the end.
    Seconds(1.3f);  // the video ends
    EXPECT_FALSE(store->switchRewardAds_CoinShop);
    // Read straight after the video, before the wait that lets the coin counter catch up.
    EXPECT_EQ(StoredProgress().coins, c.coins) << "saved when earned: " << c.watch;
    EXPECT_EQ(static_cast<int>(platform::RewardedAds::History().size()), c.shows);
    if (c.shows) EXPECT_EQ(platform::RewardedAds::History().back().placement, "RV_shop_coins_free");
    Seconds(2.2f);
    // The game-wide flag is checked after the longer wait, unlike the store's own flag, which must
    // be down as soon as the video is over.
    EXPECT_FALSE(Gm()->switch_Ads_playing);
    EXPECT_EQ(AnalyticsLines("FreeCoinsHome") - before, c.earnedLines) << c.watch;
    EXPECT_EQ(Overlay()->_CoinGem->textCoin->text, std::to_string(c.coins));
    Quit();
    // Removed once the game is gone, so the next case starts without this one's saved progress.
    eng::PlayerPrefs::DeleteKey(UserProgress::kKey);
  }
}

}  // namespace

namespace {

// The shared screens choose an owned theme through the store's services; they never buy one.
TEST_F(StoreFlowTest, TheStoresServicesChooseOnlyAnOwnedTheme) {
  LaunchToHome();
  // Far more than any theme bought in these tests costs, so a refusal below cannot come from a
  // lack of coins.
  Progress().SetCoins(5000);
  StoreServices::Current().Buy_Select_Theme(7);
  EXPECT_FALSE(StoreServices::IsThemeOwned(7)) << "nothing bought";
  EXPECT_EQ(Progress().Coins(), 5000);
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("skin_selected"));
  // Ownership is granted by writing the key itself, where 1 means owned, so no purchase takes
  // part.
  eng::PlayerPrefs::SetInt("ThemeUnlockStatus_Theme-7", 1);
  StoreServices::Current().Buy_Select_Theme(7);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("skin_selected", -1), 7);
  EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-7");

  // The same service call is repeated in the play scene, where another store screen has to answer
  // it.
  LoadPlay(0);
  eng::PlayerPrefs::SetInt("ThemeUnlockStatus_Theme-9", 1);
  StoreServices::Current().Buy_Select_Theme(9);
  EXPECT_EQ(eng::PlayerPrefs::GetInt("skin_selected", -1), 9) << "the play scene's store answers there";
  EXPECT_EQ(ThemeController::Instance().currentTheme->name, "Theme-9");
}

}  // namespace
