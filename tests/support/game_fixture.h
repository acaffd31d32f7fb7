#pragma once
// The one base of the game's headless tests: a fresh data folder and preference store, the
// fake clock (2026-03-16 10:00 unless a test sets another), every global of the game reset
// (settings, outside services, the progress record, input, prefab templates, themes, booster
// stocks of the launcher, audio record, time scale), the off-screen display and an engine to
// step. Layers on top add a scene: OpenBoardArea for a board on its own, the play scene's
// launcher and HUD in the mode fixtures, and the board contract suite (board_contract.h).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/boosters_controller.h"
#include "board/destroy_vfx.h"
#include "board/theme_controller.h"
#include "core/data.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/event_system.h"
#include "engine/input.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/ui_builder.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  void SetUp() override {
    ASSERT_TRUE(eng::Paths::SetDataDir(dir.Path()));
    eng::Settings::Reset();
    platform::ResetAll();
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
    SetClock(2026, 3, 16);
    eng::PrefabRegistry::Clear();
    DestroyVfx::Register();
    UserProgress::ResetCurrent();
    ThemeController::Instance().Reinitialise();
    eng::Input::Reset();
    eng::EventSystem::Reset();
    eng::Audio::Init(true);
    eng::Audio::ClearRecord();
    Data::SetVolumeEffect(1.f);
    BoostersController::Instance().configs.clear();
    BoostersController::Instance().CurrentBooster = nullptr;
    ASSERT_TRUE(eng::Display::Init(true));
    engine = std::make_unique<eng::Engine>();
  }

  void TearDown() override {
    platform::ResetAll();
    engine.reset();
    UserProgress::ResetCurrent();
    eng::PrefabRegistry::Clear();
    eng::PlayerPrefs::Close();
    eng::Clock::UseSystem();
    eng::Time::SetTimeScale(1.f);
    eng::Settings::Reset();
    eng::Paths::Reset();
  }

  static void SetClock(int y, int m, int d, int h = 10) {
    eng::Clock::SetFake(eng::DateTime(y, m, d, h, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 0);
  }

  // A camera and a canvas with a board area like the play scene's, for a board on its own.
  eng::GameObject* OpenBoardArea() {
    eng::GameObject* cam = eng::GameObject::Create("Main Camera");
    cam->AddComponent<eng::Camera>();
    canvas = eng::UIBuilder::CreateCanvas("Canvas");
    using UB = eng::UIBuilder;
    UB::AddImage("Panel", canvas->transform(), UB::Stretch())->raycastTarget = false;
    area = UB::CreateObject("BoardArea", canvas->transform(), UB::Anchored({0.5f, 0.5f}, {0, -40}, {1040, 1300}));
    return area;
  }

  void Frame(int n = 1) { engine->StepFrames(n, kDt); }
  void Seconds(float s) { engine->StepSeconds(s, kDt); }

  TempDir dir{"mb-game"};
  std::unique_ptr<eng::Engine> engine;
  eng::GameObject* canvas = nullptr;
  eng::GameObject* area = nullptr;
};
