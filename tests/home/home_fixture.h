#pragma once
// The headless app for the home screen: the shared game fixture (fresh data folder and store,
// every global reset, off-screen display, silent audio, an engine) with the fake clock at
// 2026-03-16 10:00 local (UTC+1), the overlay template, and the scenes "2_Home" (the real one) and "3_Play" (an
// empty stand-in that only shows the play scene was reached).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/time.h"
#include "home/ctr_home.h"
#include "home/home_scene.h"
#include "platform/analytics_a.h"
#include "platform/platform.h"
#include "support/game_fixture.h"
#include "ui/common_ui.h"

class HomeTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    if (HasFatalFailure()) return;
    eng::Clock::SetFake(LocalMillis(2026, 3, 16, 10, 0, 0), 60);
    RegisterScenes();
  }

  static int64_t LocalMillis(int y, int mo, int d, int h, int mi, int s) {
    return eng::DateTime(y, mo, d, h, mi, s).Millis() - eng::DateTime(1970, 1, 1).Millis();
  }

  void RegisterScenes() {
    RegisterCommonUIPrefab();
    eng::SceneManager::Register("2_Home", [] { BuildHomeScene(); });
    eng::SceneManager::Register("3_Play", [] { eng::GameObject::Create("PlayScene"); });
  }

  // The app as the title screen leaves it, then the home scene past its first frame.
  CtrHome* StartHome() {
    GameManager::Instance();
    PlayManager::Instance();
    engine->StepFrames(1);
    engine->StepSeconds(0.25f);
    eng::SceneManager::LoadScene("2_Home");
    engine->StepFrames(2);
    return eng::Object::FindObjectOfType<CtrHome>();
  }

  // A new run of the app on the same data folder and clock, at the home screen.
  CtrHome* RestartHome() {
    platform::ResetAll();
    engine.reset();
    UserProgress::ResetCurrent();
    engine = std::make_unique<eng::Engine>();
    RegisterScenes();
    return StartHome();
  }

  // Past the return-to-calendar routine, which shows the Classic button again.
  void UntilHomeSettled() { engine->StepSeconds(2.5f); }

  GameManager* gm() { return GameManager::Instance(); }
  std::string Scene() const { return eng::SceneManager::GetActiveSceneName(); }
  bool Shown(const char* name) const {
    eng::GameObject* go = eng::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  bool Shown(const eng::Ref<eng::GameObject>& go) const { return go && go->activeInHierarchy(); }

  // A tap at the centre of the named object, played through the input system.
  void Tap(const std::string& name) {
    eng::GameObject* go = eng::GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    eng::Vector2 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    const eng::Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    eng::Input::QueueTap(eng::Input::ScreenToCanvas(centre));
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepFrames(1);
  }
  void Key(eng::KeyCode key) {
    eng::Input::QueueKey(key);
    while (!eng::Input::QueueIdle()) engine->StepFrames(1);
    engine->StepFrames(1);
  }

  std::string ToastText() {
    CommonUI* ui = CtrHome::Overlay();
    if (!ui || !ui->toast || !ui->toast->gameObject()->activeInHierarchy() || !ui->textToast) return "";
    return ui->textToast->text;
  }

};
