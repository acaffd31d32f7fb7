#pragma once
// Headless UI fixture: an engine, the off-screen display, a canvas and helpers in canvas pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/canvas.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/ui_builder.h"

namespace eng::testing {

class UiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    ASSERT_TRUE(Display::Init(true));
    canvas = UIBuilder::CreateCanvas("Canvas");
  }
  // A plain UI object centred at canvas pixel (x, y) (top-left origin), w x h.
  GameObject* Box(const std::string& name, float x, float y, float w, float h, Transform* parent = nullptr) {
    return UIBuilder::CreateObject(name, parent ? parent : canvas->transform(), UIBuilder::FromTopLeft(x, y, w, h));
  }
  Image* ImageAt(const std::string& name, float x, float y, float w, float h, Color c = Color::white(), Transform* parent = nullptr) {
    return UIBuilder::AddImage(name, parent ? parent : canvas->transform(), UIBuilder::FromTopLeft(x, y, w, h), {}, c);
  }
  void Frame(int n = 1) { engine.StepFrames(n); }
  void Tap(Vector2 p) {
    Input::QueueTap(p);
    while (!Input::QueueIdle()) Frame();
    Frame();
  }
  Engine engine;
  GameObject* canvas = nullptr;
};

}  // namespace eng::testing
