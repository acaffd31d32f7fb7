/*
 * Loads the theme collection of the game in progress, picks the theme to wear and raises
 * ThemeChanged with it. A progress update leads to a reload only when the game id has changed. A
 * saved theme found in the collection outranks an index, so choosing another one means setting it
 * by pointer and saving it; a later index call then returns that choice.
 */
#include "board/theme_controller.h"

#include "ui/switch.h"

#include <algorithm>

#include "board/game_ids.h"
#include "board/themes_collection.h"
#include "core/services_store.h"
#include "core/user_progress.h"
#include "engine/prefs.h"
#include "engine/log.h"

ThemeController& ThemeController::Instance() {
  static ThemeController controller;
  return controller;
}

ThemeController::ThemeController() : themes{DefaultTheme()}, currentTheme(DefaultTheme()) {
  // Nothing reached from here may call Instance(), whose static is still being constructed. The
  // ThemeChanged raised during loading has no listeners yet.
  Reinitialise();
  // the settings' dark-mode switch asks for the chosen skin again
  Switch_DarkMode::SkinApplied.Subscribe([](int skin) { ThemeController::Instance().SetCurrentTheme(skin); });
}

void ThemeController::Reinitialise() {
  LoadThemes();
  Follow();
}

void ThemeController::Follow() {
  // Replacing the pointer frees the previous int, so handlers of earlier calls find their weak
  // pointer expired. Without this, two calls on the same progress record would handle each update
  // twice. The int's value is not used.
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
  std::string id = UserProgress::Current().CurrentThemeId();
  if (id.empty()) {
    // A game that has kept no theme yet wears the one chosen in the store.
    const int selected = StoreServices::SelectedTheme();
    // With theme 7 selected and owned the id becomes "Theme-7". With 0 selected the result is
    // null, and LoadThemes then takes the first theme.
    if (selected <= 0 || !StoreServices::IsThemeOwned(selected)) return nullptr;
    id = ThemeName(selected);
  }
  for (const auto& theme : themes)
    if (theme->name == id) return theme;
  return nullptr;
}

std::string ThemeController::ThemeName(int index) { return "Theme-" + std::to_string(index); }

int ThemeController::IndexOf(const ThemePreset& theme) const {
  // Matching by name as well lets a preset kept from an earlier load find its place after a reload
  // has made new objects.
  for (size_t i = 0; i < themes.size(); ++i)
    if (themes[i].get() == &theme || themes[i]->name == theme.name) return static_cast<int>(i);
  return -1;
}

void ThemeController::SetCurrentTheme(std::shared_ptr<const ThemePreset> theme) {
  currentTheme = theme ? std::move(theme) : DefaultTheme();
  // This copy keeps the preset alive while the handlers run: if one of them replaces currentTheme,
  // the reference passed to the others stays valid.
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
  return StoreServices::IsThemeOwned(IndexOf(theme));
}

void ThemeController::OnThemePurchased(const ThemePreset& theme) {
  const int index = IndexOf(theme);
  if (index < 0) {
    eng::Debug::LogWarning("[ThemeController] \"" + theme.name + "\" is not a theme of \"" + currentGameId + "\"; nothing is marked owned");
    return;
  }
  // Ownership is written before the event, because listeners such as ThemePreview ask
  // IsThemePurchased while handling it.
  eng::PlayerPrefs::SetInt(StoreServices::ThemeUnlockKey(index), 1);
  ThemePurchased.Invoke(theme);
}

std::shared_ptr<const ThemePreset> ThemeController::DefaultTheme() { return ThemesCollection::BuiltInTheme(); }
