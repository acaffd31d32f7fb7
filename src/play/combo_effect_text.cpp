/*
 * Plays the bonus banners. Lucky and GetStar set their flag, switch the object on and start
 * BannerSequence, which pops the banner in, starts its fade, hides it and clears the flag again.
 * StarBanner picks the banner for a star count, and OnDisable kills the tweens of all six banners.
 */
#include "play/combo_effect_text.h"

#include "core/sound_list.h"
#include "core/sound_manager.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

namespace {
void PlayEffect(const std::string& name) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffect(name);
}
}  // namespace

void ComboEffectText::UIReset() {
  if (!imageLucky) return;
  eng::Tweens::Kill(imageLucky->transform());
  imageLucky->transform()->SetLocalScale({0, 0, 1});
}

void ComboEffectText::Lucky() {
  isLucky = true;
  gameObject()->SetActive(true);
  StartCoroutine(BannerSequence(imageLucky, false));
}

eng::CanvasGroup* ComboEffectText::StarBanner(int getStars) const {
  if (getStars <= 1) return nullptr;
  switch (getStars) {
    case 2: return imageGetStar_Double.get();
    case 3: return imageGetStar_Triple.get();
    case 4: return imageGetStar_Quadra.get();
    case 5: return imageGetStar_Penta.get();
    // Counts below 2 have already returned, so this takes 6 and up.
    default: return imageGetStar_Hexa.get();
  }
}

void ComboEffectText::GetStar(int getStars) {
  if (getStars <= 1) return;
  isGetStar = true;
  gameObject()->SetActive(true);
  StartCoroutine(BannerSequence(StarBanner(getStars), true));
}

void ComboEffectText::StopTweens(eng::CanvasGroup* banner) {
  if (!banner) return;
  // The pop runs on the transform and the fade on the group, so both targets have to be killed.
  eng::Tweens::Kill(banner->transform());
  eng::Tweens::Kill(banner);
}

void ComboEffectText::OnDisable() {
  for (eng::CanvasGroup* banner : {imageLucky.get(), imageGetStar_Double.get(), imageGetStar_Triple.get(),
                                   imageGetStar_Quadra.get(), imageGetStar_Penta.get(), imageGetStar_Hexa.get()})
    StopTweens(banner);
}

eng::Task ComboEffectText::BannerSequence(eng::Ref<eng::CanvasGroup> banner, bool starBanner) {
  if (starBanner) co_await eng::Delay(kStarDelay);
  co_await eng::NextFrame();
  PlayEffect(SoundList::sound_play_sfx_allclearbonus0);
  if (banner) {
    banner->alpha = 1;
    eng::Transform* t = banner->transform();
    t->SetLocalScale({0, 0, 1});
    banner->gameObject()->SetActive(true);
    eng::Ref<eng::CanvasGroup> group = banner;
    // The fade is started from the end of the pop, so its delay counts from there and not from the
    // start of the banner.
    eng::DOScale(t, 1.f, kPopTime).SetEase(eng::Ease::OutBack).OnComplete([group] {
      if (!group) return;
      eng::Tween::To(
          group.get(), [group] { return group ? group->alpha : 0.f; },
          [group](float a) {
            if (group) group->alpha = a;
          },
          0.f, kFadeTime)
          .SetEase(eng::Ease::OutCubic)
          .SetDelay(kFadeDelay);
    });
  }
  co_await eng::Delay(kHideTime);
  // The flag is cleared even when there is no banner to show, so a missing image can't leave it
  // set.
  if (starBanner)
    isGetStar = false;
  else
    isLucky = false;
  if (banner) {
    // The tweens go first; a fade still running would write over the alpha restored below.
    StopTweens(banner.get());
    banner->gameObject()->SetActive(false);
    banner->alpha = 1;
  }
}
