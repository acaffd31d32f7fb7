/*
 * Runs the store for both of its hosts: it switches tabs, sells booster packs and themes for
 * coins, and pays out the free coins of a rewarded video. A host's set-up reads the game mode,
 * applies the saved theme and opens a tab through ShowTab, which hides the other two pages. A sale
 * checks the balance, writes the payment and the goods through SaveTogether, and goes on to
 * sounds, flights and analytics after a successful save. The delayed tasks touch only what is
 * displayed. Later refreshes read UserProgress again, so the screen keeps no stock or balance of
 * its own.
 */
#include "store/store_screen.h"

#include <algorithm>
#include <functional>

#include "board/game_ids.h"
#include "board/game_starter.h"
#include "board/theme_controller.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "core/services_store.h"
#include "core/shown_counts.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "platform/haptics.h"
#include "platform/localization.h"
#include "platform/rewarded_ads.h"
#include "play/ctr_ui.h"
#include "store/store_catalog.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"

namespace Kvo {

namespace {

using P = eng::PlayerPrefs;

// Null when there is no play manager, so callers test the result before using it.
CommonUI* Overlay() {
  PlayManager* pm = PlayManager::Instance();
  return pm ? pm->GetCommonUI<CommonUI>() : nullptr;
}

// Without a play manager the scene is None, which matches neither Home nor Play: a sale then still
// goes through, but nothing flies.
SceneType CurrentScene() {
  PlayManager* pm = PlayManager::Instance();
  return pm ? pm->sceneType : SceneType::None;
}

// Accepts an empty reference and leaves an object alone that is already in the wanted state, so
// reopening a tab does not switch its items again.
void SetShown(const eng::Ref<eng::GameObject>& go, bool shown) {
  if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// Both overloads answer a missing object with the zero vector, so a flight has a start and an end
// even when its marks are not wired.
eng::Vector3 WorldPosition(const eng::Ref<eng::Transform>& t) { return t ? t->position() : eng::Vector3{}; }
eng::Vector3 WorldPosition(const eng::Ref<eng::GameObject>& go) { return go ? go->transform()->position() : eng::Vector3{}; }

// Boosters count from 1. Any number other than 1 or 2 falls to booster 3, so the caller must check
// the range first, as Buy_Booster does.
int Stock(int booster) {
  const UserProgress& p = UserProgress::Current();
  switch (booster) {
    case 1: return p.Booster_1();
    case 2: return p.Booster_2();
    default: return p.Booster_3();
  }
}

// Must keep the same mapping as Stock and ShownItem; otherwise a sale would read one booster and
// write another.
void SetStock(int booster, int value) {
  UserProgress& p = UserProgress::Current();
  switch (booster) {
    case 1: p.SetBooster_1(value); break;
    case 2: p.SetBooster_2(value); break;
    default: p.SetBooster_3(value); break;
  }
}

ShownCounts::Item ShownItem(int booster) {
  return booster == 1 ? ShownCounts::Item::Booster_1 : booster == 2 ? ShownCounts::Item::Booster_2 : ShownCounts::Item::Booster_3;
}

// Gathers the facts that name a coins-spent event. The game mode is passed in because the screen
// took it at set-up, while the scene, the levels and the day are read at the time of the call.
StoreCatalog::Place PlaceOfSale(int gameMode) {
  StoreCatalog::Place place;
  place.scene = CurrentScene();
  place.gameMode = gameMode;
  place.journeyLevelForYou = P::GetInt("LevelMap_levelForYou", 0);
  if (GameManager* gm = GameManager::Instance()) place.dailyChallengeDay = gm->date_DailyChallenge.Day();
  place.stageLevel = UserProgress::Current().Stage_Level();
  return place;
}

// The saved records of every board that keeps one; each wears the theme chosen in the store.
void WriteThemeIntoSavedGames(const std::string& themeId) {
  UserProgress& progress = UserProgress::Current();
  auto write = [&](std::string_view id) { progress.SetSavedThemeId(std::string(id), themeId); };
  for (std::string_view id : GameIds::kMerged) write(id);
  for (std::string_view id : GameIds::kPathMerge) write(id);
  for (std::string_view id : GameIds::kBlock1010) write(id);
  write(GameIds::Make10);
  for (std::string_view id : GameIds::kGet11) write(id);
  for (std::string_view id : GameIds::kCountDown) write(id);
  for (std::string_view id : GameIds::kRings) write(id);
  write(GameIds::Bricks2048);
  // The current game may have an id that GameIds does not know. It gets the theme as well, unless
  // no current game is set.
  const std::string& current = progress.CurrentGameId();
  if (!current.empty() && !GameIds::IsKnown(current)) write(current);
}

// One store batch; false (with the manager's log line) when nothing could be saved.
bool SaveTogether(const char* what, const std::function<void()>& writes) {
  GameManager* gm = GameManager::Instance();
  // Without a manager the writes are not run at all, so a false result here means that neither
  // coins nor goods have changed.
  if (!gm) {
    eng::Debug::LogError(std::string("[Store] No game manager to save ") + what + "; nothing is sold");
    return false;
  }
  return gm->WriteTogether(what, writes);
}

}  // namespace

// --- set-up and tabs -------------------------------------------------------------------------

void StoreScreen::SetUpCommon() {
  // Taken once per set-up and used later for the analytics item ids; 0 stands in when there is no
  // game manager.
  GameManager* gm = GameManager::Instance();
  gameMode = gm ? gm->game_mode : 0;
}

// Only a category that maps to the boosters opens that tab; whatever else InitialTab returns leads
// to the coins tab.
void StoreScreen::Check_InitialShopCategory() {
  GameManager* gm = GameManager::Instance();
  const int category = gm ? gm->indexShopCategory : 0;
  if (StoreServices::InitialTab(category) == StoreServices::Tab::Boosters)
    Click_Category_2();
  else
    Click_Category_1();
}

void StoreScreen::Click_Category_1() { ShowTab(Tab::Coins); }
void StoreScreen::Click_Category_2() { ShowTab(Tab::Boosters); }
void StoreScreen::Click_Category_4() { ShowTab(Tab::Themes); }

// Tab changes go through here, so that one page is open at a time. The other two are closed before
// the new one is filled, and tab_ is kept for StoreHome, which reopens it.
void StoreScreen::ShowTab(Tab tab) {
  tab_ = tab;
  switch (tab) {
    case Tab::Coins:
      Close_BoosterItems();
      Close_ThemeItems();
      Set_CoinItems();
      break;
    case Tab::Boosters:
      Close_CoinItems();
      Close_ThemeItems();
      Set_BoosterItems();
      break;
    case Tab::Themes:
      Close_CoinItems();
      Close_BoosterItems();
      Set_ThemerItems();
      break;
  }
  // The highlights are indexed by category number less one, and there is no category 3: themes are
  // category 4 and light slot 3. Slot 2 has no image and is skipped by the null test.
  const size_t lit = tab == Tab::Coins ? 0 : tab == Tab::Boosters ? 1 : 3;
  for (size_t i = 0; i < imageShopCategory.size(); ++i)
    if (eng::Image* image = imageShopCategory[i].get()) image->SetEnabled(i == lit);
  ShowCoin();
}

void StoreScreen::Set_CoinItems() {
  for (auto& item : shopCoinItems) SetShown(item, true);
}
void StoreScreen::Close_CoinItems() {
  for (auto& item : shopCoinItems) SetShown(item, false);
}
void StoreScreen::Set_BoosterItems() {
  for (auto& item : shopBoosterItems) SetShown(item, true);
  // The labels are filled on each opening, so they show the stock and the prices of that moment.
  RefreshBoosterViews();
}
void StoreScreen::Close_BoosterItems() {
  for (auto& item : shopBoosterItems) SetShown(item, false);
}
void StoreScreen::Close_ThemeItems() { SetShown(shopThemePanel, false); }

// Asks the overlay's coin counter to show itself, and does nothing when the overlay or its counter
// is absent.
void StoreScreen::ShowCoin() {
  if (CommonUI* ui = Overlay(); ui && ui->_CoinGem) ui->_CoinGem->Show();
}

// The base has no way on after a refused purchase; both hosts override this to open their coins
// tab.
void StoreScreen::ShowCoinsShop() {}

void StoreScreen::RefreshBoosterViews() {
  // Boosters run from 1 to 3 while the view arrays start at 0, hence the index b - 1.
  for (int b = 1; b <= 3; ++b) {
    const auto i = static_cast<size_t>(b - 1);
    if (eng::Text* count = textBoosterCount[i].get())
      count->text = "x" + std::to_string(ShownCounts::Shown(ShownItem(b), Stock(b)));
    const std::vector<StoreCatalog::Pack> packs = StoreCatalog::Packs(b);
    // A booster may have fewer packs than the three slots. With two packs, k = 0 and 1 are filled
    // and the button at k = 2 is hidden with its labels left as they were.
    for (size_t k = 0; k < 3; ++k) {
      const bool sold = k < packs.size();
      SetShown(buttonBoosterPacks[i][k], sold);
      if (!sold) continue;
      if (eng::Text* t = textBoosterPackCount[i][k].get()) t->text = "x" + std::to_string(packs[k].count);
      if (eng::Text* t = textBoosterPackPrice[i][k].get()) t->text = std::to_string(packs[k].price);
    }
  }
}

// --- boosters -------------------------------------------------------------------------------

void StoreScreen::PlayEffect(const std::string& effect) const {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(effect);
}

// The shared refusal for packs and themes. ShowCoinsShop is virtual, so the host decides where the
// player goes next.
void StoreScreen::NotEnoughCoins() {
  if (CommonUI* ui = Overlay())
    ui->SetToast(platform::Localization::GetText("InternalNotification_Not_enough_coins_ID"), 1.5f);
  PlayEffect(SoundList::sound_common_sfx_error);
  ShowCoinsShop();
}

// Checks, saves, then celebrates. Each return before the save leaves coins and stock unchanged,
// and the effects after it never alter them.
void StoreScreen::Buy_Booster(int booster, int pack) {
  if (booster < 1 || booster > 3 || pack < 1 || pack > 3) return;
  const std::vector<StoreCatalog::Pack> packs = StoreCatalog::Packs(booster);
  // The range test above allows packs 1 to 3, but the catalogue may hold fewer, so the index is
  // checked against the real list too.
  if (static_cast<size_t>(pack) > packs.size()) return;
  const StoreCatalog::Pack sold = packs[static_cast<size_t>(pack - 1)];
  const StoreCatalog::Booster& info = StoreCatalog::Boosters()[static_cast<size_t>(booster - 1)];
  GameManager* gm = GameManager::Instance();
  UserProgress& progress = UserProgress::Current();

  // The balance of this tap decides; quick taps each see what the one before left.
  if (!StoreCatalog::CanAfford(progress.Coins(), sold.price)) {
    NotEnoughCoins();
    return;
  }
  // Payment and goods belong in one batch, so that neither is saved without the other. Say 500
  // coins and a stock of 2: a pack of 5 at 200 leaves 300 coins and a stock of 7. The lambda
  // refers to locals of this call and must not outlive it.
  auto pay = [&] {
    progress.SetCoins(progress.Coins() - sold.price);
    SetStock(booster, StoreCatalog::SaturatingAdd(Stock(booster), sold.count));
  };
  if (!SaveTogether("a booster pack", pay)) return;

  const std::vector<eng::Ref<eng::Transform>>& marks =
      booster == 1 ? shopBooster_1_Poistion : booster == 2 ? shopBooster_2_Poistion : shopBooster_3_Poistion;
  const eng::Vector3 start = WorldPosition(buttonBoosterPacks[static_cast<size_t>(booster - 1)][static_cast<size_t>(pack - 1)]);
  // Element 0 is the counter badge. With no marks wired the flight ends where it starts.
  const eng::Vector3 end = marks.empty() ? start : WorldPosition(marks[0]);
  // Saved already; the counters show the pack once its flight has landed.
  const SceneType scene = CurrentScene();
  // Other scenes, such as the board carousel, get no flight; the counters and the sound below
  // still follow.
  if (scene == SceneType::Home || scene == SceneType::Play)
    RewardsServices::Current().GetItemBooster_End(booster, sold.count, start, end);
  // The hold must come before the refresh, or the counter would show the new stock ahead of the
  // flight.
  ShownCounts::Hold(ShownItem(booster), sold.count);
  RefreshBoosterViews();
  PlayEffect(SoundList::sound_common_sfx_coin);
  platform::Haptics::PlayEmphasis(1, 0);
  RunTask(_Defer_ShowBoosterCount(booster, sold.count, kCoinsDelay));
  // Runs 1.1 s after the sale, just behind the release at 1.0 s, so the board's booster display is
  // updated once the held pack has been let go.
  RunTask(_Defer_Update_BoostersText(kBoostersTextDelay));

  // The sale is complete by now; a missing manager costs only the analytics events.
  if (!gm) return;
  gm->Event_GameAnalytics_Boosters_Earned(info.currency, static_cast<float>(sold.count), "Coins",
                                          StoreCatalog::BoostersEarnedItemId(info.currency, sold.count));
  // Some sales have no item id for their place, and then no coins-spent event is sent.
  if (std::optional<std::string> item = StoreCatalog::BoosterCoinsSpentItemId(info.currency, sold.count, PlaceOfSale(gameMode)))
    gm->Event_GameAnalytics_Coins_Spent(static_cast<float>(sold.price), info.currency, *item);
}

// Ends the hold taken in Buy_Booster, so it needs the same booster and the same count; a different
// count would leave the two out of balance.
eng::Task StoreScreen::_Defer_ShowBoosterCount(int booster, int count, float delayTime) {
  co_await eng::Delay(delayTime);
  ShownCounts::Release(ShownItem(booster), count);
  RefreshBoosterViews();
}

void StoreScreen::UpdateBoostersText() { RunTask(_Defer_Update_BoostersText(kBoostersTextDelay)); }

// In the play scene the board's own booster buttons are refreshed as well, since they show the
// stock outside this screen. Elsewhere only the coin counter is renewed.
eng::Task StoreScreen::_Defer_Update_BoostersText(float delayTime) {
  co_await eng::Delay(delayTime);
  if (CurrentScene() == SceneType::Play)
    if (CtrUI* ui = CtrUI::instance(); ui && ui->gameStarter) ui->gameStarter->UpdateBoosters();
  ShowCoin();
  co_await eng::Delay(0.01f);
}

eng::Task StoreScreen::_Defer_Update_ShowCoins(float delayTime) {
  co_await eng::Delay(delayTime);
  ShowCoin();
  co_await eng::Delay(0.01f);
}

// --- themes ---------------------------------------------------------------------------------

void StoreScreen::SetTextThemeName() {
  const std::vector<StoreCatalog::Theme>& themes = StoreCatalog::Themes();
  // Cleared first, so that an index past the catalogue's end keeps price 0 instead of an old
  // value.
  price_shopThemeItems.fill(0);
  for (size_t i = 0; i < themes.size() && i < price_shopThemeItems.size(); ++i) price_shopThemeItems[i] = themes[i].price;
  for (size_t i = 0; i < text_ShopThemeItems_Name.size(); ++i)
    if (eng::Text* name = text_ShopThemeItems_Name[i].get()) name->text = i < themes.size() ? themes[i].name : "";
  // The price array has kThemes places, so there must be no more price labels than that.
  // BuildThemesPage creates exactly kThemes.
  for (size_t i = 0; i < text_ShopThemeItems_Price.size(); ++i)
    if (eng::Text* price = text_ShopThemeItems_Price[i].get()) price->text = std::to_string(price_shopThemeItems[i]);
}

// Redraws the whole list from ownership and the worn theme. It runs when the tab opens and after
// each purchase or choice, so the rows need no separate update.
void StoreScreen::Set_ThemerItems() {
  SetShown(shopThemePanel, true);
  GameManager* gm = GameManager::Instance();
  const int selected = gm ? gm->skin_theme : 0;
  const size_t sold = StoreCatalog::Themes().size();
  ThemeController& controller = ThemeController::Instance();
  for (size_t i = 0; i < buttonShopThemeItems_Price.size(); ++i) {
    const int index = static_cast<int>(i);
    const StoreCatalog::ThemeRow row = StoreCatalog::RowState(StoreServices::IsThemeOwned(index), index, selected);
    // Rows past the end of the catalogue show none of the three controls. For the others the row
    // state picks at most one, which matters because they share one place.
    const bool forSale = i < sold;
    SetShown(buttonShopThemeItems_Price[i], forSale && row == StoreCatalog::ThemeRow::ForSale);
    if (i < buttonShopThemeItems_Select.size())
      SetShown(buttonShopThemeItems_Select[i], forSale && row == StoreCatalog::ThemeRow::Owned);
    if (i < buttonShopThemeItems_Selected.size())
      SetShown(buttonShopThemeItems_Selected[i], forSale && row == StoreCatalog::ThemeRow::Selected);
    // The thumbnail wears the theme's own colours.
    if (i < controller.themes.size() && controller.themes[i]) {
      const ThemePreset& theme = *controller.themes[i];
      if (i < imageShopThemeItems_Field.size() && imageShopThemeItems_Field[i]) imageShopThemeItems_Field[i]->color = theme.fieldColor;
      // With fewer colours than bricks the last colour repeats: three colours give the four bricks
      // colours 0, 1, 2 and 2. The empty test protects size() - 1, which would wrap round to a
      // huge index.
      if (i < imageShopThemeItems_Bricks.size())
        for (size_t k = 0; k < imageShopThemeItems_Bricks[i].size(); ++k)
          if (eng::Image* brick = imageShopThemeItems_Bricks[i][k].get(); brick && !theme.spriteColors.empty())
            brick->color = theme.spriteColors[std::min(k, theme.spriteColors.size() - 1)];
    }
  }
  SetTextThemeName();
}

// The price button and the select button both call this, and ownership decides whether the tap
// chooses or buys. Buying does not put the theme on; that takes a second tap.
void StoreScreen::Buy_Select_Theme(int indexTheme) {
  // The index must fit both the fixed price array and the catalogue, which can be shorter.
  if (indexTheme < 0 || indexTheme >= kThemes || static_cast<size_t>(indexTheme) >= StoreCatalog::Themes().size()) {
    eng::Debug::LogWarning("[Store] There is no theme " + std::to_string(indexTheme) + " for sale");
    return;
  }
  GameManager* gm = GameManager::Instance();
  const std::string key = StoreServices::ThemeUnlockKey(indexTheme);

  if (StoreServices::IsThemeOwned(indexTheme)) {
    // The choice and every saved board's theme land together.
    const std::string themeId = ThemeController::ThemeName(indexTheme);
    auto choose = [&] {
      P::SetInt("skin_selected", indexTheme);
      WriteThemeIntoSavedGames(themeId);
    };
    // Nothing live has changed yet, so a failed save leaves the player with the old theme both on
    // screen and in storage.
    if (!SaveTogether("the theme choice", choose)) return;
    P::Save();
    // Has to be set before Set_ThemerItems, which reads skin_theme to decide which row carries the
    // selected mark.
    if (gm) gm->skin_theme = indexTheme;
    ThemeController::Instance().SetCurrentTheme(indexTheme);
    Set_ThemerItems();
    PlayEffect(SoundList::sound_skin_btn_equip);
    return;
  }

  // Fills the price table before it is read. The table starts as zeros, and a theme read from it
  // unfilled would cost nothing.
  SetTextThemeName();
  const int price = price_shopThemeItems[static_cast<size_t>(indexTheme)];
  UserProgress& progress = UserProgress::Current();
  if (!StoreCatalog::CanAfford(progress.Coins(), price)) {
    NotEnoughCoins();
    return;
  }
  // The coins and the unlock flag go into one batch, so a theme is never paid for without being
  // unlocked.
  auto pay = [&] {
    progress.SetCoins(progress.Coins() - price);
    P::SetInt(key, 1);
  };
  if (!SaveTogether("a theme", pay)) return;
  P::Save();

  const eng::Vector3 start = static_cast<size_t>(indexTheme) < buttonShopThemeItems_Price.size()
                                 ? WorldPosition(buttonShopThemeItems_Price[static_cast<size_t>(indexTheme)])
                                 : eng::Vector3{};
  // Home and play have their own star flights; in any other scene the purchase shows only the
  // changed row.
  switch (CurrentScene()) {
    case SceneType::Home: RewardsServices::Current().GetItemStars(1, start); break;
    case SceneType::Play: RewardsServices::Current().GetItemStars_Game(1, start); break;
    default: break;
  }
  PlayEffect(SoundList::sound_common_sfx_coin);
  platform::Haptics::PlayEmphasis(1, 0);
  Set_ThemerItems();
  if (gm) {
    gm->Event_GameAnalytics_Boosters_Earned("ThemeSkin", 1, "ThemeSkin", StoreCatalog::BoostersEarnedItemId("ThemeSkin", 1));
    gm->Event_GameAnalytics_Coins_Spent(static_cast<float>(price), "ThemeSkin", StoreCatalog::ThemeCoinsSpentItemId(indexTheme));
  }
  RunTask(_Defer_Update_ShowCoins(kBoostersTextDelay));
}

// Applies the saved choice to the game manager and the theme controller. A negative value means
// there is nothing to apply, and both stay as they are. If theme 5 is saved but not owned, theme 0
// is worn, while the saved 5 is not overwritten.
void StoreScreen::Check_ThemeSkin() {
  const int selected = StoreServices::SelectedTheme();
  if (selected < 0) return;
  // Only a theme the player owns is worn; theme 0 is everyone's.
  const int theme = selected == 0 || StoreServices::IsThemeOwned(selected) ? selected : 0;
  GameManager* gm = GameManager::Instance();
  if (gm) gm->skin_theme = theme;
  ThemeController::Instance().SetCurrentTheme(theme);
}

// --- free coins -----------------------------------------------------------------------------

void StoreScreen::Click_Get_Ads() {
  GameManager* gm = GameManager::Instance();
  // While a video is pending, further taps are ignored, so one store has at most one video waiting
  // for its result.
  if (!gm || switchRewardAds_CoinShop) return;
  GameManager::RewardedVideo video;
  video.placement = StoreCatalog::FreeCoinsPlacement();
  video.reportEarned = false;  // the store reports the video as shown only
  // The callback goes through a reference and tests it, because the screen may be gone by the time
  // the video closes.
  eng::Ref<StoreScreen> self(this);
  video.finished = [self](bool watched) {
    if (StoreScreen* store = self.get()) store->CompleteMethod(watched);
  };
  // Pending before the video can close; a store rewards only the video it started.
  indexBooster_Ads = kFreeCoinsCode;
  switchRewardAds_CoinShop = true;
  // When no video starts, the pending state is undone; otherwise the test at the top would refuse
  // every later tap.
  if (!gm->ShowRewardedVideo(std::move(video))) {
    switchRewardAds_CoinShop = false;
    indexBooster_Ads = 0;
  }
  platform::Haptics::PlayEmphasis(1, 0);
}

void StoreScreen::CompleteMethod(bool completed) {
  // Must be read before the flag is cleared. A second result without a new Click_Get_Ads finds
  // nothing pending and pays nothing.
  const bool pending = switchRewardAds_CoinShop && indexBooster_Ads == kFreeCoinsCode;
  switchRewardAds_CoinShop = false;
  if (!pending) return;
  if (!completed) {
    eng::Debug::Log("Rewarded ad was skipped. The user should NOT be rewarded.");
    return;
  }
  const int coins = StoreCatalog::FreeCoins();
  // Saved when earned; the flight and the counter follow.
  UserProgress& progress = UserProgress::Current();
  // The addition saturates, so a balance near the upper limit stops there instead of overflowing.
  progress.SetCoins(StoreCatalog::SaturatingAdd(progress.Coins(), coins));
  const eng::Vector3 start = shopCoinPoistion.empty() ? eng::Vector3{} : WorldPosition(shopCoinPoistion[0]);
  RewardsServices::Current().FlyCoins(coins, start);
  PlayEffect(SoundList::sound_common_sfx_coin);
  RunTask(_Defer_Update_Coins(coins));
  if (GameManager* gm = GameManager::Instance())
    if (std::optional<std::string> item = StoreCatalog::FreeCoinsItemId(CurrentScene(), gameMode))
      gm->Event_GameAnalytics_Coins_Earned(static_cast<float>(coins), "RewardVideo", *item);
  eng::Debug::Log("Rewarded ad has completed. The user should be rewarded now.");
}

// Credits coins without flight, sound or analytics. Zero and negative amounts are ignored, so this
// cannot be used to take coins away.
void StoreScreen::UpdateGetCoins(int amountCoins) {
  if (amountCoins <= 0) return;
  UserProgress& progress = UserProgress::Current();
  progress.SetCoins(StoreCatalog::SaturatingAdd(progress.Coins(), amountCoins));
  RunTask(_Defer_Update_Coins(amountCoins));
}

eng::Task StoreScreen::_Defer_Update_Coins(int amountCoins) {
  (void)amountCoins;  // already saved; the counter shows it once the coins have flown
  // The two waits add up: 1.0 s here and 0.1 s in the next task, so the counter is renewed about
  // 1.1 s after the coins were saved.
  co_await eng::Delay(kCoinsDelay);
  RunTask(_Defer_Update_ShowCoins(kShowCoinsDelay));
  co_await eng::Delay(0.01f);
}

// --- the two hosts ----------------------------------------------------------------------------

void StoreHome::OnEnable() {
  Popup::OnEnable();
  SetUpCommon();
  // The page marks the theme the store saved as chosen, as the popup does.
  Check_ThemeSkin();
  // The page returns to the tab it was left on; the first time that is the coins tab, the initial
  // value of tab_.
  ShowTab(CurrentTab());
  ShowCoin();
}

void StoreHome::ShowCoinsShop() { Click_Category_1(); }

// Unlike the home page, the popup does not keep its last tab: each showing follows the category
// asked for. The saved theme is applied first, so that a theme list opened later marks the right
// row.
void StorePopup::OnShowing(const PopupData& inData) {
  Popup::OnShowing(inData);
  SetUpCommon();
  RunTask(_Defer_Update_BoostersText(kBoostersTextDelay));
  Check_ThemeSkin();
  Check_InitialShopCategory();
  ShowCoin();
}

void StorePopup::ShowCoinsShop() { Click_Category_1(); }

}  // namespace Kvo
