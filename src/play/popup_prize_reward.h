#pragma once
// A prize table shown as a template popup: the daily challenge's table in Daily challenge
// play, the journey's in Journey; Classic and the tutorial keep whichever was showing. It pays
// nothing; its buttons lead on (replay, home, tutorial, review, other games, social page).
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/task.h"
#include "ui/game_popup.h"

// One line of a prize table (data/Tables/PrizeTables.json).
struct PrizeRow {
  std::string icon;
  std::string key;    // localisation key of the caption
  std::string value;  // shown as it stands
  template <class V>
  void Visit(V& v) {
    v("icon", icon);
    v("key", key);
    v("value", value);
  }
};

struct PrizeTables {
  std::vector<PrizeRow> TableChallenge;
  std::vector<PrizeRow> TableTournament;
  template <class V>
  void Visit(V& v) {
    v("TableChallenge", TableChallenge);
    v("TableTournament", TableTournament);
  }
  // The designers' tables; empty tables (with a log line) when the file cannot be read.
  static PrizeTables Load();
};

class PopupPrizeReward : public GamePopup {
 public:
  static constexpr const char* kTemplateName = "popup_prizeReward";

  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::GameObject> TableChallenge;
  eng::Ref<eng::GameObject> TableTournament;

  static eng::Prefab Template();

  void Awake() override;
  void Start() override { Opening(); }
  void OnEnable() override;
  void BackButton() override { GamePopup::BackButton(); }

  void Opening();
  void Show_Popup_Restart();
  void OnClick_Restart();
  void Click_Home_For_Pause();
  void Click_Tutorial_For_Setting();
  void Click_Review();
  void Click_OtherGames();
  void Click_Facebook();
  void Close();
  void UIReset();
  eng::Task CheckRewardAds();
  eng::Task ScoreAnimCo();

 protected:
  // Fills `root` with the layout and binds it to `popup`.
  static void BuildLayout(eng::GameObject* root, PopupPrizeReward* popup);

 private:
  eng::Task HomeRoutine();
  bool started_ = false;
  bool leaving_ = false;
};
