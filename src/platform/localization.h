#pragma once
// Texts by key (and by word id) in the player's language, from data/Localization/<code>.json
// (one flat object of key -> text per language). A key missing in a language falls back to
// English, then to the key itself. The chosen language is kept in the preference
// "LocalizationLanguage" as its number in Language.
#include <string>
#include <string_view>
#include <vector>

#include "platform/event.h"
#include "platform/word_ids.h"

namespace platform {

// Order of stepping with next and previous; the numbers are what the preference stores.
enum class Language : int { English = 0, Spanish, French, German, Italian, Portuguese, Russian };

class Localization {
 public:
  static constexpr const char* kPrefKey = "LocalizationLanguage";

  static const std::vector<Language>& SupportedLanguages();
  // The member name ("English", "Spanish", ...).
  static std::string LanguageName(Language lang);
  // The file code ("en", "es", ...).
  static std::string LanguageCode(Language lang);

  static std::string GetText(std::string_view key);
  static std::string GetText(WordIDs id);
  // The text in a given language, without touching the current one (tests, the language list).
  static std::string GetText(Language lang, std::string_view key);
  static bool HasKey(Language lang, std::string_view key);
  // Every key of a language file, sorted.
  static std::vector<std::string> Keys(Language lang);

  // The stored choice, else English.
  static Language CurrentLanguage();
  static std::string CurrentLanguageName();
  // Step through the languages (wrapping); the change is shown at once but not stored.
  static void NextLanguage();
  static void PrevLanguage();
  // Makes `lang` current and stores it as the player's choice.
  static void SetCurrentLanguage(Language lang);

  // Raised after every change of the current language (stored or not), and by
  // SetCurrentLanguage, so every localised text on screen can refresh.
  static Event<>& OnLanguageChanged();

  // Forgets loaded texts and the in-memory current language (tests; data changed on disk).
  static void Reset();
};

}  // namespace platform
