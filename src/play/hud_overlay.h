#pragma once
// What the play screen asks of the shared overlay and the scene's popup frameworks: the coin
// bar, popups by id and template popups. Each does nothing when the piece it needs is absent
// (no overlay, no popup manager in the scene).
#include <string>

class HudOverlay {
 public:
  static void ShowCoinBar();
  static void HideCoinBar();
  // Hides the bar 0.25 s later (leaving for the home screen).
  static void HideCoinBarDelay();
  // The overlay exists and its coin bar is active and enabled.
  static bool CoinBarShown();
  static bool HasOverlay();

  // A popup registered with the scene's popup manager, by id.
  static void ShowPopup(const std::string& id);
  // A template popup of the scene's template-popup manager, by field name.
  static void ShowTemplatePopup(const std::string& field);
  static void HideTemplatePopup(const std::string& field);
};
