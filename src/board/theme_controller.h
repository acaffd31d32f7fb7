#pragma once
// The holder of the current colour theme. One per run, created on first use. It keeps the theme
// collection of the game being played (UserProgress.CurrentGameId) and reloads it when another
// game starts; every follower (bricks, SetThemeColor, SetCameraColor, SetThemeBackground,
// ThemePreview, ring cells) recolours itself when ThemeChanged is raised.
#include <memory>
#include <string>
#include <vector>

#include "board/theme_preset.h"
#include "core/event.h"

class ThemeController {
 public:
  static ThemeController& Instance();

  ThemeController(const ThemeController&) = delete;
  ThemeController& operator=(const ThemeController&) = delete;

  // The current game's collection; never empty (the built-in theme when none could be read).
  std::vector<std::shared_ptr<const ThemePreset>> themes;
  // Never null: the built-in palette until a theme is set.
  std::shared_ptr<const ThemePreset> currentTheme;
  // The game whose collection is loaded; empty at creation.
  std::string currentGameId;

  Event<const ThemePreset&> ThemeChanged;
  Event<const ThemePreset&> ThemePurchased;

  const std::shared_ptr<const ThemePreset>& CurrentTheme() const { return currentTheme; }
  // Makes the theme current (null: the built-in palette) and tells every follower.
  void SetCurrentTheme(std::shared_ptr<const ThemePreset> theme);
  // The theme saved with the current game when there is one, else themes[index]; an index
  // outside the collection (42 and above included) takes theme 0.
  void SetCurrentTheme(int index);

  // Keeps the current theme's name as the current game's theme id.
  void SaveCurrentTheme();
  std::vector<std::shared_ptr<const ThemePreset>> GetThemes() const { return themes; }

  // Ownership is the store's record of the theme's index ("ThemeUnlockStatus_Theme-" + index).
  bool IsThemePurchased(const ThemePreset& theme) const;
  // Marks the theme owned, then raises ThemePurchased.
  void OnThemePurchased(const ThemePreset& theme);
  // The theme's index in the current collection, or -1.
  int IndexOf(const ThemePreset& theme) const;
  // The asset name of theme `index` ("Theme-7"), which a saved game keeps as its theme id.
  static std::string ThemeName(int index);

  // The built-in theme: the default theme's colours with text labels.
  static std::shared_ptr<const ThemePreset> DefaultTheme();

  // Starts over as at creation: follows the progress record of now (a fresh store replaces it in
  // tests) and loads its game's collection.
  void Reinitialise();

 private:
  ThemeController();
  void Follow();
  void LoadThemes();
  void OnProgressUpdate();
  std::shared_ptr<const ThemePreset> SavedTheme() const;

  // Raised handlers of an earlier Follow() see their generation gone and do nothing.
  std::shared_ptr<int> generation_;
};
