#pragma once
// A headless engine, a fresh preference store and progress record, the theme controller started
// over on them, and a temporary data folder a test may point the resources at.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "board/theme_controller.h"
#include "core/user_progress.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "support/temp_dir.h"

class ThemesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(eng::PlayerPrefs::Open((dir / "prefs.db").string()));
    UserProgress::ResetCurrent();
    eng::Resources::SetRoot("");
    ThemeController::Instance().Reinitialise();
  }

  void TearDown() override {
    for (EventToken t : changed_) ThemeController::Instance().ThemeChanged.Unsubscribe(t);
    for (EventToken t : purchased_) ThemeController::Instance().ThemePurchased.Unsubscribe(t);
    eng::Resources::SetRoot("");
    UserProgress::ResetCurrent();
    ThemeController::Instance().Reinitialise();
    eng::PlayerPrefs::Close();
  }

  static ThemeController& Themes() { return ThemeController::Instance(); }

  // Handlers on the run-long controller that go away with the test.
  void OnThemeChanged(std::function<void(const ThemePreset&)> handler) {
    changed_.push_back(ThemeController::Instance().ThemeChanged.Subscribe(std::move(handler)));
  }
  void OnThemePurchased(std::function<void(const ThemePreset&)> handler) {
    purchased_.push_back(ThemeController::Instance().ThemePurchased.Subscribe(std::move(handler)));
  }

  // Starts a board of that game: its state exists (a new one unless given) and it is current.
  static std::shared_ptr<GameState> PlayGame(const std::string& gameId, const std::string& themeId = "") {
    auto state = std::make_shared<GameState>();
    state->SetThemeId(themeId);
    UserProgress::Current().SetGameState(gameId, state);
    UserProgress::Current().SetCurrentGameId(gameId);
    return state;
  }

  // Points the resources at a data folder of this test's own.
  void UseOwnData() { eng::Resources::SetRoot(dir / "data"); }
  void WriteData(const std::string& rel, const std::string& text) { dir.Write("data/" + rel, text); }

  std::vector<EventToken> changed_, purchased_;
  TempDir dir{"mb-themes"};
  eng::Engine engine;
};
