#pragma once
// The board engine's headless play area plus what the launchers reach: the app-wide manager
// (its data folder kept inside the test's folder), the silent audio back end, and the screens
// of the launch services recorded instead of shown.
#include <string>
#include <utility>
#include <vector>

#include "board/audio_mixer_snapshot.h"
#include "board/booster_button.h"
#include "board/game_preset.h"
#include "board/launch_services.h"
#include "board_engine_fixture.h"
#include "core/game_manager.h"
#include "engine/audio.h"
#include "engine/paths.h"
#include "engine/resources.h"
#include "platform/analytics_a.h"
#include "platform/platform.h"

class RecordingLaunchServices : public LaunchServices {
 public:
  std::vector<std::string> popups;
  int closes = 0;
  std::vector<bool> coinCounter;
  std::vector<std::pair<BoosterType, bool>> hints;

  void ShowPopup(const std::string& id) override { popups.push_back(id); }
  bool CloseActivePopup() override {
    ++closes;
    return true;
  }
  void ShowCoinCounter(bool shown) override { coinCounter.push_back(shown); }
  void ShowBoosterHint(BoosterType type, bool shown) override { hints.emplace_back(type, shown); }
};

// A preset of the test board, with boosters made in code.
inline std::shared_ptr<GamePreset> TestPreset(const std::string& id, std::vector<BoosterConfig> boosters = {},
                                              bool canBuy = true, int price = 0) {
  auto preset = std::make_shared<GamePreset>();
  preset->name = id;
  preset->gameTemplate = "Boards/TestBoard";
  preset->canBuyBoosters = canBuy;
  preset->price.value = price;
  preset->boosters.list = std::move(boosters);
  return preset;
}

inline std::shared_ptr<BoosterPreset> TestBooster(const std::string& name, BoosterType type, int countToBuy = 1) {
  auto preset = std::make_shared<BoosterPreset>();
  preset->name = name;
  preset->Type = type;
  preset->CountToBuy = countToBuy;
  preset->Icon = eng::Sprite::Get("bomb");
  preset->Price.value = 50;
  return preset;
}

// The test board as a registered object template: a root stretched by the launcher, its field
// filling it, and an animator with the three board clips.
class TemplateBoard : public TestBoard {
 public:
  void Start() override {
    // a tile under every cell, so a screenshot shows the board
    eng::RectTransform* rt = fieldTransform.get();
    const eng::Vector2 size = rt ? rt->size() : eng::Vector2{};
    const eng::Vector2 cell{size.x / bricksCount.x, size.y / bricksCount.y};
    for (int x = 0; x < bricksCount.x; ++x)
      for (int y = 0; y < bricksCount.y; ++y) {
        using UB = eng::UIBuilder;
        eng::Image* tile = UB::AddImage("Cell", rt, UB::Anchored({0, 0}, {(x + 0.5f) * cell.x, (y + 0.5f) * cell.y},
                                                                 {cell.x - 10, cell.y - 10}),
                                        eng::Sprite::Get("rounded_tile"), eng::Color::FromRGBA8(236, 230, 248));
        tile->raycastTarget = false;
      }
    TestBoard::Start();
  }
};

inline eng::Prefab TemplateBoardPrefab() {
  return eng::Prefab{"TestBoard", [](eng::Transform* parent) {
                       using UB = eng::UIBuilder;
                       eng::GameObject* root = UB::CreateObject("TestBoard", parent, UB::Stretch());
                       eng::GameObject* field = UB::CreateObject("Field", root->transform(), UB::Stretch());
                       auto* animator = field->AddComponent<TriggerAnimator>();
                       for (const char* clip : {"Big", "Middle", "Small"})
                         animator->clips[clip] = [](eng::GameObject* go) { return eng::Sequence::Create(go->transform()); };
                       auto* board = root->AddComponent<TemplateBoard>();
                       board->fieldTransform = field->rectTransform();
                       board->brickTemplate = BrickTemplates::Numbered();
                       board->fieldAnimator = animator;
                       return root;
                     }};
}

class LaunchTest : public BoardEngineTest {
 protected:
  void SetUp() override {
    BoardEngineTest::SetUp();
    if (HasFatalFailure()) return;
    AudioMixerSnapshot::Reset();
    LaunchServices::Slot::Install(nullptr, &screens);
    eng::PrefabRegistry::Register("Boards/TestBoard", TemplateBoardPrefab());
  }

  void TearDown() override {
    LaunchServices::Slot::Uninstall(&screens);
    BoardEngineTest::TearDown();
    eng::Resources::SetRoot("");
  }

  static void SetPlayType(int gameMode) { GameManager::Instance()->game_mode = gameMode; }
  static int ShopCategory() { return GameManager::Instance()->indexShopCategory; }

  RecordingLaunchServices screens;
};
