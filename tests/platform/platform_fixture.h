#pragma once
// A fresh world for each platform test: an engine with a frame loop, an empty data folder of
// its own, default settings, an empty preference store and every stand-in reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

class PlatformTest : public ::testing::Test {
 protected:
  static constexpr long long kLocalStartMillis = 1773655200000LL;
  static constexpr long long kUtcStartMillis = kLocalStartMillis - 3600000LL;

  void SetUp() override {
    dataDir_ = dir_.Path();
    ASSERT_TRUE(eng::Paths::SetDataDir(dataDir_.string()));
    resourceRoot_ = eng::Resources::Root();
    eng::Settings::Reset();
    eng::PlayerPrefs::DeleteAll();
    // 2026-03-16 10:00:00 local time, 09:00 universal time.
    eng::Clock::SetFake(kLocalStartMillis, 60);
    platform::ResetAll();
    engine_ = std::make_unique<eng::Engine>();
  }

  void TearDown() override {
    platform::ResetAll();
    engine_.reset();
    eng::Resources::SetRoot(resourceRoot_.string());
    eng::Settings::Reset();
    eng::Clock::UseSystem();
    eng::Paths::Reset();
  }

  void Frames(int n = 1) { engine_->StepFrames(n); }
  void Seconds(float s) { engine_->StepSeconds(s); }
  std::filesystem::path DataPath(const std::string& name) const { return dataDir_ / name; }

  TempDir dir_{"mb-platform"};
  std::unique_ptr<eng::Engine> engine_;
  std::filesystem::path dataDir_;
  std::filesystem::path resourceRoot_;
};
