/*
 * Builds the in-game pause panel and carries out its choices: resume, restart, go home, end the
 * game, or open an outside link. The template wires the buttons to methods, Awake resets the look,
 * and Start calls Open, which fits the texts and layout to the current game mode and fades the
 * panel in. Restart, home and ending the game share the leaving_ flag, so the first of them to be
 * accepted blocks the others while the scene change is under way. What happens to the running game
 * is settled before the next scene is loaded: restart marks it over, home keeps it, and ending it
 * passes score and stars to the play manager.
 */
#include "play/popup_game_pause.h"

#include "board/base_game_controller.h"
#include "core/game_state.h"
#include "core/data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/user_progress.h"
#include "engine/prefs.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "core/services_home.h"
#include "platform/haptics.h"
#include "platform/link_opener.h"
#include "platform/localized_string.h"
#include "play/ctr_ui.h"
#include "play/hud_overlay.h"
#include "ui/game_popup_manager.h"
#include "play/popup_game_continue.h"
#include "ui/ui_style.h"

namespace {

using UB = eng::UIBuilder;
// Where the "End game" button sits, and the line on leaving under it.
constexpr float kResultY = -760, kLeavingY = -900;
// The panel's height with "End game" and without it (one button row less).
constexpr float kPanelHeight = 1260, kPanelHeightNoResult = 1100;

void Haptic() { platform::Haptics::PlayEmphasis(1, 0); }
void PlaySound(const std::string& clip) {
  // Without a sound manager the call is silently skipped, so callers need no check of their own.
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(clip);
}

}  // namespace

void PopupGamePause::Awake() {
  GamePopup::Awake();
  UIReset();
}

// An instance made from the template opens itself; the caller has no second step to take.
void PopupGamePause::Start() { Open(); }

// Alpha goes to 0 here so that the fade in Open starts from an invisible panel.
void PopupGamePause::UIReset() {
  if (canvasGroup) canvasGroup->alpha = 0;
  if (appVersion) appVersion->text = "Version: " + Data::version;
}

// Only mode 0 gets the "Keep" wording; any other value gets "Quit".
std::string PopupGamePause::HomeKey(int gameMode) { return gameMode == 0 ? "Pause_Home_Keep_ID" : "Pause_Home_Quit_ID"; }

// Modes 0 to 2 have a line of their own. Any other number falls through to the tutorial text, so a
// new mode needs a case here.
std::string PopupGamePause::LeavingKey(int gameMode) {
  switch (gameMode) {
    case 0: return "Pause_Leaving_Classic_ID";
    case 1: return "Pause_Leaving_Daily_ID";
    case 2: return "Pause_Leaving_Journey_ID";
    default: return "Pause_Leaving_Tutorial_ID";
  }
}

// Adapts the panel, which the template builds with the mode 0 texts and full height, to the mode
// being played. Each part is skipped if its reference is missing.
void PopupGamePause::ShowPlayTypeTexts(int gameMode) {
  auto setKey = [](const eng::Ref<eng::Text>& t, const std::string& key) {
    if (!t) return;
    // A label without a LocalizedString keeps the text it has.
    if (auto* loc = t->GetComponent<platform::LocalizedString>()) loc->SetKey(key);
  };
  setKey(textHome, HomeKey(gameMode));
  setKey(textLeaving, LeavingKey(gameMode));
  const bool result = OffersResult(gameMode);
  if (buttonResult) buttonResult->SetActive(result);
  // The line takes the place of the missing button.
  if (textLeaving) {
    textLeaving->rectTransform()->anchoredPosition.y = result ? kLeavingY : kResultY;
    // and the panel shrinks by that row, so the links follow the line
    eng::Transform* panel = textLeaving->transform()->parent();
    // The label's parent is the panel and the panel's parent is the box. The panel stretches with
    // the box, so setting the box's height resizes both. The links hang 190 above the bottom edge:
    // at height 1260 they sit 1070 below the top, at 1100 only 910.
    if (eng::Transform* box = panel ? panel->parent() : nullptr)
      box->rectTransform()->sizeDelta.y = result ? kPanelHeight : kPanelHeightNoResult;
  }
}

// Texts and height are set before the object is activated and faded in. With no game manager the
// panel is laid out as for mode 0.
void PopupGamePause::Open() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->SetGameStatus(GameManager::GameState::Play_Popup_Pause);
  ShowPlayTypeTexts(gm ? gm->game_mode : 0);
  Check_Right_Position_Boosters();
  gameObject()->SetActive(true);
  if (canvasGroup) {
    // A fade still running on the group is killed first, so two tweens never write the same alpha.
    StopTweens();
    eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic);
  }
}

void PopupGamePause::StopTweens() {
  if (canvasGroup) eng::Tweens::Kill(canvasGroup.get());
}

// Flips the stored side and applies it at once. A missing entry reads as 0, which means left, so
// the first call stores 1 and shows the right-hand booster.
void PopupGamePause::Change_Right_Position_Boosters() {
  const bool right = eng::PlayerPrefs::GetInt(kBoostersSideKey, 0) == 1;
  eng::PlayerPrefs::SetInt(kBoostersSideKey, right ? 0 : 1);
  eng::PlayerPrefs::Save();
  Check_Right_Position_Boosters();
}

void PopupGamePause::Check_Right_Position_Boosters() {
  const bool right = eng::PlayerPrefs::GetInt(kBoostersSideKey, 0) == 1;
  if (StarBoosterLeft) StarBoosterLeft->SetActive(!right);
  if (StarBoosterRight) StarBoosterRight->SetActive(right);
}

// Swaps this popup for the one held in the manager's named field. This popup hides even when there
// is no manager or no such field, so a wrong name leaves nothing in its place.
void PopupGamePause::ShowInstead(const char* field) {
  if (GamePopupManager* m = GamePopupManager::Instance())
    if (GamePopupTemplate* t = m->Field(field)) {
      if (*t)
        t->Show(false, nullptr);
      else
        m->Show(field);  // logs the empty field
    }
  StopTweens();
  Hide();
}

void PopupGamePause::Show_Popup_Restart() { ShowInstead("popup_gameRestart"); }
void PopupGamePause::Show_Popup_Result() { ShowInstead("popup_gameResult"); }
void PopupGamePause::Show_Popup_Continue() { ShowInstead("popup_gameContinue"); }

void PopupGamePause::OnClick_Restart() {
  if (leaving_) return;
  // Set before any work, so a second tap during the scene change returns at once. Nothing in this
  // class's code here sets it back.
  leaving_ = true;
  // Must come before the load: the play scene would otherwise find the saved board still open and
  // resume it.
  PopupGameContinue::MarkCurrentGameOver();
  StopTweens();
  Haptic();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
}

void PopupGamePause::Click_Home_For_Pause() {
  if (leaving_) return;
  leaving_ = true;
  // The same steps as the HUD's way home; the game stays resumable.
  CtrUI::KeepGameForHome();
  PlaySound(SoundList::items_dice_02);
  StopTweens();
  StartCoroutine(HomeRoutine());
  Haptic();
}

// The popup is scaled to nothing rather than deactivated, so it vanishes at once while the routine
// lives on. The 1.5 seconds leave time for the closing fade and the coin bar before the home scene
// loads.
eng::Task PopupGamePause::HomeRoutine() {
  transform()->SetLocalScale({0, 0, 1});
  if (GamePopupManager* m = GamePopupManager::Instance()) m->FadeOut_GameClose();
  if (HudOverlay::CoinBarShown()) HudOverlay::HideCoinBarDelay();
  co_await eng::Delay(1.5f);
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

// Mode 0 ends the game and goes to the result scene; mode 2 keeps the game and goes home instead.
void PopupGamePause::LoadScene_ResultScene() {
  PlaySound(SoundList::items_dice_02);
  StopTweens();
  GameManager* gm = GameManager::Instance();
  const int mode = gm ? gm->game_mode : 0;
  PlayManager* pm = PlayManager::Instance();
  // In other modes, or when already leaving, the tap gives its sound and goes no further.
  if (!pm || leaving_ || (mode != 0 && mode != 2)) return;
  leaving_ = true;
  if (mode == 2) {
    CtrUI::KeepGameForHome();
    pm->LoadScene(Data::scene_home);
    return;
  }
  // The game ends here: nothing pending may book a stage on the way, and the result screen
  // marks the board over. It shows this game: its score as saved (a merge does not tell the
  // play manager) and its stars, not what an earlier game's continue offer left there.
  if (BaseGameController* board = BaseGameController::Current()) {
    board->SetGoingHome(true);
    // If there is no board or no state, pm->score keeps the value it had.
    if (const GameState* state = board->BoardState()) pm->score = state->score;
  }
  pm->stars = UserProgress::Current().Stars();
  pm->LoadScene(Data::scene_result);
}

void PopupGamePause::Click_Tutorial_For_Setting() {
  GameManager* gm = GameManager::Instance();
  if (gm) gm->tutorialType = 0;
  // Only the home screen can start the tutorial game; elsewhere the button does nothing.
  PlayManager* pm = PlayManager::Instance();
  (void)pm;
  HomeServices::Current().ClickTutorial(0);
}

void PopupGamePause::OpenLink(const std::string& url) {
  platform::LinkOpener::Open(url);
  PlaySound(SoundList::items_dice_02);
}

void PopupGamePause::Click_Review() { OpenLink(Data::url_app); }
void PopupGamePause::Click_TermsOfService() { OpenLink(Data::url_terms_of_Service); }
void PopupGamePause::Click_PrivacyPolicy() { OpenLink(Data::url_policy); }
void PopupGamePause::Click_OtherGames() { OpenLink(Data::url_othergame); }
void PopupGamePause::Click_Facebook() { OpenLink(Data::url_facebook); }

void PopupGamePause::Click_Close() {
  PlayManager* pm = PlayManager::Instance();
  GameManager* gm = GameManager::Instance();
  // Only mode 1 touches the coin bar here, and only if sceneType reads Play once SceneCheck has
  // run.
  if (pm && gm && gm->game_mode == 1) {
    pm->SceneCheck();
    if (pm->sceneType == SceneType::Play) HudOverlay::HideCoinBar();
  }
  if (CtrUI* ui = CtrUI::instance()) ui->EscapeClick();
  Hide();
}

void PopupGamePause::Close() {
  StopTweens();
  // With no group there is no tween to wait for, so the popup is deactivated straight away.
  if (!canvasGroup) {
    gameObject()->SetActive(false);
    return;
  }
  eng::Ref<PopupGamePause> self(this);
  eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic).OnComplete([self] {
    if (!self) return;
    self->StopTweens();
    self->gameObject()->SetActive(false);
  });
}

// ---- layout -------------------------------------------------------------------------------

eng::Prefab PopupGamePause::Template() {
  return eng::Prefab{kTemplateName, [](eng::Transform* parent) {
    eng::GameObject* root = UB::CreateObject(kTemplateName, parent, UB::Stretch());
    // The root stays inactive until everything is wired and is switched on at the end, so Awake
    // finds canvasGroup and appVersion already set.
    root->SetActive(false);
    auto* group = root->AddComponent<eng::CanvasGroup>();
    UiStyle::AddDimmer(root->transform(), 0.35f);
    eng::GameObject* box = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 20}, {900, kPanelHeight}));
    eng::Transform* p = UiStyle::AddPanel("Panel", box->transform(), UB::Stretch())->transform();
    auto* popup = root->AddComponent<PopupGamePause>();
    popup->canvasGroup = group;
    eng::Ref<PopupGamePause> self(popup);
    // Turns a method pointer into a click handler. The reference is tested at click time, so a
    // click arriving after the popup is gone does nothing.
    auto on = [self](void (PopupGamePause::*f)()) {
      return [self, f] {
        if (self) (self.get()->*f)();
      };
    };

    UiStyle::AddLocalizedLabel("Title", p, UB::Anchored({0.5f, 1}, {0, -110}, {700, 110}), "Pause_Title_ID", 80);

    // No booster-side switch: nothing in the game reads the side, so a switch would change nothing.

    struct Row { const char* name; const char* key; eng::Color color; void (PopupGamePause::*f)(); float y; };
    // Rows are 160 apart, the same amount the panel loses when "End game" is hidden. A changed
    // spacing means changing kResultY and the two height constants as well.
    const Row rows[] = {
        {"ButtonResume", "Pause_Resume_ID", UiStyle::Accent(), &PopupGamePause::Click_Close, -280},
        {"ButtonRestart", "Popup_Restart_Restart_ID", UiStyle::Warm(), &PopupGamePause::OnClick_Restart, -440},
        {"ButtonHome", "Pause_Home_Keep_ID", UiStyle::Warm(), &PopupGamePause::Click_Home_For_Pause, -600},
        {"ButtonResult", "Pause_Result_ID", eng::Color::FromRGBA8(0x8e, 0x7c, 0xe8), &PopupGamePause::LoadScene_ResultScene, kResultY},
    };
    for (const Row& r : rows) {
      eng::Button* b = UiStyle::AddPillButton(r.name, p, UB::Anchored({0.5f, 1}, {0, r.y}, {600, 136}), r.color, r.key, true,
                                              on(r.f));
      // Rows are recognised by their handler, not by name or position, so the table can be
      // reordered. The button must have a child called "Text", since the result of Find is used
      // unchecked.
      if (r.f == &PopupGamePause::Click_Home_For_Pause) popup->textHome = b->transform()->Find("Text")->GetComponent<eng::Text>();
      if (r.f == &PopupGamePause::LoadScene_ResultScene) popup->buttonResult = b->gameObject();
    }
    eng::Text* leaving = UiStyle::AddLocalizedLabel("textLeaving", p, UB::Anchored({0.5f, 1}, {0, kLeavingY}, {720, 110}),
                                                    LeavingKey(0), 34, UiStyle::InkSoft());
    // The line is only for reading, so it must not catch touches.
    leaving->raycastTarget = false;
    popup->textLeaving = leaving;

    // The small round links along the bottom. No (i): the tutorial starts only from the home screen.
    struct Link { const char* name; const char* icon; void (PopupGamePause::*f)(); };
    const Link links[] = {{"ButtonReview", "star", &PopupGamePause::Click_Review},
                          {"ButtonTerms", "check", &PopupGamePause::Click_TermsOfService},
                          {"ButtonPrivacy", "lock", &PopupGamePause::Click_PrivacyPolicy},
                          {"ButtonOtherGames", "gift", &PopupGamePause::Click_OtherGames},
                          {"ButtonSocial", "profile", &PopupGamePause::Click_Facebook}};
    // Centres the five links: i - 2 runs from -2 to 2, giving x from -248 to 248. At 104 wide and
    // 124 apart, they have gaps of 20. The bound and the 2 must change with the table's length.
    for (int i = 0; i < 5; ++i)
      UiStyle::AddIconButton(links[i].name, p, UB::Anchored({0.5f, 0}, {(i - 2.f) * 124.f, 190}, {104, 104}),
                             links[i].icon, UiStyle::Accent(), on(links[i].f));
    // Left empty here; UIReset fills in the version.
    popup->appVersion = UiStyle::AddLabel("appVersion", p, UB::Anchored({0.5f, 0}, {0, 70}, {600, 60}), "", 32,
                                          UiStyle::InkSoft());
    eng::Button* close = UiStyle::AddIconButton("ButtonClose", box->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}),
                                                "close", UiStyle::Danger(), on(&PopupGamePause::Click_Close));
    popup->backButton = close;

    GamePopup::AddOpenCloseAnimator(root, box->transform());
    root->SetActive(true);
    return root;
  }};
}
