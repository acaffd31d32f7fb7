#pragma once
// A headless engine with a fresh preference store, the fake clock on 2026-03-16 10:00 local and
// the outside services reset.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "platform/analytics_a.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

class PopupPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::Paths::SetDataDir(dir.Path()));
    eng::Settings::Reset();
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
    SetToday(2026, 3, 16);
    platform::ResetAll();
    UserProgress::ResetCurrent();
    eng::Audio::Init(true);
    engine = std::make_unique<eng::Engine>();
  }

  void TearDown() override {
    platform::ResetAll();
    engine.reset();
    UserProgress::ResetCurrent();
    eng::PlayerPrefs::Close();
    eng::Clock::UseSystem();
    eng::Settings::Reset();
    eng::Paths::Reset();
  }

  static void SetToday(int y, int m, int d) {
    eng::Clock::SetFake(eng::DateTime(y, m, d, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 60);
  }

  // The manager created by its first use, past its first frame and its start-up.
  GameManager* StartedManager() {
    GameManager* gm = GameManager::Instance();
    engine->StepFrames(1);
    engine->StepSeconds(0.25f);
    return gm;
  }

  TempDir dir{"mb-play"};
  std::unique_ptr<eng::Engine> engine;
};
