#include "board/theme_controller.h"

#include <algorithm>

#include "board/game_ids.h"
#include "board/themes_collection.h"
#include "core/user_progress.h"
#include "engine/log.h"

ThemeController& ThemeController::Instance() {
  static ThemeController controller;
  return controller;
}

ThemeController::ThemeController() : themes{DefaultTheme()}, currentTheme(DefaultTheme()) { Reinitialise(); }

void ThemeController::Reinitialise() {
  LoadThemes();
  Follow();
}

void ThemeController::Follow() {
  generation_ = std::make_shared<int>(0);
  std::weak_ptr<int> generation = generation_;
  UserProgress::Current().ProgressUpdate.Subscribe([this, generation] {
    if (!generation.expired()) OnProgressUpdate();
  });
}

void ThemeController::OnProgressUpdate() {
  if (UserProgress::Current().CurrentGameId() != currentGameId) LoadThemes();
}

void ThemeController::LoadThemes() {
  currentGameId = UserProgress::Current().CurrentGameId();
  // Before the first board there is no game id yet; the screens then wear the Classic themes.
  const std::string_view gameId = currentGameId.empty() ? GameIds::Merged_Classic : std::string_view(currentGameId);
  if (std::optional<ThemesCollection> collection = ThemesCollection::Load(gameId)) {
    themes = std::move(collection->themes);
  } else {
    themes = {DefaultTheme()};
    eng::Debug::LogWarning("[ThemeController] The themes of \"" + std::string(gameId) +
                           "\" could not be loaded; the built-in theme is used");
  }
  std::shared_ptr<const ThemePreset> saved = SavedTheme();
  SetCurrentTheme(saved ? saved : themes.front());
}

std::shared_ptr<const ThemePreset> ThemeController::SavedTheme() const {
  const std::string id = UserProgress::Current().CurrentThemeId();
  if (id.empty()) return nullptr;
  for (const auto& theme : themes)
    if (theme->name == id) return theme;
  return nullptr;
}

void ThemeController::SetCurrentTheme(std::shared_ptr<const ThemePreset> theme) {
  currentTheme = theme ? std::move(theme) : DefaultTheme();
  const std::shared_ptr<const ThemePreset> raised = currentTheme;  // a follower may set another
  ThemeChanged.Invoke(*raised);
}

void ThemeController::SetCurrentTheme(int index) {
  if (std::shared_ptr<const ThemePreset> saved = SavedTheme()) {
    SetCurrentTheme(std::move(saved));
    return;
  }
  if (index < 0 || index >= ThemesCollection::kThemesForSale || index >= static_cast<int>(themes.size())) {
    eng::Debug::LogWarning("[ThemeController] Theme " + std::to_string(index) + " is not in the " +
                           std::to_string(themes.size()) + " themes of \"" + currentGameId + "\"; theme 0 is used");
    index = 0;
  }
  SetCurrentTheme(themes[static_cast<size_t>(index)]);
}

void ThemeController::SaveCurrentTheme() { UserProgress::Current().SetCurrentThemeId(currentTheme->name); }

bool ThemeController::IsThemePurchased(const ThemePreset& theme) const {
  return UserProgress::Current().IsItemPurchased(theme.name);
}

void ThemeController::OnThemePurchased(const ThemePreset& theme) {
  UserProgress::Current().OnItemPurchased(theme.name);
  ThemePurchased.Invoke(theme);
}

std::shared_ptr<const ThemePreset> ThemeController::DefaultTheme() { return ThemesCollection::BuiltInTheme(); }
