#pragma once
// The bonus banners of the play screen: "lucky" and the star multipliers x2 to x6. Each pops
// in, holds, fades and is hidden 1.5 s after it was shown.
#include "engine/canvas.h"
#include "engine/object.h"
#include "engine/task.h"

class ComboEffectText : public eng::Component {
 public:
  // Seconds from showing a banner: the pop, the start of the fade, the hide.
  static constexpr float kPopTime = 0.2f;
  static constexpr float kFadeDelay = 1.25f;
  static constexpr float kFadeTime = 0.25f;
  static constexpr float kHideTime = 1.5f;
  // Star banners wait this long before they show.
  static constexpr float kStarDelay = 1.f;

  eng::Ref<eng::CanvasGroup> imageLucky;
  bool isLucky = false;
  eng::Ref<eng::CanvasGroup> imageGetStar_Double;
  eng::Ref<eng::CanvasGroup> imageGetStar_Triple;
  eng::Ref<eng::CanvasGroup> imageGetStar_Quadra;
  eng::Ref<eng::CanvasGroup> imageGetStar_Penta;
  eng::Ref<eng::CanvasGroup> imageGetStar_Hexa;
  bool isGetStar = false;

  void UIReset();
  void Lucky();
  // 2 to 5 stars show their banner, 6 or more the x6 one; fewer than 2 show nothing.
  void GetStar(int getStars);
  void Vibrate() {}

  // The banner GetStar(getStars) shows, or null.
  eng::CanvasGroup* StarBanner(int getStars) const;

  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  eng::Task BannerSequence(eng::Ref<eng::CanvasGroup> banner, bool starBanner);
  static void StopTweens(eng::CanvasGroup* banner);
};
