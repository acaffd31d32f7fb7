/*
 * Fills the profile card, popup and page from GameData and UserProgress, and runs the two nickname
 * editors. An editor reports to no view: it stores the name through GameData, and the popup and
 * the page notice in Update that their shown name differs and refill themselves. The two popups
 * count themselves in ProfilePage::openOverlays, so each increment needs exactly one decrement.
 * The page alternates between statistics and avatar choosing through SetInfoGroup, which has to
 * stay in step with the carousel.
 */
#include "home/profile/profile_page.h"

#include "core/data.h"
#include "core/game_data.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "core/utility.h"
#include "engine/format.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefab_registry.h"
#include "engine/sprite.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "home/profile/avatar_carousel.h"
#include "ui/common_ui.h"

namespace {
void PlayEffect(const std::string& effect) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(effect);
}
void Toast(const std::string& text) {
  PlayManager* pm = PlayManager::Instance();
  if (CommonUI* ui = pm ? pm->GetCommonUI<CommonUI>() : nullptr) ui->SetToast(text, 1.5f);
}
void Put(const eng::Ref<eng::Text>& t, const std::string& s) {
  if (!t) return;
  t->richText = false;  // names are the player's own text
  t->text = s;
}
// The bar runs from 0 to 1 and experience is counted in hundredths of it: 45 gives 0.45.
float ExpBar() { return GameData::PlayerExp() / 100.f; }
bool AtHome() {
  PlayManager* pm = PlayManager::Instance();
  return pm && pm->sceneType == SceneType::Home;
}
std::string AvatarSprite() { return AvatarCatalog::SpriteFor(GameData::Select_Icon()); }

int CharBytes(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 0;
}

// Whole characters of `s`, each passed to keep(); at most kMaxChars are kept.
template <class Keep>
std::string Filter(const std::string& s, Keep keep) {
  std::string out;
  int chars = 0;
  for (size_t i = 0; i < s.size() && chars < NickName::kMaxChars;) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = CharBytes(c);
    // The length test comes before the continuation bytes are read, so a character cut off at the
    // end of the text never leads to a read past it.
    bool whole = n > 0 && i + static_cast<size_t>(n) <= s.size();
    for (int k = 1; whole && k < n; ++k)
      if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) whole = false;
    if (!whole) {
      ++i;
      continue;
    }
    const std::string ch = s.substr(i, static_cast<size_t>(n));
    i += static_cast<size_t>(n);
    // A refused character is passed over before it is counted, so it uses up none of the limit:
    // "a-b c" filtered to letters and digits gives "abc", three of sixteen.
    if (!keep(ch)) continue;
    out += ch;
    ++chars;
  }
  return out;
}
}  // namespace

// --- nickname rules -----------------------------------------------------------------------------

namespace NickName {
std::string Clean(const std::string& typed) {
  return Filter(typed, [](const std::string& ch) {
    const auto c = static_cast<unsigned char>(ch[0]);
    // Multi-byte characters pass whole; just the single-byte control codes are refused, so spaces,
    // punctuation and accented letters stay.
    return !(ch.size() == 1 && (c < 0x20 || c == 0x7f));
  });
}

std::string LettersAndDigits(const std::string& typed) {
  return Filter(typed, [](const std::string& ch) {
    if (ch.size() != 1) return false;
    const char c = ch[0];
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

int Chars(const std::string& text) {
  int n = 0;
  // Counts the bytes that are not continuation bytes, which gives characters rather than bytes:
  // "Zoë" takes four bytes but counts as 3.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace NickName

void PopupMyPage::OnDestroy() {
  // Gives back the count if the popup is destroyed while open. After Close open_ is already false,
  // so the count is not lowered twice.
  if (open_) --ProfilePage::openOverlays;
  open_ = false;
}

// --- profile card ----------------------------------------------------------------------------------

void MyInfo::Awake() {
  // Starts transparent so that the first SetMyInfo, run from Start, has something to fade in from.
  if (canvasGroup) canvasGroup->alpha = 0;
  if (card) card->SetActive(false);
}

void MyInfo::Start() { SetMyInfo(); }

void MyInfo::SetMyInfo() {
  if (card) card->SetActive(true);
  if (canvasGroup) {
    eng::Tweens::Kill(canvasGroup.get());
    eng::DOFade(canvasGroup.get(), 1, 0.25f).SetEase(eng::Ease::OutSine);
  }
  Put(textName, GameData::NickName());
  Put(textLv, std::to_string(GameData::PlayerLevel()));
  if (imageIcon) imageIcon->sprite = eng::Sprite::Get(AvatarSprite());
  if (slider) {
    eng::Slider* s = slider.get();
    eng::Tweens::Kill(s);
    // Glides from the value the bar shows now to the new one. Setting it without notify keeps the
    // slider's listeners from taking each step for a player's input.
    eng::Tween::To(s, [s] { return s->value(); }, [s](float v) { s->SetValueWithoutNotify(v); }, ExpBar(), 0.25f)
        .SetEase(eng::Ease::InOutCubic);
  }
}

void MyInfo::UpdateExpBar(float exp) {
  if (slider) slider->SetValueWithoutNotify(exp / 100.f);
}

// --- the letters-and-digits editor --------------------------------------------------------------------

void PanelNickName::Awake() {
  if (!textNickInput) return;
  textNickInput->characterLimit = NickName::kMaxChars;
  // The listeners hold a reference they can test, so a field event that arrives after the panel is
  // gone does nothing.
  eng::Ref<PanelNickName> self(this);
  textNickInput->onValueChanged.AddListener([self](const std::string&) {
    if (self) self->ValueChanged();
  });
  textNickInput->onEndEdit.AddListener([self](const std::string&) {
    if (self) self->EndEditing();
  });
}

void PanelNickName::Update() {
  // The field raises no event when it takes the focus: the panel notices it here.
  const bool now = textNickInput && textNickInput->isFocused();
  // Acts only on the change from unfocused to focused; without focused_ the slide would restart on
  // every frame of typing.
  if (now && !focused_) StartEditing();
  focused_ = now;
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) ClosePanel();
}

void PanelNickName::ValueChanged() {
  if (!textNickInput) return;
  const std::string kept = NickName::LettersAndDigits(textNickInput->text());
  // Written back only when something was filtered out, and without notify, so the correction does
  // not call this handler again.
  if (kept != textNickInput->text()) textNickInput->SetTextWithoutNotify(kept);
}

void PanelNickName::StartEditing() {
  if (!myPanel) return;
  eng::Tweens::Kill(myPanel.get());
  // Lifts the panel by 150 while the field is edited; EndEditing brings it back to 0. Each kills
  // the other's tween first, so a quick change of focus does not leave two of them pulling at the
  // same position.
  eng::DOAnchorPosY(myPanel.get(), 150, 0.25f).SetEase(eng::Ease::InOutFlash);
}

void PanelNickName::EndEditing() {
  ValueChanged();
  if (!myPanel) return;
  eng::Tweens::Kill(myPanel.get());
  eng::DOAnchorPosY(myPanel.get(), 0, 0.25f).SetEase(eng::Ease::InOutFlash);
}

void PanelNickName::ClickOK() {
  // Filtered again here, so the stored name does not depend on the field's events having run.
  // Without a field the text is empty and fails the length test.
  const std::string text = textNickInput ? NickName::LettersAndDigits(textNickInput->text()) : std::string();
  if (NickName::Chars(text) < NickName::kMinChars) {
    Toast(NickName::kTooShort);
    return;
  }
  GameData::SetNickName(text);
  Toast(NickName::kSuccess);
  // Destroyed rather than just hidden: PanelMyPage skips its updates and opens no second editor
  // for as long as its reference to this object is set.
  eng::Object::Destroy(gameObject());
}

void PanelNickName::ClosePanel() {
  gameObject()->SetActive(false);
  eng::Object::Destroy(gameObject());
}

// --- the nickname popup ---------------------------------------------------------------------------------

void PopupInputName::OnEnable() {
  if (textNickInput) {
    textNickInput->characterLimit = NickName::kMaxChars;
    // The stored name is cleaned as well before it is offered for editing, so an over-long one
    // starts within the limit.
    textNickInput->SetTextWithoutNotify(NickName::Clean(GameData::NickName()));
  }
  if (Button_Ok) Button_Ok->SetActive(true);
  Open();
}

// This popup is counted for the lifetime of its object, whatever its open state; PopupMyPage
// instead counts between Open and Close because it is hidden and reused.
void PopupInputName::Awake() { ++ProfilePage::openOverlays; }

void PopupInputName::OnDestroy() { --ProfilePage::openOverlays; }

void PopupInputName::Update() {
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) ButtonClose();
}

void PopupInputName::ClickOK() {
  // Kept as typed but for control characters, and never longer than the limit.
  const std::string text = textNickInput ? NickName::Clean(textNickInput->text()) : std::string();
  // The limit is in characters, so a three-letter name in any script passes. A shorter one leaves
  // the popup open for another try.
  if (NickName::Chars(text) < NickName::kMinChars) {
    Toast(NickName::kTooShort);
    return;
  }
  GameData::SetNickName(text);
  Close_Popup();
}

void PopupInputName::ButtonClose() { Close_Popup(); }

void PopupInputName::GoHome() {
  PlayEffect(SoundList::items_dice_03);
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home, false);
}

// --- the profile popup ---------------------------------------------------------------------------------------

void PopupMyPage::Awake() { UIReset(); }

void PopupMyPage::UIReset() {
  if (canvasGroup) canvasGroup->alpha = 0;
}

void PopupMyPage::Start() { Open(); }

// Covers both closed states: hidden after the fade ended, or still visible while fading out. An
// open popup is left alone.
void PopupMyPage::Reopen() {
  if (!gameObject()->activeSelf()) {
    gameObject()->SetActive(true);
    Open();
  } else if (!open_) {
    Open();
  }
}

void PopupMyPage::Open() {
  SetMyPage();
  gameObject()->SetActive(true);
  // Open can run again on a popup that is already open, so the count rises only on the change from
  // closed to open.
  if (!open_) ++ProfilePage::openOverlays;
  open_ = true;
  if (canvasGroup) {
    eng::Tweens::Kill(canvasGroup.get());
    eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic);
  }
}

void PopupMyPage::SetMyPage() {
  Put(textName, GameData::NickName());
  if (sliderExpBar) sliderExpBar->SetValueWithoutNotify(ExpBar());
  Put(textLevel, std::to_string(GameData::PlayerLevel()));
  Put(textTrophy, Utility::ChangeThousandsSeparator(UserProgress::Current().Exp()));
  if (myAvatarIcon) myAvatarIcon->sprite = eng::Sprite::Get(AvatarSprite());
}

void PopupMyPage::Update() {
  // The object stays active while it fades out; this keeps a second back key press from closing it
  // again.
  if (!open_) return;
  // The nickname popup on top takes the back key first.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape) && !inputName_) BackButton();
  // Waits until the nickname popup is gone, then refills once if the name was changed. SetMyPage
  // makes both names equal, which ends the refilling.
  if (!inputName_ && textName && textName->text != GameData::NickName()) SetMyPage();
}

void PopupMyPage::Click_Change_MyAvatarIcon() { PlayEffect(SoundList::items_dice_03); }

void PopupMyPage::Click_EditName() {
  // One nickname popup at a time: a second tap does nothing while the first still exists.
  if (inputName_) return;
  eng::Transform* parent = popupLayer ? popupLayer.get() : transform();
  inputName_ = eng::PrefabRegistry::Instantiate("Popup/Popup_InputName", parent);
  if (!inputName_) eng::Debug::LogError("[PopupMyPage] Popup/Popup_InputName is not registered");
}

void PopupMyPage::Close() {
  if (!open_) return;
  // Flag and count change at once, not at the end of the fade, so the home stops treating the
  // popup as an overlay as soon as it is closed.
  open_ = false;
  --ProfilePage::openOverlays;
  if (!canvasGroup) {
    gameObject()->SetActive(false);
    return;
  }
  eng::Tweens::Kill(canvasGroup.get());
  eng::Ref<PopupMyPage> self(this);
  eng::DOFade(canvasGroup.get(), 0, 0.15f).SetEase(eng::Ease::OutCubic).OnComplete([self] {
    // The popup may have been opened again during the fade; it is hidden only if it is still
    // closed.
    if (self && !self->open_) self->gameObject()->SetActive(false);
  });
}

void PopupMyPage::BackButton() {
  // With a back button set, the base class handles the press; otherwise the popup closes directly.
  if (backButton) {
    GamePopup::BackButton();
    return;
  }
  Close();
}

// --- the profile page --------------------------------------------------------------------------------------------

void PanelMyPage::SetMyPage() {
  const std::string name = GameData::NickName();
  Put(textName, name.empty() ? "Guest" : name);
  Put(textBestScore, Utility::ChangeThousandsSeparator(GameData::BestScore()));
  Put(textTurn, eng::Format::Csharp("STARS {0}", GameData::BestStars()));
  Put(textCountPlay, Utility::ChangeThousandsSeparator(GameData::CountPlay()));
  Put(textCountBreakBricks, Utility::ChangeThousandsSeparator(GameData::CountBreakBricks()));
  Put(textCountAllClear, Utility::ChangeThousandsSeparator(GameData::CountAllClear()));
  Put(textCountLuckyBonus, Utility::ChangeThousandsSeparator(GameData::CountLuckyBonus()));
  Put(textCountHighestCombo, Utility::ChangeThousandsSeparator(GameData::CountHighestCombo()));
  if (sliderExpBar) sliderExpBar->SetValueWithoutNotify(ExpBar());
  Put(textLevel, std::to_string(GameData::PlayerLevel()));
  Put(textTrophy, Utility::ChangeThousandsSeparator(UserProgress::Current().Exp()));
  if (avatarIcon) avatarIcon->sprite = eng::Sprite::Get(AvatarSprite());
}

void PanelMyPage::Open() {
  gameObject()->SetActive(true);
  SetMyPage();
  if (panelMyPageScroll) {
    // The icons are set up before the carousel goes to rest. Together with SetInfoGroup(true) this
    // makes the page open on the statistics, even if it was last left while choosing.
    panelMyPageScroll->SetData();
    panelMyPageScroll->OffScroll();
  }
  SetInfoGroup(true);
  PanelBase::Open();
}

// True shows the statistics and shrinks the choosing buttons to nothing at once; false fades the
// statistics out while the buttons grow to full size. The change button is visible only with the
// statistics.
void PanelMyPage::SetInfoGroup(bool value) {
  eng::Transform* icons = iconButtons ? iconButtons->transform() : nullptr;
  if (value) {
    if (icons) {
      eng::Tweens::Kill(icons);
      icons->SetLocalScale({0, 0, 1});
    }
    if (myInfoGroup) {
      eng::Tweens::Kill(myInfoGroup.get());
      eng::DOFade(myInfoGroup.get(), 1, 0.25f).SetEase(eng::Ease::OutCubic);
    }
  } else {
    if (myInfoGroup) eng::DOFade(myInfoGroup.get(), 0, 0.2f).SetEase(eng::Ease::OutCubic);
    if (icons) eng::DOScale(icons, 1.f, 0.2f).SetEase(eng::Ease::OutBack);
  }
  if (btnChange) btnChange->SetActive(value);
  // A group with alpha 0 would still catch touches meant for the carousel, so it takes them only
  // while shown.
  if (myInfoGroup) myInfoGroup->blocksRaycasts = value;
}

void PanelMyPage::Click_ChangeIcon() {
  PlayEffect(SoundList::items_dice_03);
  SetInfoGroup(false);
  if (panelMyPageScroll) panelMyPageScroll->OnScroll();
}

void PanelMyPage::CarouselAtRest() {
  // Refilled before the statistics fade in, so they return with the newly chosen avatar.
  SetMyPage();
  SetInfoGroup(true);
}

void PanelMyPage::Click_EditName() {
  if (nickPanel_) return;
  PanelNickName* panel = ProfilePage::BuildNickNamePanel(nickPanelLayer ? nickPanelLayer.get() : transform());
  nickPanel_ = panel ? panel->gameObject() : nullptr;
}

void PanelMyPage::Update() {
  // The editor on top closes itself on the back key; the page waits for the next press.
  if (nickPanel_) return;
  // An empty name is left out because the page shows "Guest" for it, which would never equal the
  // stored name and would cause a refill on every frame.
  if (textName && !GameData::NickName().empty() && textName->text != GameData::NickName()) SetMyPage();
  PanelBase::Update();
}

// Closes in two steps: while the carousel is in choosing mode, the first call only brings it back
// to rest and shows the statistics, and the next one closes the page. Outside the home scene only
// the running tweens are stopped.
void PanelMyPage::Close() {
  if (myInfoGroup) eng::Tweens::Kill(myInfoGroup.get());
  if (iconButtons) eng::Tweens::Kill(iconButtons->transform());
  if (!AtHome()) return;
  if (panelMyPageScroll && panelMyPageScroll->isOn) {
    panelMyPageScroll->OffScroll();
    PlayEffect(SoundList::sound_common_btn_close);
    SetInfoGroup(true);
    return;
  }
  if (!isOpen) return;
  PanelBase::CloseForTournament();
  gameObject()->SetActive(false);
  // The card on the home screen does not watch for changes, so a new name or avatar reaches it
  // through this call.
  if (homeCard) homeCard->SetMyInfo();
}
