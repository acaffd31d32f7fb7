#pragma once
// PopupPlayTest plus the play scene as the level-complete popup sees it: the overlay (for toasts
// and the coin bar), the HUD with its screen blocker, a board whose level can be complete, a
// saved game for it, the game popups, and a record of the collect flights. "2_Home" and "3_Play"
// are empty scenes so loads can be watched.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "core/data.h"
#include "core/play_manager.h"
#include "core/services_rewards.h"
#include "engine/json_record.h"
#include "engine/scene_manager.h"
#include "engine/ui_builder.h"
#include "platform/analytics_b.h"
#include "platform/data_folder.h"
#include "play/ctr_ui.h"
#include "play/play_popups.h"
#include "play/popup_game_complete.h"
#include "play_popup_fixture.h"
#include "ui/common_ui.h"
#include "ui/popup_manager.h"

// A board whose level is complete when the test says so, counting the popup's hooks.
class CompletableBoard : public BaseGameControllerT<GameState> {
 public:
  bool levelComplete = false;
  int popupHidden = 0, goingHome = 0, uncovered = 0;
  void StartGame() override {}
  void SaveGame() override {}
  void OnLastChanceCompleted() override {}
  bool IsLevelComplete() const override { return levelComplete; }
  void OnLevelCompletePopupHidden() override { ++popupHidden; }
  void SetGoingHome(bool g) override { goingHome += g ? 1 : 0; }
  void SetPopupCovered(bool covered) override { uncovered += covered ? 0 : 1; }
};

// The collect flights the popup asks for.
class FlightLog : public RewardsServices {
 public:
  std::vector<int> coins;
  int gold = 0, silver = 0, bronze = 0;
  void GetItemCoins_Game(int value, eng::Vector3) override { coins.push_back(value); }
  void GetItemTrophy_Gold(int value, eng::Vector3) override { gold += value; }
  void GetItemTrophy_Silver(int value, eng::Vector3) override { silver += value; }
  void GetItemTrophy_Bronze(int value, eng::Vector3) override { bronze += value; }
};

class LevelCompletePopupTest : public PopupPlayTest {
 protected:
  static inline const std::string kGameId = "Merged_Classic";

  void SetUp() override {
    PopupPlayTest::SetUp();
    eng::Settings::Override("ads.duration", "1");
    RegisterCommonUIPrefab();
    eng::SceneManager::Register(Data::scene_home, [] {});
    eng::SceneManager::Register(Data::scene_play, [] {});
    gm = StartedManager();
    pm = PlayManager::Instance();
    engine->StepFrames(2);
    pm->sceneType = SceneType::Play;
    RewardsServices::Slot::Install(nullptr, &flights);

    canvas = eng::UIBuilder::CreateCanvas("Canvas");
    canvas->AddComponent<Kvo::PopupManager>();
    eng::GameObject* hud = eng::UIBuilder::CreateObject("CtrUI", canvas->transform(), eng::UIBuilder::Stretch());
    ui = hud->AddComponent<CtrUI>();
    ui->ScreenBlocker = eng::UIBuilder::CreateObject("ScreenBlocker", canvas->transform(), eng::UIBuilder::Stretch());
    board = eng::GameObject::Create(kGameId)->AddComponent<CompletableBoard>();
    UserProgress& progress = UserProgress::Current();
    progress.SetGameState<GameState>(kGameId, std::make_shared<GameState>());
    progress.SetCurrentGameId(kGameId);
    progress.SaveGameState(kGameId);
    BuildPlayPopups(canvas->transform());
    engine->StepFrames(2);
  }

  void TearDown() override {
    RewardsServices::Slot::Uninstall(&flights);
    PopupPlayTest::TearDown();
  }

  // The board's flow has recorded the completion and activates the popup.
  PopupGameComplete* Open(int gameMode, bool levelComplete = true) {
    gm->game_mode = gameMode;
    board->levelComplete = levelComplete;
    ui->ScreenBlocker->SetActive(true);
    ui->Popup_Game_Complete->SetActive(true);
    return ui->Popup_Game_Complete->GetComponent<PopupGameComplete>();
  }

  static bool Shown(const eng::Ref<eng::GameObject>& go) {
    return go && go->activeSelf() && go->transform()->localScale().x > 0.99f;
  }
  std::string Scene() const { return eng::SceneManager::GetActiveSceneName(); }
  std::string ToastText() const {
    CommonUI* overlay = pm->GetCommonUI<CommonUI>();
    if (!overlay || !overlay->toast || !overlay->toast->gameObject()->activeInHierarchy() || !overlay->textToast) return "";
    return overlay->textToast->text;
  }
  GameState StoredGame() const {
    GameState s;
    EXPECT_TRUE(eng::Json::FromString(eng::PlayerPrefs::GetString(kGameId, ""), s));
    return s;
  }
  // The coin grants reported to analytics by this popup, after their one-second delay.
  std::vector<float> ReportedCompleteCoins() const {
    std::vector<float> out;
    for (const std::string& line : platform::DataFolder::ReadLines(platform::AnalyticsB::kLogFile)) {
      const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
      if (j.value("type", "") == "resource" && j.value("item_type", "") == "GameComplete")
        out.push_back(j.value("amount", 0.f));
    }
    return out;
  }

  GameManager* gm = nullptr;
  PlayManager* pm = nullptr;
  CtrUI* ui = nullptr;
  CompletableBoard* board = nullptr;
  FlightLog flights;
};
