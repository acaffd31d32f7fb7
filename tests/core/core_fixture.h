#pragma once
// A headless engine, a fresh preference store in a temporary folder, a fixed clock and an empty
// template registry per test.
#include <gtest/gtest.h>

#include <string>

#include "core/user_progress.h"
#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "support/temp_dir.h"

class CoreTest : public ::testing::Test {
 protected:
  // 2026-03-16 10:00:00 local, UTC+1.
  static constexpr int kUtcOffsetMinutes = 60;

  void SetUp() override {
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
    eng::Clock::SetFake(LocalMillis(2026, 3, 16, 10, 0, 0), kUtcOffsetMinutes);
    eng::PrefabRegistry::Clear();
    UserProgress::ResetCurrent();
  }

  void TearDown() override {
    UserProgress::ResetCurrent();
    eng::PrefabRegistry::Clear();
    eng::PlayerPrefs::Close();
    eng::Clock::UseSystem();
  }

  static int64_t LocalMillis(int y, int mo, int d, int h, int mi, int s) {
    // Milliseconds since 1970-01-01 of that wall-clock time.
    return eng::DateTime(y, mo, d, h, mi, s).Millis() - eng::DateTime(1970, 1, 1).Millis();
  }

  TempDir dir{"mb-core"};
  eng::Engine engine;
};
