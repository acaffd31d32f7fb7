#include "core/brand_art.h"
#include "core/data.h"
#include "app/game_scenes.h"
#include "engine/app.h"
#include "engine/demo_scene.h"
#include "engine/device.h"
#include "engine/display.h"
#include "platform/haptics.h"
#include "platform/link_opener.h"
#include "platform/overlay_views.h"

int main(int argc, char** argv) {
  eng::AppConfig config;
  config.firstScene = Data::scene_splash;
  config.demoScene = "Demo_Widgets";
  config.launchImage = BrandArt::BackdropStrip();
  config.registerScenes = [] {
    eng::RegisterDemoScene();
    RegisterGameScenes();
    // The stand-in services' own screens (ad placeholder, leaderboard, rating) need a window;
    // headless runs settle them by settings.
    if (!eng::Display::IsHeadless()) platform::InstallOverlayViews();
    platform::LinkOpener::SetOpener([](const std::string& url) { return eng::Device::OpenURL(url); });
    // A short emphasis tap, the length phones use for a light tick.
    platform::Haptics::SetDevice(
        [](const platform::HapticTap& tap) { eng::Device::Vibrate(tap.amplitude, tap.frequency, 25); });
  };
  return eng::RunApp(argc, argv, config);
}
