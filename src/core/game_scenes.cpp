#include "core/game_scenes.h"

#include "core/data.h"
#include "core/splash_scene.h"
#include "core/title_scene.h"
#include "engine/scene_manager.h"

void RegisterGameScenes() {
  eng::SceneManager::Register(Data::scene_splash, BuildSplashScene);
  eng::SceneManager::Register(Data::scene_title, BuildTitleScene);
}
