#include "core/data.h"
#include "core/game_scenes.h"
#include "engine/app.h"
#include "engine/demo_scene.h"
#include "engine/display.h"
#include "platform/overlay_views.h"

int main(int argc, char** argv) {
  eng::AppConfig config;
  config.firstScene = Data::scene_splash;
  config.demoScene = "Demo_Widgets";
  config.registerScenes = [] {
    eng::RegisterDemoScene();
    RegisterGameScenes();
    // The stand-in services' own screens (ad placeholder, leaderboard, rating) need a window;
    // headless runs settle them by settings.
    if (!eng::Display::IsHeadless()) platform::InstallOverlayViews();
  };
  return eng::RunApp(argc, argv, config);
}
