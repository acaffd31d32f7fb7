/*
 * Plays a reusable hit number: Damage clears the last run, fills one of three child texts, pops it
 * up, lets it rise and fades it, and OffTextEffect then puts the object back to rest. Awake has to
 * run first, as it finds the texts by child order: plain, critical, magic. A missing child leaves
 * a null reference, and that text is skipped.
 */
#include "play/text_damage.h"

#include <string>

#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

namespace {
eng::Text* ChildText(eng::Transform* t, int index) {
  if (index >= t->childCount()) return nullptr;
  return t->GetChild(index)->GetComponent<eng::Text>();
}
void ShowText(eng::Text* text, bool shown) {
  if (text) text->gameObject()->SetActive(shown);
}
}  // namespace

void TextDamage::Awake() {
  canvasGroup = GetComponent<eng::CanvasGroup>();
  textDamage = ChildText(transform(), 0);
  textDamageCri = ChildText(transform(), 1);
  textDamageMagic = ChildText(transform(), 2);
}

void TextDamage::Reset() {
  ShowText(textDamage.get(), false);
  ShowText(textDamageCri.get(), false);
  ShowText(textDamageMagic.get(), false);
  gameObject()->SetActive(false);
  eng::Tweens::Kill(transform());
  if (canvasGroup) {
    eng::Tweens::Kill(canvasGroup->transform());
    eng::Tweens::Kill(canvasGroup.get());
    // Scale 0 and alpha 1 are the starting values for the next pop and fade.
    canvasGroup->transform()->SetLocalScale({0, 0, 1});
    canvasGroup->alpha = 1;
  }
}

void TextDamage::Damage(int damage, bool isCritical, int num) {
  // Comes first because it deactivates the object and kills tweens, which would undo anything set
  // up earlier.
  Reset();
  gameObject()->SetActive(true);
  const std::string shown = std::to_string(damage);
  float popTime = 0.2f;
  // Critical wins over num: a critical hit with num 3 uses the critical text and the longer 0.3 s
  // pop.
  if (isCritical) {
    if (textDamageCri) textDamageCri->text = shown;
    ShowText(textDamageCri.get(), true);
    popTime = 0.3f;
  } else if (num != 0) {
    if (textDamageMagic) textDamageMagic->text = shown;
    ShowText(textDamageMagic.get(), true);
    ShowText(textDamage.get(), false);
  } else {
    if (textDamage) textDamage->text = shown;
    ShowText(textDamage.get(), true);
    ShowText(textDamageMagic.get(), false);
  }
  if (canvasGroup) {
    eng::DOScale(canvasGroup->transform(), 1.f, popTime).SetEase(eng::Ease::OutBack);
    eng::Ref<eng::CanvasGroup> group(canvasGroup);
    eng::Ref<TextDamage> self(this);
    eng::Tween::To(
        group.get(), [group] { return group ? group->alpha : 0.f; },
        [group](float a) {
          if (group) group->alpha = a;
        },
        0.f, kFadeTime)
        .SetEase(eng::Ease::Linear)
        .SetDelay(kFadeDelay)
        .OnComplete([self] {
          if (self) self->OffTextEffect();
        });
  }
  // The rise is relative to the local y at this moment, and Reset does not restore that position.
  eng::DOLocalMoveY(transform(), kRise, 0.15f).SetRelative().SetEase(eng::Ease::OutCubic);
}

void TextDamage::OffTextEffect() {
  Reset();
  gameObject()->SetActive(false);
}
