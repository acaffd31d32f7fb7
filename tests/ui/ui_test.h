#pragma once
// Headless UI scene tests: an engine with the off-screen display, a fresh preference store in a
// temporary folder, a fixed clock, an empty template registry and a canvas to build on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/user_progress.h"
#include "engine/canvas.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "support/temp_dir.h"

class UiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  void SetUp() override {
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
    // 2026-03-16 10:00:00 local time.
    eng::Clock::SetFake(1773655200000LL, 0);
    eng::PrefabRegistry::Clear();
    UserProgress::ResetCurrent();
    ASSERT_TRUE(eng::Display::Init(true));
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
  }

  void TearDown() override {
    if (capturing) eng::Debug::EndCapture();
    engine.Shutdown();
    UserProgress::ResetCurrent();
    eng::PrefabRegistry::Clear();
    eng::PlayerPrefs::Close();
    eng::Clock::UseSystem();
  }

  void Frame(int n = 1) { engine.StepFrames(n); }
  void Seconds(float s) { engine.StepSeconds(s); }

  // A plain UI object centred at canvas pixel (x, y) (top-left origin).
  eng::GameObject* Box(const std::string& name, float x = 540, float y = 960, float w = 100, float h = 100,
                       eng::Transform* parent = nullptr) {
    return eng::UIBuilder::CreateObject(name, parent ? parent : canvas->transform(),
                                        eng::UIBuilder::FromTopLeft(x, y, w, h));
  }

  void Tap(eng::Vector2 canvasPos) {
    eng::Input::QueueTap(canvasPos);
    while (!eng::Input::QueueIdle()) Frame();
    Frame();
  }

  void Capture() {
    capturing = true;
    eng::Debug::BeginCapture();
  }

  TempDir dir{"mb-ui"};
  eng::Engine engine;
  eng::GameObject* canvas = nullptr;
  bool capturing = false;
};
