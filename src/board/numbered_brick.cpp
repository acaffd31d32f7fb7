/*
 * Keeps a brick's label, marks and colours in line with its number, colour index and the current
 * theme, and runs its moves and animations. The star emblem depends on the number, the fixed mark
 * and whether the sprite label is showing, so a change to one of these works it out again. Moves
 * are tweens on the brick's Rect, killed in OnDisable, while the waits after animation triggers
 * are delayed calls on the component. A pooled brick goes through Renew before its new number and
 * colour are set.
 */
#include "board/numbered_brick.h"

#include <algorithm>
#include <string>

#include "board/base_game_controller.h"
#include "board/move_helper.h"
#include "board/theme_controller.h"
#include "engine/tween_shortcuts.h"

namespace {
// The index is clamped to the list: with 3 entries, 7 gives the last and -1 the first. An empty
// list gives null, and the callers then leave the old colour or sprite.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  if (list.empty()) return nullptr;
  return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

void SetImageEnabled(eng::Image* image, bool on) {
  if (image) image->SetEnabled(on);
}

void SetObjectActive(eng::Component* c, bool on) {
  if (c && c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}
}  // namespace

void NumberedBrick::SetNumber(int value) {
  number = value;
  if (eng::Text* t = label.get()) t->text = std::to_string(value);
  UpdateStarEmblem(labelImage && labelImage->gameObject()->activeSelf());
}

// Both ends count: if the board pays from 20, then 20 and 1000 qualify, 19 and 1001 do not. A
// fixed brick does not qualify, nor does a brick without a board.
bool NumberedBrick::IsStarBrick() const {
  const BaseGameController* board = BaseGameController::Current();
  return board && !isFixed && number >= board->NumberForStars() && number <= 1000;
}

void NumberedBrick::UpdateStarEmblem(bool spriteLabelShown) {
  // a sprite label draws the star numbers itself
  if (eng::Image* emblem = starEmblem.get()) SetObjectActive(emblem, !spriteLabelShown && IsStarBrick());
}

void NumberedBrick::SetColorIndex(int value) {
  colorIndex = value;
  // Dereferences the current theme, so one must be set before a colour index is given.
  UpdateColors(*ThemeController::Instance().currentTheme);
}

void NumberedBrick::SetIsItemCoin(bool value) {
  isItemCoin = value;
  SetImageEnabled(itemImage_Coin.get(), value);
}

void NumberedBrick::SetIsItemStar(bool value) {
  isItemStar = value;
  SetImageEnabled(itemImage_Star.get(), value);
}

void NumberedBrick::SetIsFixed(bool value) {
  isFixed = value;
  SetImageEnabled(itemImage_Fixed.get(), value);
  UpdateStarEmblem(labelImage && labelImage->gameObject()->activeSelf());
}

void NumberedBrick::DoLocalMove(eng::Vector2 position, Completion completion) {
  eng::Tween move = MoveHelper::DoAnchoredMove(Rect(), position, moveDuration);
  // An inactive tween means the brick was placed at once (moveDuration of 0 or less) or has no
  // Rect; the completion runs only in the first case.
  if (!move.IsActive()) {
    if (completion && Rect()) completion();
    return;
  }
  if (completion) move.OnComplete(std::move(completion));
}

void NumberedBrick::DoLocalPath(std::vector<eng::Vector2> positions, Completion completion) {
  if (positions.empty() || !Rect()) {
    if (completion) completion();
    return;
  }
  if (moveDuration <= 0.f) {
    Rect()->anchoredPosition = positions.back();
    if (completion) completion();
    return;
  }
  // One move after another without a frame between them, as one sequence on the brick.
  eng::Sequence path = eng::Sequence::Create(Rect());
  // Each step takes moveDuration, so four positions at 0.1 s take 0.4 s in all.
  for (const eng::Vector2& p : positions)
    path.Append(eng::DOAnchorPos(Rect(), p, moveDuration).SetEase(eng::Ease::Linear));
  if (completion) path.OnComplete(std::move(completion));
}

void NumberedBrick::DoLandingAnimation(Completion completion) {
  Trigger("Land");
  MoveHelper::DelayedCall(this, kAnimationDelay, std::move(completion));
}

void NumberedBrick::DoMergingAnimation(Completion completion) {
  Trigger("Merge");
  MoveHelper::DelayedCall(this, kAnimationDelay, std::move(completion));
}

void NumberedBrick::DoBlinkingAnimation() { Trigger("Blink"); }

void NumberedBrick::DoStopBlinking() { Trigger("Default"); }

void NumberedBrick::DoDestroyAnimation(Completion completion, Completion dispose) {
  Trigger("Destroy");
  eng::GameObject* go = gameObject();
  MoveHelper::DelayedCall(this, kAnimationDelay, [completion = std::move(completion), dispose = std::move(dispose), go] {
    // The completion comes first, before the brick's object is destroyed or handed over.
    if (completion) completion();
    if (dispose)
      dispose();
    else
      eng::Object::Destroy(go);
  });
}

void NumberedBrick::Renew() {
  ++uses_;
  eng::Transform* t = transform();
  t->SetLocalScale(eng::Vector3::one());
  t->SetLocalRotation(0.f);
  SetIsItemCoin(false);
  SetIsItemStar(false);
  SetIsFixed(false);
  delayTime = kMinDelayTime;
  // Comes after SetIsFixed, which may have lit the emblem for the number of the earlier use.
  SetObjectActive(starEmblem.get(), false);
  SetObjectActive(label.get(), true);
  SetObjectActive(labelImage.get(), false);
  if (TriggerAnimator* a = animator.get()) a->Rewind();
}

void NumberedBrick::DisableNumber() { SetObjectActive(label.get(), false); }

void NumberedBrick::UpdateColors(const ThemePreset& theme) {
  // Goes first because it decides whether labelImage is active, which the emblem check reads.
  ApplyThemeColors(theme);
  UpdateStarEmblem(labelImage && labelImage->gameObject()->activeSelf());
}

void NumberedBrick::ApplyThemeColors(const ThemePreset& theme) {
  const bool textLabel = theme.label.labelType == LabelType::Text;
  const bool spriteLabel = theme.label.labelType == LabelType::Sprite;
  eng::Text* text = label.get();
  if (text) {
    SetObjectActive(text, textLabel);
    if (const eng::Color* c = At(theme.labelColors, colorIndex)) text->color = *c;
  }
  eng::Image* background = sprite.get();
  eng::Image* image = labelImage.get();
  if (image) SetObjectActive(image, spriteLabel);
  if (image && spriteLabel && theme.label.collection) {
    const BaseGameController* board = BaseGameController::Current();
    const int numberForStars = board ? board->NumberForStars() : BaseGameController::kDefaultNumberForStars;
    // With stars from 20, indexes from 18 up use a sprite: 18 gives entry 18 - 20 + 23 = 21, and a
    // result past the end gives the last entry.
    if (colorIndex >= numberForStars - 2) {
      if (const eng::Sprite* s = At(theme.label.collection->sprites, colorIndex - numberForStars + 23))
        image->sprite = *s;
      SetImageEnabled(background, true);
      return;
    }
    // Lower indexes get no sprite label: the text hidden above comes back over a coloured
    // background.
    SetImageEnabled(background, true);
    if (background)
      if (const eng::Color* c = At(theme.spriteColors, colorIndex)) background->color = *c;
    SetObjectActive(image, false);
    if (text) {
      SetObjectActive(text, true);
      if (const eng::Color* c = At(theme.labelColors, colorIndex)) text->color = *c;
    }
    return;
  }
  SetImageEnabled(background, true);
  if (background)
    if (const eng::Color* c = At(theme.spriteColors, colorIndex)) background->color = *c;
}

void NumberedBrick::Start() {
  // The subscription reports only later changes, so the current theme is applied first.
  UpdateColors(*ThemeController::Instance().currentTheme);
  eng::Ref<NumberedBrick> self(this);
  themeToken_ = ThemeController::Instance().ThemeChanged.Subscribe([self](const ThemePreset& theme) {
    if (NumberedBrick* b = self.get()) b->UpdateColors(theme);
  });
  subscribed_ = true;
}

void NumberedBrick::OnDisable() {
  if (Rect()) eng::Tweens::Kill(Rect());
}

void NumberedBrick::OnDestroy() {
  // A brick destroyed before Start has no token to give back.
  if (subscribed_) ThemeController::Instance().ThemeChanged.Unsubscribe(themeToken_);
  subscribed_ = false;
  isDestroyed = true;
}

void NumberedBrick::Trigger(const std::string& name) {
  if (TriggerAnimator* a = animator.get()) a->SetTrigger(name);
}
