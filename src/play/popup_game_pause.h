#pragma once
// The pause and settings popup of the template framework: which side the boosters sit on,
// restart, home, the result screen, the tutorial, the store-review and legal links and the
// version.
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/task.h"
#include "engine/text.h"
#include "ui/game_popup.h"

class PopupGamePause : public GamePopup {
 public:
  static constexpr const char* kTemplateName = "popup_gamePause";
  static constexpr const char* kBoostersSideKey = "right_position_boosters";

  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Text> appVersion;
  eng::Ref<eng::GameObject> StarBoosterLeft, StarBoosterRight;
  // What differs by play type: the home button's words, the line on what leaving keeps, and the
  // "End game" button, which only Classic has (its result screen).
  eng::Ref<eng::Text> textHome, textLeaving;
  eng::Ref<eng::GameObject> buttonResult;

  // Text keys of the home button and of the line on leaving, by play type: only Classic keeps
  // its board for later.
  static std::string HomeKey(int gameMode);
  static std::string LeavingKey(int gameMode);
  static bool OffersResult(int gameMode) { return gameMode == 0; }

  // The template held by GamePopupManager::popup_gamePause.
  static eng::Prefab Template();

  void Awake() override;
  void Start() override;

  void UIReset();
  void Open();
  void Change_Right_Position_Boosters();
  void Change_Right_Position_Boosters_GamePause() { Change_Right_Position_Boosters(); }
  void Check_Right_Position_Boosters();
  void ShowPlayTypeTexts(int gameMode);
  void Show_Popup_Restart();
  void Show_Popup_Result();
  void Show_Popup_Continue();
  void Hide_Popup_Result() { Show_Popup_Continue(); }
  void OnClick_Restart();
  void Click_Home_For_Pause();
  void LoadScene_ResultScene();
  void Click_Tutorial_For_Setting();
  void Click_Review();
  void Click_TermsOfService();
  void Click_PrivacyPolicy();
  void Click_OtherGames();
  void Click_Facebook();
  void Click_Close();
  void Close();

 private:
  void StopTweens();
  void ShowInstead(const char* field);
  void OpenLink(const std::string& url);
  eng::Task HomeRoutine();
  bool leaving_ = false;
};
