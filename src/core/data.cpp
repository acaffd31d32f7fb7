/*
 * Keeps the volumes in the preference store and turns the device language into the game's
 * two-letter codes. The language goes from the environment's locale through DeviceSystemLanguage
 * to an enumerator, whose number then indexes kLetters. Both tables therefore depend on the order
 * of SystemLanguage and have to change together with it.
 */
#include "core/data.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "engine/prefs.h"

const std::string Data::version = MB_VERSION;

namespace {
// One entry for each of the 44 enumerators. Unknown, number 43, gives "un"; the "US" fallback of
// the lookup is for numbers outside the table.
constexpr std::array<const char*, 44> kLetters = {
    "af", "ar", "eu", "by", "bg", "ca", "zh", "cs", "da", "nl",  //
    "us", "et", "fo", "fi", "fr", "de", "el", "iw", "hu", "is",  //
    "in", "it", "jp", "kr", "lv", "lt", "no", "pl", "pt", "ro",  //
    "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi",  //
    "US", "US", "US", "un"};

// ISO 639-1 codes of the locale names, in the order of SystemLanguage up to Vietnamese.
constexpr std::array<std::string_view, 40> kIsoCodes = {
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl",  //
    "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",  //
    "id", "it", "ja", "ko", "lv", "lt", "nb", "pl", "pt", "ro",  //
    "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi"};
}  // namespace

float Data::VolumeEffect() { return eng::PlayerPrefs::GetFloat("VolumeEffect", 1.f); }
void Data::SetVolumeEffect(float value) { eng::PlayerPrefs::SetFloat("VolumeEffect", value); }
float Data::VolumeMusic() { return eng::PlayerPrefs::GetFloat("VolumeMusic", 1.f); }
void Data::SetVolumeMusic(float value) { eng::PlayerPrefs::SetFloat("VolumeMusic", value); }

std::string Data::GetSystemLanguageLetter() { return GetSystemLanguageLetter(DeviceSystemLanguage()); }

std::string Data::GetSystemLanguageLetter(SystemLanguage language) {
  return GetSystemLanguageLetter(static_cast<int>(language));
}

std::string Data::GetSystemLanguageLetter(int languageNumber) {
  if (languageNumber < 0 || languageNumber >= static_cast<int>(kLetters.size())) return "US";
  return kLetters[static_cast<size_t>(languageNumber)];
}

SystemLanguage Data::DeviceSystemLanguage() {
  std::string_view locale;
  // The first variable that is set and not empty wins, in the POSIX order of precedence.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      locale = value;
      break;
    }
  }
  if (locale.size() < 2) return SystemLanguage::Unknown;
  // "zh_TW.UTF-8" splits into "zh" and "TW". A bare "en" has no separator, so the whole string is
  // the code and the region stays empty.
  std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
  std::string_view region = locale.size() > code.size() + 1 ? locale.substr(code.size() + 1, 2) : std::string_view();
  if (code == "zh") {
    if (region == "CN" || region == "SG") return SystemLanguage::ChineseSimplified;
    if (region == "TW" || region == "HK" || region == "MO") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
  }
  // Tested by hand because Hindi's number lies beyond the 40 codes of the table, where the
  // position has to equal the enumerator.
  if (code == "hi") return SystemLanguage::Hindi;
  // The table knows Norwegian only as "nb" and Serbo-Croatian only as "sh", so their other codes
  // are mapped here.
  if (code == "no" || code == "nn") return SystemLanguage::Norwegian;
  if (code == "sr" || code == "hr" || code == "bs") return SystemLanguage::SerboCroatian;
  for (size_t i = 0; i < kIsoCodes.size(); ++i)
    if (kIsoCodes[i] == code) return static_cast<SystemLanguage>(i);
  // Reached by names without a language, such as "POSIX"; "C" already fails the length test above.
  return SystemLanguage::Unknown;
}
