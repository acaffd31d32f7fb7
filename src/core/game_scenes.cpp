#include "core/game_scenes.h"

#include "core/data.h"
#include "core/splash_scene.h"
#include "core/title_scene.h"
#include "engine/scene_manager.h"
#include "modes/pathmerge/path_merge_prefabs.h"
#include "play/play_scene.h"
#include "ui/common_ui.h"

void RegisterGameScenes() {
  // The overlay the scene loader makes on its first use.
  RegisterCommonUIPrefab();
  // The board templates that game presets name.
  RegisterPathMergePrefabs();
  eng::SceneManager::Register(Data::scene_splash, BuildSplashScene);
  eng::SceneManager::Register(Data::scene_title, BuildTitleScene);
  eng::SceneManager::Register(Data::scene_play, BuildPlayScene);
}
