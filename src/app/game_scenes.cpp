#include "app/game_scenes.h"

#include "art/effect_library.h"
#include "art/sprite_art.h"
#include "board/board_analytics.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/splash_scene.h"
#include "core/title_scene.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "platform/link_opener.h"
#include "home/boards_scene.h"
#include "home/home_scene.h"
#include "modes/block1010/block1010_prefabs.h"
#include "modes/bricks2048/bricks2048_prefabs.h"
#include "modes/countdown/countdown_prefabs.h"
#include "modes/get11/get11_prefabs.h"
#include "modes/make10/make10_prefabs.h"
#include "modes/merge/merge_board_prefab.h"
#include "modes/pathmerge/path_merge_prefabs.h"
#include "modes/rings/rings_prefabs.h"
#include "play/play_scene.h"
#include "result/result_scene.h"
#include "rewards/flights/collect_flights.h"
#include "rewards/reward_scenes.h"
#include "store/store_scenes.h"
#include "ui/common_ui.h"
#include "ui/popup_exit_template.h"

void RegisterGameScenes() {
  // Everything the screens draw is painted from the game's own catalogue.
  art::RegisterSprites();
  // Links open only from the game's own list, which every screen's buttons need from the start.
  platform::LinkOpener::SetKnownLinks(Data::Links());
  // The boards report spent boosters without knowing the app state; it sends them on.
  BoardAnalytics::SetBoostersSpentSink([](const std::string& currency, float amount, const std::string& itemType,
                                          const std::string& itemId) {
    if (GameManager* gm = GameManager::Instance())
      gm->Event_GameAnalytics_Boosters_Spent(currency, amount, itemType, itemId);
    else
      eng::Debug::LogWarning("[BoardAnalytics] No game manager; booster spend " + itemId + " not sent");
  });
  // The overlay the scene loader makes on its first use, with the collect flights in it.
  RegisterCommonUIWithFlights();
  RegisterPopupExitPrefab();
  // Effects first, so a board that finds them registered does not add its own.
  art::EffectLibrary::RegisterStandardEffects();
  RegisterMergeBoardPrefab();
  RegisterPathMergePrefabs();
  RegisterMake10Prefabs();
  RegisterGet11Prefabs();
  RegisterBlock1010Prefabs();
  RegisterCountdownPrefabs();
  RegisterRingsPrefabs();
  RegisterBricks2048Prefabs();
  eng::SceneManager::Register(Data::scene_splash, BuildSplashScene);
  eng::SceneManager::Register(Data::scene_title, BuildTitleScene);
  // The store joins the scenes that sell, the daily bonuses the scenes that pay them.
  eng::SceneManager::Register(Data::scene_home, [] {
    BuildHomeScene();
    AddStoreToHomeScene();
    AddRewardsToHomeScene();
  });
  eng::SceneManager::Register(Data::scene_play, [] {
    BuildPlayScene();
    AddStoreToPlayScene();
    AddRewardsToPlayScene();
  });
  eng::SceneManager::Register(Data::scene_result, BuildResultScene);
  eng::SceneManager::Register(Data::scene_boards, [] {
    BuildBoardsScene();
    AddStoreToBoardsScene();
  });
}
