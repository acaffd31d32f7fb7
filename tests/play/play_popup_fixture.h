#pragma once
// The shared game fixture (fresh data folder and store, every global reset, off-screen display,
// an engine) with the fake clock on 2026-03-16 10:00 at UTC+1, for the play screen's popups.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "engine/date_time.h"
#include "engine/time.h"
#include "platform/analytics_a.h"
#include "support/game_fixture.h"

class PopupPlayTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 60);
  }

  // The manager created by its first use, past its first frame and its start-up.
  GameManager* StartedManager() {
    GameManager* gm = GameManager::Instance();
    engine->StepFrames(1);
    engine->StepSeconds(0.25f);
    return gm;
  }
};
