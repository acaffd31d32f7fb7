#pragma once
// The player's profile: the full profile page with the lifetime statistics and the avatar
// carousel, the profile popup, the small profile card of the home screen and the two nickname
// editors. A nickname is the player's own text: kept short, stored as a plain value and only
// ever shown as plain text.
#include <string>

#include "engine/canvas.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/object.h"
#include "engine/slider.h"
#include "engine/text.h"
#include "ui/game_popup.h"
#include "ui/panel_base.h"
#include "ui/popup_base.h"

class PanelMyPageScroll;

namespace NickName {
constexpr int kMinChars = 3;
constexpr int kMaxChars = 16;
constexpr const char* kTooShort = "<color=#404252>Nickname length is short</color>";
constexpr const char* kSuccess = "Success!!";
// Control characters and broken bytes removed, cut to kMaxChars characters.
std::string Clean(const std::string& typed);
// Only 0-9, a-z and A-Z kept (also cut to kMaxChars).
std::string LettersAndDigits(const std::string& typed);
int Chars(const std::string& text);
}  // namespace NickName

class MyInfo : public eng::Component {
 public:
  eng::Ref<eng::Image> imageIcon;
  eng::Ref<eng::Text> textName;
  eng::Ref<eng::Text> textLv;
  eng::Ref<eng::Slider> slider;
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::GameObject> card;  // the card itself; this component's object stays on

  void Awake() override;
  void Start() override;
  void SetMyInfo();
  void SetMyInfo_Tournament() { SetMyInfo(); }
  void UpdateExpBar(float exp);
  bool WantsUpdate() const override { return false; }
};

class PanelNickName : public eng::Component {
 public:
  eng::Ref<eng::InputField> textNickInput;
  eng::Ref<eng::RectTransform> myPanel;

  void Awake() override;
  void Update() override;
  void ValueChanged();
  void StartEditing();
  void EndEditing();
  void ClickOK();
  void ClosePanel();

 private:
  bool focused_ = false;
};

class PopupInputName : public PopupBase {
 public:
  eng::Ref<eng::InputField> textNickInput;
  eng::Ref<eng::GameObject> Button_Ok;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }
  void ClickOK();
  void ButtonClose();
  void GoHome();
};

class PopupMyPage : public GamePopup {
 public:
  eng::Ref<eng::CanvasGroup> canvasGroup;
  eng::Ref<eng::Image> myAvatarIcon;
  eng::Ref<eng::Text> textName;
  eng::Ref<eng::Text> textLevel;
  eng::Ref<eng::Text> textTrophy;
  eng::Ref<eng::Slider> sliderExpBar;
  eng::Ref<eng::Transform> popupLayer;  // where the nickname popup is made

  void Awake() override;
  void Start() override;
  void Update() override;
  bool WantsUpdate() const override { return true; }
  void OnDestroy() override;
  void UIReset();
  // Shows the popup again after it was closed (its first showing runs from Start).
  void Reopen();
  void Open();
  void SetMyPage();
  void Click_Change_MyAvatarIcon();
  void Click_EditName();
  void Close();
  void BackButton() override;
  bool isOpen() const { return open_; }

 private:
  bool open_ = false;
  eng::Ref<eng::GameObject> inputName_;
};

class PanelMyPage : public PanelBase {
 public:
  eng::Ref<eng::Text> textName, textBestScore, textTurn, textLevel, textTrophy;
  eng::Ref<eng::Text> textCountPlay, textCountBreakBricks, textCountAllClear, textCountLuckyBonus, textCountHighestCombo;
  eng::Ref<eng::Slider> sliderExpBar;
  eng::Ref<eng::CanvasGroup> myInfoGroup;
  eng::Ref<eng::GameObject> btnChange;
  eng::Ref<eng::GameObject> iconButtons;
  eng::Ref<PanelMyPageScroll> panelMyPageScroll;
  eng::Ref<eng::Image> avatarIcon;  // the chosen avatar beside the name
  eng::Ref<MyInfo> homeCard;        // refreshed when the page closes
  eng::Ref<eng::Transform> nickPanelLayer;

  void SetMyPage();
  void Open() override;
  void Close() override;
  void Update() override;
  void SetInfoGroup(bool value);
  void Click_ChangeIcon();
  void Click_EditName();
  // The carousel went back to rest (an icon chosen or bought): the statistics come back.
  void CarouselAtRest();
  bool NickPanelOpen() const { return static_cast<bool>(nickPanel_); }

 private:
  eng::Ref<eng::GameObject> nickPanel_;
};

namespace ProfilePage {
// The profile popups open over the home: the home's back key leaves them to close themselves.
inline int openOverlays = 0;
inline bool OverlayOpen() { return openOverlays > 0; }
// "Popup/Popup_InputName" for the prefab registry.
void RegisterPrefabs();
// The nickname editor panel over `parent`.
PanelNickName* BuildNickNamePanel(eng::Transform* parent);
}  // namespace ProfilePage
