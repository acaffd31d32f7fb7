#pragma once
// A brick that shows a number (as text, or as a themed sprite) in the current theme's colours,
// with its coin, star and fixed marks and its animations. Moves run on the brick itself, so
// destroying or deactivating it stops them and no completion runs afterwards.
#include <functional>
#include <string>
#include <vector>

#include "board/brick.h"
#include "board/theme_preset.h"
#include "board/trigger_animator.h"
#include "core/event.h"
#include "engine/text.h"

class NumberedBrick : public Brick {
 public:
  using Completion = std::function<void()>;
  // After these triggers the brick goes on this long later, whatever the clip's length.
  static constexpr float kAnimationDelay = 0.25f;
  static constexpr float kMinDelayTime = 0.125f;

  eng::Ref<eng::Text> label;
  eng::Ref<eng::Image> labelImage;
  float moveDuration = 0.1f;
  int number = 0;
  int colorIndex = 0;
  bool isDestroyed = false;
  eng::Ref<eng::Image> itemImage_Coin, itemImage_Star, itemImage_Crown, itemImage_Fixed;
  // Drawn behind the number of a star brick (a number the board pays stars for), whatever the
  // theme's colour for that number.
  eng::Ref<eng::Image> starEmblem;
  bool isItemCoin = false, isItemStar = false, isFixed = false;
  float delayTime = kMinDelayTime;
  // Effect objects of the template; no logic reads them.
  eng::Ref<eng::GameObject> LandingEffect;
  std::vector<eng::Ref<eng::GameObject>> MergingEffect;
  eng::Ref<eng::GameObject> StarEffect;
  // Plays "Merge", "Land", "Blink", "Default" and "Destroy".
  eng::Ref<TriggerAnimator> animator;

  int Number() const { return number; }
  void SetNumber(int value);
  int ColorIndex() const { return colorIndex; }
  void SetColorIndex(int value);
  bool IsDestroyed() const { return isDestroyed; }
  bool IsItemCoin() const { return isItemCoin; }
  void SetIsItemCoin(bool value);
  bool IsItemStar() const { return isItemStar; }
  void SetIsItemStar(bool value);
  bool IsFixed() const { return isFixed; }
  void SetIsFixed(bool value);
  float DelayTime() const { return delayTime; }
  void SetDelayTime(float value) { delayTime = value < kMinDelayTime ? kMinDelayTime : value; }

  // Anchored position to `position` in moveDuration seconds.
  void DoLocalMove(eng::Vector2 position, Completion completion = {});
  // Through the positions one after the other; the completion after the last.
  void DoLocalPath(std::vector<eng::Vector2> positions, Completion completion = {});
  void DoLandingAnimation(Completion completion = {});
  void DoMergingAnimation(Completion completion = {});
  void DoBlinkingAnimation();
  void DoStopBlinking();
  // The completion 0.25 s later, then the brick's object is destroyed (or, given `dispose`,
  // handed to it instead: a board's pool keeps it).
  void DoDestroyAnimation(Completion completion = {}, Completion dispose = {});
  void DisableNumber();
  // The board of the scene pays stars for this brick's number.
  bool IsStarBrick() const;

  virtual void UpdateColors(const ThemePreset& theme);

  // Back to the template's look when a pool takes the brick (number and colour are the next
  // spawn's to set). Each renewal ends a use, so a routine of an earlier use can tell.
  void Renew();
  int Uses() const { return uses_; }

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  void Trigger(const std::string& name);
  void UpdateStarEmblem(bool spriteLabelShown);

 private:
  void ApplyThemeColors(const ThemePreset& theme);
  EventToken themeToken_ = 0;
  int uses_ = 0;
  bool subscribed_ = false;
};
