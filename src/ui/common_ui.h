#pragma once
// The overlay kept on screen across all scenes: the coin and gem bar, the toast, a full-screen
// fade, the loading spinner, the settings and coin-shop buttons, the holders of the collect-
// effect managers and, in developer builds, the developer panel. PlayManager makes it once from
// the template "CommonUI" (RegisterCommonUIPrefab) and keeps it as PlayManager::commonUI.
#include <cstdint>
#include <string>
#include <vector>

#include "core/scene_overlay.h"
#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/task.h"
#include "engine/text.h"

class CoinGem;
// The collect-effect managers (rewards subsystem); the template holds an object for each.
class GetItem;
class GetStars;
class GetLatch;
class GetCoins_Game;
class GetCoins_PiggyBank;
class GetStars_Game;
class GetCrowns_Game;
class GetTrophy_Game;
class GetBooster_1;
class GetBooster_2;
class GetBooster_3;
class GetBooster_1_Game;
class GetBooster_2_Game;
class GetBooster_3_Game;
class GetTutorialHand;
class GetLightning;

class CommonUI : public SceneOverlay {
 public:
  eng::Ref<eng::GameObject> Debug_Panel;
  eng::Ref<eng::GameObject> Debug_Settings_1, Debug_Settings_2, Debug_Settings_3;
  eng::Ref<eng::Text> textCooldownTimes_Ads, textUnlock_DailyChallenge, textDailyChallenge_SpawnProbability_DoubleDice,
      textTutorial_Basic, textTutorial_Boosters_1, textTutorial_Boosters_2, textBackgroundTimeLapseMinimum,
      textBackgroundRunningTime, textBooster_Hammer, textBooster_Shuffle;
  eng::Ref<eng::GameObject> ButtonSetting;
  eng::Ref<eng::GameObject> ButtonCoinShop;
  eng::Ref<eng::Text> textToast;
  eng::Ref<eng::RectTransform> toast;
  eng::Ref<GetItem> _GetItem;
  eng::Ref<CoinGem> _CoinGem;
  eng::Ref<GetStars> _GetStars;
  eng::Ref<GetLatch> _GetLatch;
  eng::Ref<GetCoins_Game> _GetCoins_Game;
  eng::Ref<GetCoins_PiggyBank> _GetCoins_PiggyBank;
  eng::Ref<GetStars_Game> _GetStars_Game;
  eng::Ref<GetCrowns_Game> _GetCrowns_Game;
  eng::Ref<GetTrophy_Game> _GetTrophy_Game;
  eng::Ref<GetBooster_1> _GetBooster_1;
  eng::Ref<GetBooster_2> _GetBooster_2;
  eng::Ref<GetBooster_3> _GetBooster_3;
  eng::Ref<GetBooster_1_Game> _GetBooster_1_Game;
  eng::Ref<GetBooster_2_Game> _GetBooster_2_Game;
  eng::Ref<GetBooster_3_Game> _GetBooster_3_Game;
  eng::Ref<GetTutorialHand> _GetTutorialHand;
  eng::Ref<GetLightning> _GetLighting;
  eng::Ref<eng::Image> fade;
  uint64_t toastRoutine = 0;
  eng::Ref<eng::CanvasGroup> canvasGroupLoading;
  eng::Ref<eng::Transform> loading;
  bool debug_Panel = false;
  int debug_Pandel_Page = 0;

  // The object that holds a collect-effect manager, by its field name ("_GetCoins_Game"), for
  // the rewards subsystem to put its component on.
  eng::Transform* EffectHolder(const std::string& fieldName) const;

  void Start() override;
  void Update() override;

  // Whether a popup of the loaded scene is open. The overlay draws above the scenes' popups
  // (the reward popups show the coin bar and fly their prizes to it there), but its own buttons
  // are covered and blocked like anything else under an open popup.
  static bool AnyPopupOpen();
  // A panel of the scene that is no managed popup (the level-complete and restart panels) counts
  // as an open popup while it is shown.
  static void CoverWhileShown(eng::GameObject* panel);
  bool ControlsCovered() const { return controlsCovered_; }

  // The toast stays 1.5 s whatever `time` says.
  void SetToast(const std::string& info, float time);
  void FadeOut(float time);
  void FadeIn(float time);
  void Loading(bool on);
  void ShowButtonSetting();
  void HideButtonSetting();
  void Click_PopupSetting();
  void ShowCoinsShop();

  // SceneOverlay
  void SetCanvasCamera() override;
  void SetSortingLayer(const std::string& layerName) override;
  void RefreshCoinText() override;

#ifdef MERGEBOARD_DEVELOPER
  void Debug_Open_DebugPanel();
  void Debug_Close_DebugPanel();
  void Debug_Open_DebugSettings_1();
  void Debug_Open_DebugSettings_2();
  void Debug_Open_DebugSettings_3();
  void DebugButton_cooldownTimes_Ads_Reset();
  void DebugButton_cooldownTimes_Ads_Set_90s();
  void DebugButton_cooldownTimes_Ads_Set_200s();
  void DebugButton_switch_Unlock_DailyChallenge_True();
  void DebugButton_switch_Unlock_DailyChallenge_False();
  void DebugButton_Reload_Home_Screen();
  void DebugButton_Installation_Date_Today();
  void DebugButton_Installation_Date_1month_ago();
  void DebugButton_Installation_Date_1year_ago();
  void DebugButton_DailyChallenge_Data_Remove_all();
  void DebugButton_DailyChallenge_Data_Win_a_day();
  void ShowAllSelectedDates_SelectionChanged();
  void DebugButton_DailyChallenge_SpawnProbability_Minus();
  void DebugButton_DailyChallenge_SpawnProbability_Plus();
  void DebugButton_tutorial_basic_False();
  void DebugButton_tutorial_basic_True();
  void DebugButton_tutorial_boosters_1_False();
  void DebugButton_tutorial_boosters_1_True();
  void DebugButton_tutorial_boosters_2_False();
  void DebugButton_tutorial_boosters_2_True();
  void DebugButton_time_lapse_minimum_15min();
  void DebugButton_time_lapse_minimum_1min();
  void DebugButton_shop_coins_minus_1000coins();
  void DebugButton_shop_coins_minus_100coins();
  void DebugButton_shop_coins_plus_100coins();
  void DebugButton_shop_coins_plus_1000coins();
  void DebugButton_shop_booster_minus1_hammer();
  void DebugButton_shop_booster_plus1_hammer();
  void DebugButton_shop_booster_minus1_shuffle();
  void DebugButton_shop_booster_plus1_shuffle();
  void DebugButton_journey_level_plus1();
  void DebugButton_journey_level_minus1();
  void DebugButton_journey_level_reset();
  void DebugButton_journey_test_play_level(int level);
#endif

 private:
  void CoverControls(bool covered);
  bool controlsCovered_ = false;
  static inline std::vector<eng::Ref<eng::GameObject>> coveringPanels_;
  eng::Task ToastRoutine();
  void Haptic();
#ifdef MERGEBOARD_DEVELOPER
  void ShowDebugPage(int page);
  void RefreshDiceReadout();
  void RefreshReadouts();
  void ReloadHome();
  void AddCoins(int delta);
  void SetTutorial(const char* key, int value);
#endif
};

// Registers the "CommonUI" template with the prefab registry.
void RegisterCommonUIPrefab();
// Builds the overlay under `parent` (what the template does).
eng::GameObject* BuildCommonUI(eng::Transform* parent);
