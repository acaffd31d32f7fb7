/*
 * Drives the settings switches through one shared flow. A tap inverts the stored flag, then
 * Refresh reads it back, updates the visuals and calls ApplySetting. Subclasses replace only the
 * storage and the effect, and because Start also refreshes, the effect is applied at startup too.
 */
#include "ui/switch.h"

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/utility.h"
#include "engine/prefs.h"
#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"
#include "platform/haptics.h"

namespace {
constexpr float kKnobX = 42.3f;
}

void Switch::OnClick_Switch() {
  SetOff(!IsOff());
  Refresh();
}

void Switch::Refresh() {
  const bool off = IsOff();
  if (icon && spriteIcon.size() >= 2) icon->sprite = spriteIcon[off ? 0 : 1];
  if (imageHandle) {
    // The running tween is ended first, so quick taps do not leave two tweens pulling the same
    // target towards different ends.
    eng::Tweens::Kill(imageHandle.get());
    eng::DOColor(imageHandle.get(), Utility::HexToColor(off ? "6b6185" : "00D3FF"), 0.15f)
        .SetEase(eng::Ease::OutCubic)
        .SetUpdate(true);
  }
  if (imageBg) {
    eng::Tweens::Kill(imageBg.get());
    eng::DOColor(imageBg.get(), Utility::HexToColor(off ? "3b3253" : "16958e"), 0.15f)
        .SetEase(eng::Ease::OutCubic)
        .SetUpdate(true);
  }
  if (stwitchButton) {
    eng::Tweens::Kill(stwitchButton.get());
    eng::DOLocalMoveX(stwitchButton.get(), off ? -kKnobX : kKnobX, 0.2f).SetUpdate(true);
  }
  ApplySetting(off);
}

bool Switch::IsOff() const { return GameData::HapticOff(); }
void Switch::SetOff(bool off) { GameData::SetHapticOff(off); }
void Switch::ApplySetting(bool off) { platform::Haptics::SetEnabled(!off); }

bool Switch_DarkMode::IsOff() const { return GameData::DarkModeOff(); }
void Switch_DarkMode::SetOff(bool off) { GameData::SetDarkModeOff(off); }
void Switch_DarkMode::ApplySetting(bool off) {
  (void)off;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  // The manager's theme is updated before the event fires, so listeners that read it see the same
  // index they are passed.
  gm->skin_theme = eng::PlayerPrefs::GetInt("skin_selected", 0);
  Switch_DarkMode::SkinApplied.Invoke(gm->skin_theme);
}

bool Switch_Notifications::IsOff() const { return GameData::NotificationsOff(); }
void Switch_Notifications::SetOff(bool off) { GameData::SetNotificationsOff(off); }
