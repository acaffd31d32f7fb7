#pragma once
// The whole game headless, as the executable runs it: every scene registered, a fresh data
// folder whose player has answered the consent and finished the tutorial, the fake clock, and
// helpers to reach the home store and the play scene's store popup and to tap through them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "board/theme_controller.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "app/game_scenes.h"
#include "core/play_manager.h"
#include "core/user_progress.h"
#include "engine/audio.h"
#include "engine/date_time.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/paths.h"
#include "engine/prefab_registry.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "home/ctr_home.h"
#include "platform/analytics_a.h"
#include "platform/analytics_b.h"
#include "platform/data_folder.h"
#include "platform/platform.h"
#include "store/store_screen.h"
#include "support/temp_dir.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/popup_manager.h"

class StoreFlow : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  void SetUp() override {
    ASSERT_TRUE(eng::Paths::SetDataDir(dir.Path()));
    eng::Settings::Reset();
    eng::Settings::Override("ads.duration", "1");
    ASSERT_TRUE(eng::PlayerPrefs::Open(StorePath()));
    eng::Clock::SetFake(eng::DateTime(2026, 3, 16, 10, 0, 0).Millis() - eng::DateTime(1970, 1, 1).Millis(), 60);
    eng::Audio::Init(true);
    ASSERT_TRUE(eng::Display::Init(true));
    eng::PlayerPrefs::SetInt("consentVerified", 1);
    eng::PlayerPrefs::SetInt("complete_the_tutorial", 1);
    // Today's seven-day reward is already claimed, so the home opens without it.
    eng::PlayerPrefs::SetString("DailyRewardSavedTime", std::to_string(eng::DateTime::Now().ToBinary()));
  }

  void TearDown() override {
    Quit();
    eng::PlayerPrefs::Close();
    eng::Clock::UseSystem();
    eng::Settings::Reset();
    eng::Paths::Reset();
    eng::Time::SetTimeScale(1.f);
  }

  std::string StorePath() const { return (dir.Path() / "prefs.db").string(); }

  // The app from its first scene to the home screen.
  void LaunchToHome() {
    platform::ResetAll();
    eng::PrefabRegistry::Clear();
    UserProgress::ResetCurrent();
    eng::Input::Reset();
    engine = std::make_unique<eng::Engine>();
    RegisterGameScenes();
    ASSERT_TRUE(eng::SceneManager::LoadScene(Data::scene_splash));
    ASSERT_TRUE(Until([this] { return Scene() == Data::scene_home && Home(); }, 20)) << Scene();
    Seconds(0.5f);
  }

  // Everything in memory goes; only the data folder and its store stay.
  void Quit() {
    if (!engine) return;
    platform::ResetAll();
    engine.reset();
    UserProgress::ResetCurrent();
    eng::PrefabRegistry::Clear();
  }

  void Frame(int n = 1) { engine->StepFrames(n, kDt); }
  void Seconds(float s) {
    for (float t = 0; t < s; t += kDt) Frame();
  }
  bool Until(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  std::string Scene() const { return eng::SceneManager::GetActiveSceneName(); }

  static CtrHome* Home() { return eng::Object::FindObjectOfType<CtrHome>(); }
  static Kvo::StoreHome* HomeStore() { return eng::Object::FindObjectOfType<Kvo::StoreHome>(true); }
  static Kvo::StorePopup* StorePopup() {
    Kvo::PopupManager* m = Kvo::PopupManager::Current();
    return m ? dynamic_cast<Kvo::StorePopup*>(m->GetPopupById(Kvo::StorePopup::kPopupId)) : nullptr;
  }
  static GameManager* Gm() { return GameManager::Instance(); }
  static UserProgress& Progress() { return UserProgress::Current(); }
  static CommonUI* Overlay() { return CtrHome::Overlay(); }

  // The home screen's store page, settled.
  Kvo::StoreHome* OpenHomeStore() {
    if (CtrHome* home = Home()) home->SetBottomPanelIndex(CtrHome::kPageStore);
    Seconds(0.6f);
    return HomeStore();
  }

  // The play scene of a play type, past its start.
  void LoadPlay(int gameMode) {
    Gm()->game_mode = gameMode;
    PlayManager::Instance()->LoadScene(Data::scene_play);
    ASSERT_TRUE(Until([this] { return Scene() == Data::scene_play && StorePopup(); }, 10)) << Scene();
    Seconds(1.f);
  }
  void LoadHome() {
    PlayManager::Instance()->LoadScene(Data::scene_home);
    ASSERT_TRUE(Until([this] { return Scene() == Data::scene_home && Home(); }, 10)) << Scene();
    Seconds(0.5f);
  }

  // A tap at the centre of the object, played through the input system.
  void Tap(eng::GameObject* go) {
    ASSERT_NE(go, nullptr);
    ASSERT_TRUE(go->activeInHierarchy()) << go->name;
    eng::Vector2 corners[4];
    go->rectTransform()->GetWorldCorners(corners);
    eng::Input::QueueTap(eng::Input::ScreenToCanvas((corners[0] + corners[2]) * 0.5f));
    while (!eng::Input::QueueIdle()) Frame();
    Frame();
  }
  void Tap(const eng::Ref<eng::GameObject>& go) { Tap(go.get()); }
  void Tap(const std::string& name) { Tap(eng::GameObject::Find(name)); }

  std::string ToastText() {
    CommonUI* ui = Overlay();
    if (!ui || !ui->toast || !ui->toast->gameObject()->activeInHierarchy() || !ui->textToast) return "";
    return ui->textToast->text;
  }

  // Lines of the second analytics service's log that hold `text`.
  int AnalyticsLines(const std::string& text) {
    int n = 0;
    for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsB::kLogFile))
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }

  // The progress record as the store holds it (what a restart would read).
  static UserProgress::Record StoredProgress() {
    UserProgress::Record r;
    eng::Json::FromString(eng::PlayerPrefs::GetString(UserProgress::kKey, "{}"), r);
    return r;
  }

  TempDir dir{"mb-store"};
  std::unique_ptr<eng::Engine> engine;
};
