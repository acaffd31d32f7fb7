/*
 * The component colours itself, then subscribes. The token is given back only if Start has run,
 * since before that it names no subscription.
 */
#include "board/theme_follower.h"

void ThemeFollower::Start() {
  ApplyTheme(*ThemeController::Instance().currentTheme);
  eng::Ref<ThemeFollower> self(this);
  token_ = ThemeController::Instance().ThemeChanged.Subscribe([self](const ThemePreset& theme) {
    if (ThemeFollower* f = self.get()) f->ApplyTheme(theme);
  });
  subscribed_ = true;
}

void ThemeFollower::OnDestroy() {
  if (subscribed_) ThemeController::Instance().ThemeChanged.Unsubscribe(token_);
  subscribed_ = false;
}
