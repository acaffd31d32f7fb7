/*
 * Picks the art for the current combo count, plays the bounce and the fade, and hands the object
 * back to its pool. SetCombo reads the count from CtrGame and the art from CtrUI, then starts the
 * tweens; the end of the picture's fade calls StopTweens and Release. OnDisable stops the fades
 * too, so an object switched off midway is not released later by a leftover one. BuildComboEffect
 * makes the template and fills the two image fields that SetCombo animates.
 */
#include "play/combo_effect.h"

#include <algorithm>

#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "engine/font.h"
#include "engine/graphic.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "engine/ui_builder.h"
#include "play/ctr_game.h"
#include "play/ctr_ui.h"
#include "ui/pool_manager.h"

int ComboEffect::ComboIndex(int comboCount, int spriteCount) {
  // With 4 sprites the last index is 3, so counts 1, 3 and 9 give 0, 2 and 3, and a count of 0
  // still gives 0. With no sprites the result is -1, returned before clamp, which needs an upper
  // bound not below its lower one.
  const int last = std::min(kComboSprites, spriteCount) - 1;
  if (last < 0) return -1;
  return std::clamp(comboCount - 1, 0, last);
}

void ComboEffect::SetCombo() {
  CtrGame* game = CtrGame::instance();
  CtrUI* ui = CtrUI::instance();
  const int comboCount = game ? game->comboCount : 0;
  const int spriteCount = ui ? static_cast<int>(ui->spriteCombo.size()) : 0;
  const int index = ComboIndex(comboCount, spriteCount);
  if (index >= 0) {
    const FeedbackArt& art = ui->spriteCombo[static_cast<size_t>(index)];
    art.ApplyTo(imageCombo.get());
    // the bright copy keeps its own white
    if (imageCombo_overay) imageCombo_overay->sprite = art.sprite;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(SoundList::items_dice_02);

  // Without art the index is -1 and counts as 0 here, so the bounce starts at 1.5; index 3 starts
  // at 4.5.
  const float startScale = StartScale(std::max(index, 0));
  if (imageCombo) {
    eng::Tweens::Kill(imageCombo.get());
    eng::Transform* t = imageCombo->transform();
    t->SetLocalScale({startScale, startScale, 1});
    eng::DOScale(t, 1.f, kBounceTime).SetEase(eng::Ease::OutBounce);
  }
  if (imageCombo) eng::Tweens::Kill(imageCombo.get());
  if (imageCombo_overay) eng::Tweens::Kill(imageCombo_overay.get());
  // A pooled object comes back with the alpha 0 its last fade left, so both images are made opaque
  // again.
  if (imageCombo) imageCombo->color.a = 1;
  if (imageCombo_overay) imageCombo_overay->color.a = 1;
  if (imageCombo_overay) eng::DOFade(imageCombo_overay.get(), 0, kFadeTime).SetEase(eng::Ease::Linear);
  if (imageCombo) {
    eng::Ref<ComboEffect> self(this);
    // This fade waits out the bounce and ends at 1.15 s, after the overlay's at 1 s, so it is the
    // one that releases the object.
    eng::DOFade(imageCombo.get(), 0, kFadeTime)
        .SetEase(eng::Ease::Linear)
        .SetDelay(kBounceTime)
        .OnComplete([self] {
          if (!self) return;
          self->StopTweens();
          self->Release();
        });
  }
}

void ComboEffect::StopTweens() {
  if (imageCombo) eng::Tweens::Kill(imageCombo.get());
  if (imageCombo_overay) eng::Tweens::Kill(imageCombo_overay.get());
}

void ComboEffect::Release() { PoolManager::Despawn(gameObject()); }

void ComboEffect::OnDisable() { StopTweens(); }

eng::GameObject* BuildComboEffect(eng::Transform* parent) {
  using UB = eng::UIBuilder;
  eng::GameObject* go = UB::CreateObject("ComboEffect", parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {220, 120}));
  auto* effect = go->AddComponent<ComboEffect>();
  eng::Image* picture = UB::AddImage("Combo", go->transform(), UB::Stretch(), eng::Sprite::Get("button"),
                                     eng::Color::FromRGBA8(0xff, 0x8a, 0x3d));
  picture->type = eng::Image::Type::Sliced;
  picture->raycastTarget = false;
  // The bright copy flashes over the picture (under its words) and fades first.
  eng::Image* overlay = UB::AddImage("Combo_Overlay", picture->transform(), UB::Stretch(), eng::Sprite::Get("button"),
                                     eng::Color(1, 1, 1, 1));
  overlay->type = eng::Image::Type::Sliced;
  overlay->raycastTarget = false;
  eng::Text* words = UB::AddText("Text", picture->transform(), UB::Stretch(8, 8, 4, 10), "", 64, eng::Color::white());
  words->font = eng::Font::Get("Comfortaa-Bold");
  words->gameObject()->AddComponent<eng::Outline>()->effectColor = eng::Color(0.45f, 0.18f, 0.05f, 0.8f);
  effect->imageCombo = picture;
  effect->imageCombo_overay = overlay;
  return go;
}
