#pragma once
// The headless app for the app-state tests: an engine, a fresh data folder with its own
// preference store, the fake clock at 2026-03-16 10:00 local (UTC+1), default settings and
// every outside service reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/date_time.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "platform/analytics_a.h"
#include "platform/analytics_b.h"
#include "platform/data_folder.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

class AppStateTest : public ::testing::Test {
 protected:
  static constexpr int kUtcOffsetMinutes = 60;

  void SetUp() override {
    ASSERT_TRUE(eng::Paths::SetDataDir(dir.Path()));
    eng::Settings::Reset();
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir.Path() / "prefs.db").string()));
    eng::Clock::SetFake(LocalMillis(2026, 3, 16, 10, 0, 0), kUtcOffsetMinutes);
    platform::ResetAll();
    UserProgress::ResetCurrent();
    eng::Audio::Init(true);
    eng::Audio::ClearRecord();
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

  static int64_t LocalMillis(int y, int mo, int d, int h, int mi, int s) {
    return eng::DateTime(y, mo, d, h, mi, s).Millis() - eng::DateTime(1970, 1, 1).Millis();
  }

  // A new run of the app on the same data folder and clock.
  void Restart() {
    platform::ResetAll();
    engine.reset();
    UserProgress::ResetCurrent();
    engine = std::make_unique<eng::Engine>();
  }

  // The manager created by its first use, past its first frame and its 0.2 s start-up.
  GameManager* StartedManager() {
    GameManager* gm = GameManager::Instance();
    engine->StepFrames(1);
    engine->StepSeconds(0.25f);
    return gm;
  }

  // Steps frames until the first analytics service has answered its readiness check.
  void UntilAnalyticsReady(GameManager* gm) {
    for (int i = 0; i < 600 && !gm->firebaseInitialized; ++i) {
      engine->StepFrames(1);
    }
    ASSERT_TRUE(gm->firebaseInitialized);
  }

  // Lines of an analytics file as JSON objects.
  std::vector<nlohmann::json> Lines(const std::string& file) const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : platform::DataFolder::ReadLines(file)) out.push_back(nlohmann::json::parse(line));
    return out;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& l : Lines(platform::AnalyticsA::kLogFile)) names.push_back(l.value("name", ""));
    return names;
  }
  std::vector<nlohmann::json> LinesOfType(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (const auto& l : Lines(platform::AnalyticsB::kLogFile))
      if (l.value("type", "") == type) out.push_back(l);
    return out;
  }

  TempDir dir{"mb-appstate"};
  std::unique_ptr<eng::Engine> engine;
};
