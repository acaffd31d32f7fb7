/*
 * Runs the interface that lies over the scenes: toast, fade, spinner, the settings and shop
 * buttons and the coin bar. Update asks each frame whether a popup or a covering panel is open
 * and, when the answer changes, dims and blocks the two buttons. Clicks go to the popup manager or
 * the home services, depending on the scene type read from PlayManager. With MERGEBOARD_DEVELOPER
 * defined there is also a panel with three pages, and many of its buttons write a value and then
 * reload the home screen.
 */
#include "ui/common_ui.h"

#include <algorithm>
#include <charconv>

#include "core/data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_home.h"
#include "core/user_progress.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "platform/haptics.h"
#include "ui/coin_gem.h"
#include "ui/loading_anim.h"
#include "ui/game_popup_manager.h"
#include "ui/popup_manager.h"

namespace {
constexpr float kToastHiddenY = 200;
constexpr int kPopupsSortingOrder = 100;

SceneType CurrentSceneType() {
  PlayManager* pm = PlayManager::Instance();
  // With None, Click_PopupSetting opens the play screen's settings, and ShowCoinsShop does nothing
  // unless the board carousel is active.
  if (!pm) return SceneType::None;
  pm->SceneCheck();
  return pm->sceneType;
}
}  // namespace

void CommonUI::Start() {
  if (toast) toast->gameObject()->SetActive(false);
#ifdef MERGEBOARD_DEVELOPER
  // This also clears debug_Panel, so Update skips the readouts until the panel is opened.
  Debug_Close_DebugPanel();
#endif
}

bool CommonUI::AnyPopupOpen() {
  // Asked every frame: only a manager that has registered itself counts, no search of the scene.
  if (Kvo::PopupManager::Exists())
    for (const auto& p : Kvo::PopupManager::Instance()->activePopups)
      if (p) return true;
  GamePopupManager* templates = GamePopupManager::Instance();
  if (templates && templates->IsAnyPopupOpen()) return true;
  // Panels stay in the list while hidden and count only while they are active. Dead references are
  // passed over here and erased by the next CoverWhileShown.
  for (const auto& panel : coveringPanels_)
    if (panel && panel->activeInHierarchy()) return true;
  return false;
}

void CommonUI::CoverWhileShown(eng::GameObject* panel) {
  std::erase_if(coveringPanels_, [](const eng::Ref<eng::GameObject>& p) { return !p; });
  // A panel registered twice only adds one more check.
  if (panel) coveringPanels_.emplace_back(panel);
}

void CommonUI::CoverControls(bool covered) {
  // Remembered so that Update calls this again only when the answer changes.
  controlsCovered_ = covered;
  for (eng::GameObject* go : {ButtonSetting.get(), ButtonCoinShop.get()}) {
    if (!go) continue;
    auto* group = go->GetComponent<eng::CanvasGroup>();
    if (!group) group = go->AddComponent<eng::CanvasGroup>();
    // as dimmed as the popup's own dimmer leaves what lies under it
    group->alpha = covered ? 0.4f : 1.f;
    // Alpha alone would leave the buttons clickable, so both flags are switched with it.
    group->interactable = !covered;
    group->blocksRaycasts = !covered;
  }
}

void CommonUI::Update() {
  if (const bool covered = AnyPopupOpen(); covered != controlsCovered_) CoverControls(covered);
#ifdef MERGEBOARD_DEVELOPER
  // Rewritten each frame while the panel is open, so the texts follow values that change
  // elsewhere, such as the ad cooldown.
  if (debug_Panel) RefreshReadouts();
#endif
}

eng::Transform* CommonUI::EffectHolder(const std::string& fieldName) const {
  // The name is looked up below the Effects child, so "Stars" searches for "Effects/Stars".
  return transform()->Find("Effects/" + fieldName);
}

void CommonUI::Haptic() { platform::Haptics::PlayEmphasis(1, 0); }

// --- toast, fades, spinner ----------------------------------------------------------

void CommonUI::SetToast(const std::string& info, float time) {
  (void)time;  // every toast stays 1.5 s
  if (!toast) return;
  toast->gameObject()->SetActive(true);
  // Cuts off a toast still on its way, so the new one starts from the hidden position with its
  // full time. The id stays set after a toast has ended, so this branch runs for later toasts as
  // well.
  if (toastRoutine) {
    StopCoroutine(toastRoutine);
    eng::Tweens::Kill(toast.get());
    toast->anchoredPosition.y = kToastHiddenY;
  }
  if (textToast) textToast->text = info;
  eng::DOAnchorPosY(toast.get(), 0, 0.2f).SetEase(eng::Ease::OutBack);
  toastRoutine = StartCoroutine(ToastRoutine());
}

eng::Task CommonUI::ToastRoutine() {
  // The wait includes the 0.2 s slide in, which leaves about 1.3 s at rest. At normal speed the
  // object is switched off about 2.75 s after the start: 1.5 + 0.25 + 1.
  co_await eng::DelayRealtime(1.5f);
  if (toast) {
    // The slide runs on game time, so it waits while the game is frozen.
    eng::Tween out = eng::DOAnchorPosY(toast.get(), kToastHiddenY, 0.25f).SetEase(eng::Ease::OutCubic);
    co_await eng::WaitWhile([out] { return out.IsActive(); });
  }
  co_await eng::DelayRealtime(1.f);
  if (toast) toast->gameObject()->SetActive(false);
}

void CommonUI::FadeOut(float time) {
  if (!fade) return;
  // FadeIn switches the object off at its end, so it must be on again before the alpha can show.
  fade->gameObject()->SetActive(true);
  // Stops a FadeIn still running, which would pull the alpha back and then switch the object off.
  eng::Tweens::Kill(fade.get());
  eng::DOFade(fade.get(), 1, time).SetEase(eng::Ease::OutCubic);
}

void CommonUI::FadeIn(float time) {
  if (!fade) return;
  eng::Tweens::Kill(fade.get());
  // The callback holds only this reference and checks it, since the image may be gone before the
  // fade ends.
  eng::Ref<eng::Image> f(fade);
  eng::DOFade(fade.get(), 0, time).SetEase(eng::Ease::OutCubic).OnComplete([f] {
    if (!f) return;
    eng::Tweens::Kill(f.get());
    f->gameObject()->SetActive(false);
  });
}

void CommonUI::Loading(bool on) { LoadingAnim::Spin(canvasGroupLoading.get(), loading.get(), on); }

// --- buttons -----------------------------------------------------------------------

void CommonUI::ShowButtonSetting() {
  if (ButtonSetting) ButtonSetting->SetActive(true);
}

void CommonUI::HideButtonSetting() {
  if (ButtonSetting) ButtonSetting->SetActive(false);
}

void CommonUI::Click_PopupSetting() {
  // The home screen's settings hold every switch; the play screen keeps its sound settings.
  const char* id = CurrentSceneType() == SceneType::Home ? "settings_home" : "settings";
  if (Kvo::PopupManager* m = Kvo::PopupManager::Current()) m->Show(id);
  Haptic();
}

// Home turns to its panel 0 and play opens the store popup. Any other scene returns early, so
// there is no haptic either.
void CommonUI::ShowCoinsShop() {
  SceneType scene = CurrentSceneType();
  // the board carousel, opened from home, has no store page: it sells through the popup
  if (eng::SceneManager::GetActiveSceneName() == Data::scene_boards) scene = SceneType::Play;
  switch (scene) {
    case SceneType::Home:
      HomeServices::Current().GoToPanel(0);
      break;
    case SceneType::Play:
      // Set ahead of both Show calls, so the category is in place when the store opens.
      if (GameManager* gm = GameManager::Instance()) gm->indexShopCategory = 1;
      if (Kvo::PopupManager* m = Kvo::PopupManager::Current()) {
        Kvo::Popup* store = m->GetPopupById("store");
        // Only a store in state Hidden goes on to hide the settings button. For a missing store
        // the closing callback that brings the button back might never come.
        if (!store || store->state != Kvo::Popup::State::Hidden) {
          m->Show("store");  // logs a missing store; an open one stays as it is
          // Leaves the switch and not the method, so the haptic still follows.
          break;
        }
        // The settings button makes room for the store and comes back when it closes.
        HideButtonSetting();
        // The store may close after this object is gone, so the callback checks the reference
        // first.
        eng::Ref<CommonUI> self(this);
        m->Show("store", {}, [self](bool, const Kvo::PopupData&) {
          if (self) self->ShowButtonSetting();
        });
      }
      break;
    default:
      return;
  }
  Haptic();
}

// --- scene overlay -------------------------------------------------------------------

void CommonUI::SetCanvasCamera() {
  // Takes the main camera as it is at this call; a later change of camera needs another call.
  if (auto* canvas = GetComponent<eng::Canvas>()) canvas->worldCamera = eng::Camera::main();
}

void CommonUI::SetSortingLayer(const std::string& layerName) {
  auto* canvas = GetComponent<eng::Canvas>();
  if (!canvas) return;
  // Layer names are turned into sorting orders: "Popups" gives 100 and "Default" gives 0. Any
  // other name is logged and leaves the order unchanged.
  if (layerName == "Popups")
    canvas->sortingOrder = kPopupsSortingOrder;
  else if (layerName == "Default")
    canvas->sortingOrder = 0;
  else
    eng::Debug::LogWarning("[CommonUI] Unknown sorting layer " + layerName);
}

void CommonUI::RefreshCoinText() {
  if (_CoinGem) _CoinGem->SetCoin();
}

// --- developer panel -----------------------------------------------------------------

#ifdef MERGEBOARD_DEVELOPER
namespace {
std::string Num(float v) {
  char buf[32];
  // Writes the shortest text that reads back as the same float, such as 12.5, with no terminating
  // zero, which is why the string is built up to r.ptr.
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string Bool(bool b) { return b ? "True" : "False"; }
}  // namespace

// Shows one page and hides the other two; a number outside 1 to 3 would hide all three.
void CommonUI::ShowDebugPage(int page) {
  debug_Pandel_Page = page;
  if (Debug_Settings_1) Debug_Settings_1->SetActive(page == 1);
  if (Debug_Settings_2) Debug_Settings_2->SetActive(page == 2);
  if (Debug_Settings_3) Debug_Settings_3->SetActive(page == 3);
}

void CommonUI::Debug_Open_DebugPanel() {
  debug_Panel = true;
  if (Debug_Panel) Debug_Panel->SetActive(true);
  // The last page opens again; a remembered number outside 1 to 3 falls back to page 1.
  ShowDebugPage(debug_Pandel_Page >= 1 && debug_Pandel_Page <= 3 ? debug_Pandel_Page : 1);
  RefreshDiceReadout();
}

void CommonUI::Debug_Close_DebugPanel() {
  // Stops the readouts in Update. The page number is kept for the next opening.
  debug_Panel = false;
  if (Debug_Panel) Debug_Panel->SetActive(false);
  if (Debug_Settings_1) Debug_Settings_1->SetActive(false);
  if (Debug_Settings_2) Debug_Settings_2->SetActive(false);
  if (Debug_Settings_3) Debug_Settings_3->SetActive(false);
}

void CommonUI::Debug_Open_DebugSettings_1() {
  ShowDebugPage(1);
  RefreshDiceReadout();
}
void CommonUI::Debug_Open_DebugSettings_2() { ShowDebugPage(2); }
void CommonUI::Debug_Open_DebugSettings_3() { ShowDebugPage(3); }

// The dice percentage is not among the readouts written each frame, so whatever opens its page or
// changes the value here has to call this.
void CommonUI::RefreshDiceReadout() {
  if (textDailyChallenge_SpawnProbability_DoubleDice)
    if (GameManager* gm = GameManager::Instance())
      textDailyChallenge_SpawnProbability_DoubleDice->text =
          std::to_string(gm->valueDailyChallenge_SpawnProbability_DoubleDice) + "%";
}

void CommonUI::RefreshReadouts() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (textCooldownTimes_Ads) textCooldownTimes_Ads->text = " cooldownTimes_Ads= " + Num(gm->cooldownTimes_Ads);
  if (textUnlock_DailyChallenge)
    textUnlock_DailyChallenge->text = " switch_Unlock_DailyChallenge= " + Bool(gm->switch_Unlock_DailyChallenge);
  // Past this point only page 2 is refreshed, which spares the other pages the preference reads in
  // each frame.
  if (debug_Pandel_Page != 2) return;
  // A key that was never written shows as 0.
  auto value = [](const char* key) { return "Value: " + std::to_string(eng::PlayerPrefs::GetInt(key, 0)); };
  if (textTutorial_Basic) textTutorial_Basic->text = value("complete_the_tutorial");
  if (textTutorial_Boosters_1) textTutorial_Boosters_1->text = value("complete_tutorial_boosters_1");
  if (textTutorial_Boosters_2) textTutorial_Boosters_2->text = value("complete_tutorial_boosters_2");
  if (textBackgroundTimeLapseMinimum)
    textBackgroundTimeLapseMinimum->text = std::to_string(gm->BackgroundTimeLapseMinimum) + "min.";
  if (textBackgroundRunningTime)
    textBackgroundRunningTime->text =
        "diffTime: " + (gm->date_GameBackground_End - gm->date_GameBackground_Start).ToString();
  // Mind the numbers: Booster_2 is the hammer and Booster_1 the shuffle, here and in the buttons
  // below.
  if (textBooster_Hammer) textBooster_Hammer->text = "Value: " + std::to_string(UserProgress::Current().Booster_2());
  if (textBooster_Shuffle) textBooster_Shuffle->text = "Value: " + std::to_string(UserProgress::Current().Booster_1());
}

void CommonUI::ReloadHome() {
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

void CommonUI::DebugButton_cooldownTimes_Ads_Reset() {
  if (GameManager* gm = GameManager::Instance()) gm->Reset_CooldownTimes_Ads();
}
void CommonUI::DebugButton_cooldownTimes_Ads_Set_90s() {
  if (GameManager* gm = GameManager::Instance()) gm->Reset_CooldownTimes_Ads_Set(85);
}
void CommonUI::DebugButton_cooldownTimes_Ads_Set_200s() {
  if (GameManager* gm = GameManager::Instance()) gm->Reset_CooldownTimes_Ads_Set(195);
}
void CommonUI::DebugButton_switch_Unlock_DailyChallenge_True() {
  // The switch itself is not written here, only the best stage level, followed by a reload of
  // home.
  GameData::SetBestStageLevel(10);
  ReloadHome();
}
void CommonUI::DebugButton_switch_Unlock_DailyChallenge_False() {
  GameData::SetBestStageLevel(0);
  ReloadHome();
}
void CommonUI::DebugButton_Reload_Home_Screen() { ReloadHome(); }
void CommonUI::DebugButton_Installation_Date_Today() {
  // Three zeros stand for today; the buttons below pass -1 as the second argument for a month ago
  // and as the first for a year ago.
  if (GameManager* gm = GameManager::Instance()) gm->SetInstallationDate_Add(0, 0, 0);
  ReloadHome();
}
void CommonUI::DebugButton_Installation_Date_1month_ago() {
  if (GameManager* gm = GameManager::Instance()) gm->SetInstallationDate_Add(0, -1, 0);
  ReloadHome();
}
void CommonUI::DebugButton_Installation_Date_1year_ago() {
  if (GameManager* gm = GameManager::Instance()) gm->SetInstallationDate_Add(-1, 0, 0);
  ReloadHome();
}
void CommonUI::DebugButton_DailyChallenge_Data_Remove_all() {
  if (GameManager* gm = GameManager::Instance()) gm->DailyChallenge_Data_Remove_all();
  ReloadHome();
}
void CommonUI::DebugButton_DailyChallenge_Data_Win_a_day() {
  // The home services are used only while home is the current scene; the reload follows in either
  // case.
  if (CurrentSceneType() == SceneType::Home) HomeServices::Current().DailyChallenge_Data_Win_a_day();
  ReloadHome();
}
void CommonUI::ShowAllSelectedDates_SelectionChanged() {
  if (CurrentSceneType() == SceneType::Home) HomeServices::Current().ShowAllSelectedDates_SelectionChanged();
}
// Steps by one and stops at 0, as the plus button stops at 30. The readout is written by hand
// afterwards because Update leaves it alone.
void CommonUI::DebugButton_DailyChallenge_SpawnProbability_Minus() {
  if (GameManager* gm = GameManager::Instance())
    gm->valueDailyChallenge_SpawnProbability_DoubleDice = std::max(0, gm->valueDailyChallenge_SpawnProbability_DoubleDice - 1);
  RefreshDiceReadout();
}
void CommonUI::DebugButton_DailyChallenge_SpawnProbability_Plus() {
  if (GameManager* gm = GameManager::Instance())
    gm->valueDailyChallenge_SpawnProbability_DoubleDice = std::min(30, gm->valueDailyChallenge_SpawnProbability_DoubleDice + 1);
  RefreshDiceReadout();
}

void CommonUI::SetTutorial(const char* key, int value) {
  eng::PlayerPrefs::SetInt(key, value);
  // Saved at once, so the value is kept even if the game is stopped right after.
  eng::PlayerPrefs::Save();
}
void CommonUI::DebugButton_tutorial_basic_False() { SetTutorial("complete_the_tutorial", 0); }
void CommonUI::DebugButton_tutorial_basic_True() { SetTutorial("complete_the_tutorial", 1); }
void CommonUI::DebugButton_tutorial_boosters_1_False() { SetTutorial("complete_tutorial_boosters_1", 0); }
void CommonUI::DebugButton_tutorial_boosters_1_True() { SetTutorial("complete_tutorial_boosters_1", 1); }
void CommonUI::DebugButton_tutorial_boosters_2_False() { SetTutorial("complete_tutorial_boosters_2", 0); }
void CommonUI::DebugButton_tutorial_boosters_2_True() { SetTutorial("complete_tutorial_boosters_2", 1); }
void CommonUI::DebugButton_time_lapse_minimum_15min() {
  if (GameManager* gm = GameManager::Instance()) gm->BackgroundTimeLapseMinimum = 15;
}
void CommonUI::DebugButton_time_lapse_minimum_1min() {
  if (GameManager* gm = GameManager::Instance()) gm->BackgroundTimeLapseMinimum = 1;
}

// The clamped value is written once: a negative balance is never stored, even for a moment.
void CommonUI::AddCoins(int delta) {
  // With 300 coins, -1000 gives -700 and stores 0. With 9950, +100 gives 10050 and stores 10000.
  // The upper limit applies to additions only, so 12000 less 100 stays 11900.
  int coins = UserProgress::Current().Coins() + delta;
  if (delta < 0 && coins <= 0) coins = 0;
  if (delta > 0 && coins > 9999) coins = 10000;
  UserProgress::Current().SetCoins(coins);
  // Show makes the bar visible and also rewrites its number through SetCoin.
  if (_CoinGem) _CoinGem->Show();
}
void CommonUI::DebugButton_shop_coins_minus_1000coins() { AddCoins(-1000); }
void CommonUI::DebugButton_shop_coins_minus_100coins() { AddCoins(-100); }
void CommonUI::DebugButton_shop_coins_plus_100coins() { AddCoins(100); }
void CommonUI::DebugButton_shop_coins_plus_1000coins() { AddCoins(1000); }
// The hammer and shuffle counts are kept between 0 and 1000: the minus buttons stop at the lower
// end and the plus buttons at the upper.
void CommonUI::DebugButton_shop_booster_minus1_hammer() {
  UserProgress::Current().SetBooster_2(std::max(0, UserProgress::Current().Booster_2() - 1));
}
void CommonUI::DebugButton_shop_booster_plus1_hammer() {
  UserProgress::Current().SetBooster_2(std::min(1000, UserProgress::Current().Booster_2() + 1));
}
void CommonUI::DebugButton_shop_booster_minus1_shuffle() {
  UserProgress::Current().SetBooster_1(std::max(0, UserProgress::Current().Booster_1() - 1));
}
void CommonUI::DebugButton_shop_booster_plus1_shuffle() {
  UserProgress::Current().SetBooster_1(std::min(1000, UserProgress::Current().Booster_1() + 1));
}
void CommonUI::DebugButton_journey_level_plus1() {
  // An unset key counts as level 1, so the first press stores 2.
  eng::PlayerPrefs::SetInt("LevelMap_levelForYou", eng::PlayerPrefs::GetInt("LevelMap_levelForYou", 1) + 1);
  eng::PlayerPrefs::Save();
  ReloadHome();
}
void CommonUI::DebugButton_journey_level_minus1() {
  // An unset key is read as 1 here too, so the first press stores 0, and further presses stay
  // there.
  eng::PlayerPrefs::SetInt("LevelMap_levelForYou", std::max(0, eng::PlayerPrefs::GetInt("LevelMap_levelForYou", 1) - 1));
  eng::PlayerPrefs::Save();
  ReloadHome();
}
void CommonUI::DebugButton_journey_level_reset() {
  // Stores 0 and does not remove the key, which the plus and minus buttons would read as 1.
  eng::PlayerPrefs::SetInt("LevelMap_levelForYou", 0);
  eng::PlayerPrefs::Save();
  ReloadHome();
}
void CommonUI::DebugButton_journey_test_play_level(int level) {
  // The stored number is one below the level asked for: 5 stores 4, while 1 and 0 both store 0.
  eng::PlayerPrefs::SetInt("LevelMap_levelForYou", std::max(level - 1, 0));
  eng::PlayerPrefs::Save();
  // Both mode fields are set before LoadScene, so the play scene finds them in place.
  if (GameManager* gm = GameManager::Instance()) gm->game_mode = gm->game_mode_old = 2;
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
  Debug_Close_DebugPanel();
}
#endif
