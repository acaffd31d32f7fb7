#include "engine/app.h"
#include "engine/demo_scene.h"

int main(int argc, char** argv) {
  eng::AppConfig config;
  config.firstScene = "Demo_Widgets";
  config.demoScene = "Demo_Widgets";
  config.registerScenes = [] { eng::RegisterDemoScene(); };
  return eng::RunApp(argc, argv, config);
}
