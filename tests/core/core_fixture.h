#pragma once
// A headless engine, a fresh data folder with its preference store, default settings, reset
// platform stand-ins, a fixed clock and an empty template registry per test.
#include <gtest/gtest.h>

#include <string>

#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

class CoreTest : public ::testing::Test {
 protected:
  // 2026-03-16 10:00:00 local, UTC+1.
  static constexpr int kUtcOffsetMinutes = 60;

  void SetUp() override {
    ASSERT_TRUE(eng::Paths::SetDataDir(dir.Path()));
    eng::Settings::Reset();
    platform::ResetAll();
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
    eng::Clock::SetFake(LocalMillis(2026, 3, 16, 10, 0, 0), kUtcOffsetMinutes);
    eng::PrefabRegistry::Clear();
    UserProgress::ResetCurrent();
  }

  void TearDown() override {
    UserProgress::ResetCurrent();
    eng::PrefabRegistry::Clear();
    eng::PlayerPrefs::Close();
    platform::ResetAll();
    eng::Settings::Reset();
    eng::Paths::Reset();
    eng::Clock::UseSystem();
  }

  static int64_t LocalMillis(int y, int mo, int d, int h, int mi, int s) {
    // Milliseconds since 1970-01-01 of that wall-clock time.
    return eng::DateTime(y, mo, d, h, mi, s).Millis() - eng::DateTime(1970, 1, 1).Millis();
  }

  TempDir dir{"mb-core"};
  eng::Engine engine;
};
