/*
 * Paints a theme's thumbnail from its preset and repaints it when the current theme changes or a
 * theme is bought. The events, Start, OnEnable and SetTheme all end in UpdateTheme, which does
 * nothing until a theme has been given. The subscriptions last from Awake to OnDestroy, so a
 * disabled thumbnail is repainted too.
 */
#include "board/theme_preview.h"

#include <algorithm>
#include <string>

#include "core/user_progress.h"

void ThemePreview::Awake() {
  eng::Ref<ThemePreview> self(this);
  auto update = [self](const ThemePreset&) {
    if (ThemePreview* p = self.get()) p->UpdateTheme();
  };
  ThemeController& controller = ThemeController::Instance();
  changedToken_ = controller.ThemeChanged.Subscribe(update);
  purchasedToken_ = controller.ThemePurchased.Subscribe(update);
  subscribed_ = true;
}

// The picker wires `button` after the thumbnail is made, so the tap is hooked when it first shows.
void ThemePreview::HookButton() {
  eng::Button* b = button.get();
  // Start and OnEnable can both come here for the same button; remembering it keeps one tap from
  // raising Click twice.
  if (!b || hooked_.get() == b) return;
  hooked_ = b;
  eng::Ref<ThemePreview> self(this);
  b->onClick.AddListener([self] {
    if (ThemePreview* p = self.get()) p->Click.Invoke(p);
  });
}

void ThemePreview::Start() {
  HookButton();
  UpdateTheme();
}

void ThemePreview::OnEnable() {
  HookButton();
  UpdateTheme();
}

void ThemePreview::OnDestroy() {
  if (!subscribed_) return;
  ThemeController& controller = ThemeController::Instance();
  controller.ThemeChanged.Unsubscribe(changedToken_);
  controller.ThemePurchased.Unsubscribe(purchasedToken_);
  subscribed_ = false;
}

void ThemePreview::SetTheme(std::shared_ptr<const ThemePreset> value) {
  theme = std::move(value);
  UpdateTheme();
}

void ThemePreview::UpdateTheme() {
  if (!theme) return;
  const ThemePreset& t = *theme;
  // Bricks beyond the colours repeat the last one: with 6 colours, bricks 6 and 7 take colour 5.
  // The empty check also keeps size() - 1 from wrapping around.
  if (!t.buttonColors.empty())
    for (size_t i = 0; i < bricks.size(); ++i)
      if (eng::Image* brick = bricks[i].get()) brick->color = t.buttonColors[std::min(i, t.buttonColors.size() - 1)];
  for (const auto& image : background)
    if (eng::Image* bg = image.get()) bg->color = t.fieldColor;

  ThemeController& controller = ThemeController::Instance();
  const bool unpaid = t.price.value > 0 && !controller.IsThemePurchased(t);
  if (eng::Text* label = price.get()) {
    label->color = t.text;
    // What is left to pay; a part payment never shows more than the price or less than nothing.
    const int paid = UserProgress::Current().GetItemPurchaseProgress(t.name);
    // For an unowned theme priced 5, a progress of 2 shows 3, 7 shows 0 and -1 shows 5.
    label->text = unpaid ? std::to_string(std::max(t.price.value - std::max(paid, 0), 0)) : std::string();
  }
  if (eng::Image* video = ads.get()) {
    video->color = t.text;
    video->SetEnabled(unpaid && t.price.type == PriceType::Ads);
  }
  // Names are compared too, since a reload makes new objects for the same themes.
  const bool current = controller.currentTheme == theme ||
                       (controller.currentTheme && controller.currentTheme->name == t.name);
  for (const auto& mark : checkMarks)
    if (eng::GameObject* go = mark.get())
      if (go->activeSelf() != current) go->SetActive(current);
}
