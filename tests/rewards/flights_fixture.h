#pragma once
// The shared overlay as the scene loader makes it, with the collect flights in it, over a
// headless engine with a fresh store and silent audio.
#include <deque>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/shown_counts.h"
#include "engine/audio.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "rewards/flights/collect_flights.h"
#include "rewards/flights/flight_object.h"
#include "ui/coin_gem.h"
#include "ui/common_ui.h"
#include "ui/ui_test.h"

class FlightsTest : public UiTest {
 protected:
  static constexpr float kDt = 1.f / 60.f;

  void SetUp() override {
    UiTest::SetUp();
    eng::Audio::Init(true);
    eng::Audio::ClearRecord();
    eng::Random::Seed(7);
    RegisterCommonUIWithFlights();
    for (const char* s : {"2_Home", "3_Play"}) eng::SceneManager::Register(s, [] {});
    PlayManager* pm = PlayManager::Instance();
    Frame(2);  // the manager makes the overlay on its first frame
    ui = pm->GetCommonUI();
    ASSERT_NE(ui, nullptr);
    InScene(SceneType::Play);
  }

  void InScene(SceneType type) { PlayManager::Instance()->sceneType = type; }

  int Played(const std::string& clip) const {
    int n = 0;
    for (const eng::AudioEvent& e : eng::Audio::Record())
      if (e.clip == clip && (e.action == "Play" || e.action == "PlayOneShot")) ++n;
    return n;
  }

  // The sprites of a flight object on screen now (its pool's idle copies excluded).
  static std::vector<eng::Transform*> Sprites(const flights::FlightObject* object) {
    std::vector<eng::Transform*> out;
    eng::Transform* t = object->transform();
    for (int i = 0; i < t->childCount(); ++i) {
      eng::Transform* c = t->GetChild(i);
      if (c->gameObject()->activeSelf() && c->gameObject()->name.rfind("Pool ", 0) != 0) out.push_back(c);
    }
    return out;
  }

  struct Landing {
    float at;
    eng::Vector2 where;
  };
  // Records each sprite's landing, in seconds from now.
  std::vector<Landing>& Watch(flights::FlightObject* object) {
    const float t0 = eng::Time::time();
    auto* list = &landings_.emplace_back();
    object->SpriteLanded.Subscribe([list, t0](eng::Vector2 p) { list->push_back({eng::Time::time() - t0, p}); });
    return *list;
  }

  CommonUI* ui = nullptr;

 private:
  std::deque<std::vector<Landing>> landings_;
};
