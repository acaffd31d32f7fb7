/*
 * Loads the demo scene by name, runs three frames and saves the picture as a PNG that must exceed
 * 10000 bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/demo_scene.h"
#include "engine/scene_manager.h"
#include "ui_fixture.h"

using namespace eng;
using eng::testing::UiTest;

class Render : public UiTest {};

TEST_F(Render, DemoSceneRendersHeadlessToPng) {
  // Comes first, as LoadScene looks the scene up by name.
  RegisterDemoScene();
  ASSERT_TRUE(SceneManager::LoadScene("Demo_Widgets"));
  Frame(3);
  auto path = std::filesystem::temp_directory_path() / "mb_demo_widgets.png";
  ASSERT_TRUE(Display::SavePng(path.string()));
  EXPECT_GT(std::filesystem::file_size(path), 10000u);
}
