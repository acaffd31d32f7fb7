/*
 * Shows one of two prize tables, both built in advance from a data record, and picks between them
 * by game mode each time the popup opens. Start performs the first opening and OnEnable the later
 * ones, with started_ keeping the two apart. Restart and home share the leaving_ latch, so the
 * first choice wins; the link buttons leave the popup open. BuildLayout is static and takes the
 * popup as a pointer, which lets a derived popup reuse the whole layout.
 */
#include "play/popup_prize_reward.h"

#include "core/data.h"
#include "core/game_manager.h"
#include "core/play_manager.h"
#include "core/services_home.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "platform/link_opener.h"
#include "ui/game_popup_manager.h"
#include "ui/ui_style.h"

namespace {
using UB = eng::UIBuilder;
constexpr const char* kTablesPath = "Tables/PrizeTables";

void PlayLinkSound() {
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(SoundList::items_dice_02);
}
}  // namespace

PrizeTables PrizeTables::Load() {
  PrizeTables tables;
  if (!eng::Resources::LoadRecord(kTablesPath, tables)) {
    eng::Debug::LogWarning(std::string("[PopupPrizeReward] Cannot read ") + kTablesPath + "; the tables stay empty");
    // A failed read may have filled some rows already; starting afresh makes sure the result is
    // empty rather than half a table.
    tables = PrizeTables{};
  }
  return tables;
}

void PopupPrizeReward::Awake() {
  GamePopup::Awake();
  UIReset();
}

void PopupPrizeReward::OnEnable() {
  // Start runs the first opening; every later activation opens it again.
  if (started_) Opening();
}

void PopupPrizeReward::UIReset() {
  if (canvasGroup) canvasGroup->alpha = 0;
}

void PopupPrizeReward::Opening() {
  // Until this is set OnEnable does nothing, so the first activation is not opened twice, once by
  // OnEnable and once by Start.
  started_ = true;
  gameObject()->SetActive(true);
  if (canvasGroup) {
    // Drops a tween left by Close, whose completion would deactivate the popup that is being
    // opened.
    eng::Tweens::Kill(canvasGroup.get());
    eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic);
  }
  GameManager* gm = GameManager::Instance();
  // Without a game manager the mode counts as 0, which matches neither branch: a fresh popup then
  // shows the challenge table, because BuildLayout hides the other one.
  const int mode = gm ? gm->game_mode : 0;
  if (mode == 1) {
    if (TableChallenge) TableChallenge->SetActive(true);
    if (TableTournament) TableTournament->SetActive(false);
  } else if (mode == 2) {
    if (TableChallenge) TableChallenge->SetActive(false);
    if (TableTournament) TableTournament->SetActive(true);
  }
}

void PopupPrizeReward::Show_Popup_Restart() {
  if (GamePopupManager* m = GamePopupManager::Instance()) m->Show("popup_gameRestart");
  // Runs even when there is no manager to show the restart popup.
  Hide();
}

void PopupPrizeReward::OnClick_Restart() {
  if (leaving_) return;
  // Never cleared in this class, so after one choice both restart and home stay dead for the life
  // of the popup.
  leaving_ = true;
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
}

void PopupPrizeReward::Click_Home_For_Pause() {
  if (leaving_) return;
  leaving_ = true;
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(SoundList::items_dice_02);
  // Scaled to nothing instead of deactivated, because HomeRoutine still has to run on this
  // component before the scene changes.
  transform()->SetLocalScale({0, 0, 1});
  if (GamePopupManager* m = GamePopupManager::Instance()) m->FadeOut_GameClose();
  StartCoroutine(HomeRoutine());
}

eng::Task PopupPrizeReward::HomeRoutine() {
  // The load is requested 1.5 s after FadeOut_GameClose was called; during that wait leaving_
  // keeps a restart from loading another scene.
  co_await eng::Delay(1.5f);
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

void PopupPrizeReward::Click_Tutorial_For_Setting() {
  // Set before the tutorial service is called, so the type is already 0 when that call runs.
  if (GameManager* gm = GameManager::Instance()) gm->tutorialType = 0;
  PlayManager* pm = PlayManager::Instance();
  (void)pm;
  HomeServices::Current().ClickTutorial(0);
}

void PopupPrizeReward::Click_Review() {
  platform::LinkOpener::Open(Data::url_app);
  PlayLinkSound();
}
void PopupPrizeReward::Click_OtherGames() {
  platform::LinkOpener::Open(Data::url_othergame);
  PlayLinkSound();
}
void PopupPrizeReward::Click_Facebook() {
  platform::LinkOpener::Open(Data::url_facebook);
  PlayLinkSound();
}

// Works without the base class's Hide, which the close button and Show_Popup_Restart use. With no
// canvas group the object goes inactive at once, otherwise when the 0.15 s tween completes; the
// reference is tested then because the popup may be destroyed in between.
void PopupPrizeReward::Close() {
  if (!canvasGroup) {
    gameObject()->SetActive(false);
    return;
  }
  eng::Tweens::Kill(canvasGroup.get());
  eng::Ref<eng::GameObject> go(gameObject());
  eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}

eng::Task PopupPrizeReward::CheckRewardAds() { co_await eng::Delay(1.f); }
eng::Task PopupPrizeReward::ScoreAnimCo() { co_await eng::Delay(1.f); }

// ---- layout -------------------------------------------------------------------------------

namespace {

eng::GameObject* Table(const std::string& name, eng::Transform* parent, const std::vector<PrizeRow>& rows) {
  eng::GameObject* table = UB::CreateObject(name, parent, UB::Anchored({0.5f, 1}, {0, -560}, {760, 600}));
  // The table is 600 high and each row takes 120, so five rows fit and further ones are left out.
  // Row centres run from -60 for the first to -540 for the fifth, and a row height of 104 leaves a
  // gap of 16.
  for (size_t i = 0; i < rows.size() && i < 5; ++i) {
    const PrizeRow& r = rows[i];
    eng::Image* row = UB::AddImage("Row", table->transform(),
                                   UB::Anchored({0.5f, 1}, {0, -60.f - 120.f * static_cast<float>(i)}, {760, 104}),
                                   eng::Sprite::Get("button"), UiStyle::PanelInset());
    row->type = eng::Image::Type::Sliced;
    // The row, its icon and its labels are display only, so none of them takes part in hit
    // testing.
    row->raycastTarget = false;
    eng::Image* icon = UB::AddImage("Icon", row->transform(), UB::Anchored({0, 0.5f}, {64, 2}, {80, 80}), eng::Sprite::Get(r.icon));
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    UiStyle::AddLocalizedLabel("Caption", row->transform(), UB::Anchored({0, 0.5f}, {130, 0}, {420, 80}, {0, 0.5f}), r.key, 38,
                               UiStyle::Ink(), eng::TextAnchor::MiddleLeft)
        ->raycastTarget = false;
    UiStyle::AddLabel("Value", row->transform(), UB::Anchored({1, 0.5f}, {-40, 0}, {200, 80}, {1, 0.5f}), r.value, 44,
                      UiStyle::Gold(), eng::TextAnchor::MiddleRight)
        ->raycastTarget = false;
  }
  return table;
}

}  // namespace

void PopupPrizeReward::BuildLayout(eng::GameObject* root, PopupPrizeReward* popup) {
  auto* group = root->AddComponent<eng::CanvasGroup>();
  UiStyle::AddDimmer(root->transform(), 0.35f);
  // Panel and close button both sit in this container, which is what the open and close animator
  // receives. The dimmer is a child of the root and stays outside it.
  eng::GameObject* box = UB::CreateObject("Container", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 20}, {900, 1300}));
  eng::Transform* p = UiStyle::AddPanel("Panel", box->transform(), UB::Stretch())->transform();
  popup->canvasGroup = group;
  UiStyle::AddLocalizedLabel("Title", p, UB::Anchored({0.5f, 1}, {0, -110}, {760, 110}), "Prize_Title_ID", 74);
  const PrizeTables tables = PrizeTables::Load();
  popup->TableChallenge = Table("TableChallenge", p, tables.TableChallenge);
  popup->TableTournament = Table("TableTournament", p, tables.TableTournament);
  // One table must be visible from the start, as modes other than 1 and 2 never switch them.
  popup->TableTournament->SetActive(false);

  eng::Ref<PopupPrizeReward> self(popup);
  // Turns a member function into a click handler that first checks that the popup still exists.
  auto on = [self](void (PopupPrizeReward::*f)()) {
    return [self, f] {
      if (self) (self.get()->*f)();
    };
  };
  UiStyle::AddPillButton("ButtonReplay", p, UB::Anchored({0.5f, 0}, {-150, 300}, {270, 130}), UiStyle::Warm(),
                         "Popup_Restart_Restart_ID", true, on(&PopupPrizeReward::OnClick_Restart), 40);
  UiStyle::AddPillButton("ButtonHome", p, UB::Anchored({0.5f, 0}, {150, 300}, {270, 130}), UiStyle::Accent(),
                         "Popup_Restart_Home_ID", true, on(&PopupPrizeReward::Click_Home_For_Pause), 40);
  struct Link { const char* name; const char* icon; void (PopupPrizeReward::*f)(); };
  const Link links[] = {{"ButtonTutorial", "info", &PopupPrizeReward::Click_Tutorial_For_Setting},
                        {"ButtonReview", "star", &PopupPrizeReward::Click_Review},
                        {"ButtonOtherGames", "gift", &PopupPrizeReward::Click_OtherGames},
                        {"ButtonSocial", "profile", &PopupPrizeReward::Click_Facebook}};
  // Centres four icons around the middle: (i - 1.5) * 130 gives x = -195, -65, 65 and 195, and a
  // width of 108 leaves 22 between neighbours.
  for (int i = 0; i < 4; ++i)
    UiStyle::AddIconButton(links[i].name, p, UB::Anchored({0.5f, 0}, {(i - 1.5f) * 130.f, 120}, {108, 108}), links[i].icon,
                           UiStyle::Accent(), on(links[i].f));
  eng::Button* close = UiStyle::AddIconButton("ButtonClose", box->transform(), UB::Anchored({1, 1}, {-30, -30}, {120, 120}),
                                              "close", UiStyle::Danger(), [self] {
                                                if (self) self->Hide();
                                              });
  popup->backButton = close;
  GamePopup::AddOpenCloseAnimator(root, box->transform());
}

eng::Prefab PopupPrizeReward::Template() {
  return eng::Prefab{kTemplateName, [](eng::Transform* parent) {
    eng::GameObject* root = UB::CreateObject(kTemplateName, parent, UB::Stretch());
    // Kept inactive until BuildLayout has bound the fields: Awake calls UIReset, which without
    // canvasGroup would skip setting alpha to 0, and the popup would appear without its fade.
    root->SetActive(false);
    BuildLayout(root, root->AddComponent<PopupPrizeReward>());
    root->SetActive(true);
    return root;
  }};
}
