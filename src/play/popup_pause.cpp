/*
 * Runs a pause panel whose isOn flag pairs each opening with one closing: Open sets the time scale
 * to 0, Close sets it back to 1, and a repeated call of either does nothing. The chosen music
 * track lives in GameData, not in the panel, so the label is read from there on opening and after
 * each step. Build creates the objects, binds the fields and ends with UIReset, which leaves the
 * panel transparent for the first fade.
 */
#include "play/popup_pause.h"

#include "core/data.h"
#include "core/game_data.h"
#include "core/play_manager.h"
#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "core/utility.h"
#include "engine/format.h"
#include "engine/time.h"
#include "engine/tween.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "play/ctr_ui.h"
#include "ui/ui_style.h"

namespace {
using UB = eng::UIBuilder;
void PlaySound(const std::string& clip) {
  if (SoundManager* s = SoundManager::Instance()) s->PlayEffect(clip);
}
}  // namespace

int PopupPause::StepMusicIndex(int index, int delta) {
  // The second remainder is needed because C++ keeps the sign of the dividend: from track 0 with
  // delta -1, -1 % 9 is -1, plus 9 is 8, the last track. From 8 with delta 1, 9 % 9 gives 0. A
  // stored 12 is first taken as 0, so a step of 1 leads to 1.
  if (index < 0 || index >= kMusicTracks) index = 0;
  return ((index + delta) % kMusicTracks + kMusicTracks) % kMusicTracks;
}

void PopupPause::UIReset() {
  if (canvasGroup) {
    // Killed before alpha is set, or a running fade would write its own value over the 0.
    eng::Tweens::Kill(canvasGroup.get());
    canvasGroup->alpha = 0;
  }
  if (buttonSwitch)
    if (eng::Transform* parent = buttonSwitch->transform()->parent()) parent->gameObject()->SetActive(false);
}

void PopupPause::Open() {
  if (isOn) return;
  isOn = true;
  eng::Time::SetTimeScale(0);
  if (textBest) textBest->text = eng::Format::N0(GameData::BestScore());
  // The object is activated before the fade starts: should activation run Awake, its UIReset would
  // kill the fade and set alpha back to 0.
  gameObject()->SetActive(true);
  if (canvasGroup) {
    // A tween left by Close has to go, since its completion would deactivate the panel just
    // reopened.
    eng::Tweens::Kill(canvasGroup.get());
    // SetUpdate(true) keeps the fade independent of the time scale; at scale 0 it would otherwise
    // stand still.
    eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic).SetUpdate(true);
  }
  ShowMusic();
}

void PopupPause::Close() {
  // Without this guard, closing a panel that was never opened would set the time scale to 1 over
  // whatever value was in force.
  if (!isOn) return;
  isOn = false;
  PlaySound(SoundList::items_dice_02);
  eng::Time::SetTimeScale(1);
  if (!canvasGroup) {
    gameObject()->SetActive(false);
    return;
  }
  eng::Tweens::Kill(canvasGroup.get());
  // The object may be destroyed before the tween completes, so the callback holds a reference it
  // can test, not a raw pointer.
  eng::Ref<eng::GameObject> go(gameObject());
  eng::DOFade(canvasGroup.get(), 1, 0.15f).SetEase(eng::Ease::OutCubic).SetUpdate(true).OnComplete([go] {
    if (go) go->SetActive(false);
  });
}

void PopupPause::Click_Home() {
  PlaySound(SoundList::items_dice_02);
  // Called before the scene change is requested, and also when there is no PlayManager to load the
  // scene; Click_Again makes no such call.
  CtrUI::KeepGameForHome();
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

void PopupPause::Click_Again() {
  PlaySound(SoundList::items_dice_02);
  if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
  PlaySound(SoundList::sound_play_sfx_in);
}

void PopupPause::StepMusic(int delta) {
  // Stored first, because ShowMusic reads the index back from GameData. PlayBGM is given the same
  // clip for every track and not the index.
  GameData::SetBgmCount(StepMusicIndex(GameData::BgmCount(), delta));
  ShowMusic();
  if (SoundManager* s = SoundManager::Instance()) s->PlayBGM(SoundList::sound_play_bgm_main, true);
}

void PopupPause::ShowMusic() {
  int index = GameData::BgmCount();
  // Only the label is corrected here, the stored value stays as it is. The count shown starts at
  // 1: index 0 reads "Music 1", index 8 reads "Music 9".
  if (index < 0 || index >= kMusicTracks) index = 0;
  if (textMusic) textMusic->text = eng::Format::Csharp("Music {0}", index + 1);
}

void PopupPause::SetMusicOnOff(bool on) {
  const eng::Color c = Utility::HexToColor(on ? "dbd5e4" : "3b3253");
  if (textMusic) textMusic->color = c;
  if (imageArrowL) imageArrowL->color = c;
  if (imageArrowR) imageArrowR->color = c;
  if (musicGroup) {
    // The group covers the music row alone, so switching music off blocks the two arrows while the
    // panel's other buttons keep working.
    musicGroup->interactable = on;
    musicGroup->blocksRaycasts = on;
  }
}

void PopupPause::SetSoundButton(bool on) {
  // Needs two sprites, the first for on and the second for off; with fewer the image stays
  // unchanged.
  if (!soundButton || spriteSoundButton.size() < 2) return;
  soundButton->sprite = spriteSoundButton[on ? 0 : 1];
}

PopupPause* PopupPause::Build(eng::Transform* parent) {
  eng::GameObject* root = UB::CreateObject("PopupPause", parent, UB::Stretch());
  root->SetActive(false);
  auto* group = root->AddComponent<eng::CanvasGroup>();
  UiStyle::AddDimmer(root->transform(), 0.45f);
  // Dark, like the music colours it uses.
  eng::Transform* p = UiStyle::AddPanel("Panel", root->transform(), UB::Anchored({0.5f, 0.5f}, {0, 0}, {860, 1000}),
                                        Utility::HexToColor("2a2340"))
                          ->transform();
  const eng::Color light = Utility::HexToColor("dbd5e4");
  UiStyle::AddLocalizedLabel("Title", p, UB::Anchored({0.5f, 1}, {0, -100}, {700, 110}), "Pause_Title_ID", 76, light);
  UiStyle::AddLocalizedLabel("BestCaption", p, UB::Anchored({0.5f, 1}, {0, -210}, {600, 60}), "Result_BestScore_ID", 38,
                             light);
  eng::Text* best = UiStyle::AddLabel("textBest", p, UB::Anchored({0.5f, 1}, {0, -280}, {600, 90}), "0", 70, light);

  eng::GameObject* music = UB::CreateObject("Music", p, UB::Anchored({0.5f, 1}, {0, -430}, {700, 120}));
  auto* musicGroup = music->AddComponent<eng::CanvasGroup>();
  auto* comp = root->AddComponent<PopupPause>();
  // Made before the buttons because their click handlers capture it; each handler tests it and
  // does nothing once the panel is destroyed.
  eng::Ref<PopupPause> self(comp);
  eng::Button* l = UiStyle::AddIconButton("ArrowL", music->transform(), UB::Anchored({0, 0.5f}, {60, 0}, {110, 110}),
                                          "arrow_left", eng::Color(1, 1, 1, 0.12f), [self] {
                                            if (self) self->Click_Music_Left_Arrow();
                                          }, light);
  eng::Button* r = UiStyle::AddIconButton("ArrowR", music->transform(), UB::Anchored({1, 0.5f}, {-60, 0}, {110, 110}),
                                          "arrow_right", eng::Color(1, 1, 1, 0.12f), [self] {
                                            if (self) self->Click_Music_Right_Arrow();
                                          }, light);
  eng::Text* track = UiStyle::AddLabel("textMusic", music->transform(), UB::Stretch(140, 140, 0, 0), "Music 1", 56, light);

  UiStyle::AddPillButton("ButtonAgain", p, UB::Anchored({0.5f, 1}, {0, -620}, {560, 140}), UiStyle::Warm(),
                         "Popup_Restart_Restart_ID", true, [self] {
                           if (self) self->Click_Again();
                         });
  UiStyle::AddPillButton("ButtonHome", p, UB::Anchored({0.5f, 1}, {0, -790}, {560, 140}), UiStyle::Accent(),
                         "Popup_Restart_Home_ID", true, [self] {
                           if (self) self->Click_Home();
                         });
  UiStyle::AddIconButton("ButtonClose", p, UB::Anchored({1, 1}, {-30, -30}, {110, 110}), "close", UiStyle::Danger(),
                         [self] {
                           if (self) self->Close();
                         });
  comp->canvasGroup = group;
  comp->textBest = best;
  comp->textMusic = track;
  // The icon inside the button is bound, not the button's background, so SetMusicOnOff tints the
  // arrow itself. If there is no "Icon" child the field is null and tinting skips it.
  comp->imageArrowL = l->transform()->Find("Icon") ? l->transform()->Find("Icon")->GetComponent<eng::Image>() : nullptr;
  comp->imageArrowR = r->transform()->Find("Icon") ? r->transform()->Find("Icon")->GetComponent<eng::Image>() : nullptr;
  comp->musicGroup = musicGroup;
  comp->UIReset();
  return comp;
}
