#pragma once
// The shared game fixture (fresh data folder and store, every global reset, an engine) with the
// resources at the game's own data and the theme controller started over on them; a test may
// point the resources at a data folder of its own.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/theme_controller.h"
#include "core/game_state.h"
#include "core/user_progress.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "support/game_fixture.h"

class ThemesTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    eng::Resources::SetRoot("");
    ThemeController::Instance().Reinitialise();
  }

  void TearDown() override {
    for (EventToken t : changed_) ThemeController::Instance().ThemeChanged.Unsubscribe(t);
    for (EventToken t : purchased_) ThemeController::Instance().ThemePurchased.Unsubscribe(t);
    eng::Resources::SetRoot("");
    UserProgress::ResetCurrent();
    ThemeController::Instance().Reinitialise();
    GameFixture::TearDown();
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
  void UseOwnData() { eng::Resources::SetRoot(dir.Path() / "data"); }
  void WriteData(const std::string& rel, const std::string& text) { dir.Write("data/" + rel, text); }

  std::vector<EventToken> changed_, purchased_;
};
