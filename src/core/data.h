#pragma once
// The app's constants (scene names, the sound folder, the links buttons open) and the two
// volume settings.
#include <string>
#include <vector>

// The device language list, in the order the engine numbers it.
enum class SystemLanguage {
  Afrikaans = 0, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian,
  Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
  ChineseSimplified, ChineseTraditional, Hindi, Unknown
};

class Data {
 public:
  // The project's version, from the build.
  static const std::string version;
  static inline const std::string path_sound = "Sounds/";

  static inline const std::string scene_splash = "0_Splash";
  static inline const std::string scene_title = "1_Title";
  static inline const std::string scene_home = "2_Home";
  static inline const std::string scene_play = "3_Play";
  static inline const std::string scene_result = "4_Result";
  static inline const std::string scene_boards = "5_Boards";

  static inline const std::string url_facebook = "https://mergeboard.example/community";
  static inline const std::string url_terms_of_Service = "https://mergeboard.example/terms";
  static inline const std::string url_policy = "https://mergeboard.example/privacy";
  static inline const std::string url_terms_of_Service_kr = "https://mergeboard.example/ko/terms";
  static inline const std::string url_policy_kr = "https://mergeboard.example/ko/privacy";
  static inline const std::string url_app = "https://mergeboard.example/app";
  static inline const std::string url_othergame = "https://mergeboard.example/games";

  // Every link above, for the link opener's list of known links.
  static std::vector<std::string> Links() {
    return {url_facebook, url_terms_of_Service, url_policy, url_terms_of_Service_kr, url_policy_kr, url_app, url_othergame};
  }

  static float VolumeEffect();
  static void SetVolumeEffect(float value);
  static float VolumeMusic();
  static void SetVolumeMusic(float value);

  // Two-letter code of the device language (the table keeps its odd entries: English is "us",
  // the Chinese variants and Hindi "US", anything past the list "US").
  static std::string GetSystemLanguageLetter();
  static std::string GetSystemLanguageLetter(SystemLanguage language);
  static std::string GetSystemLanguageLetter(int languageNumber);

  // The device language from the process locale (LC_ALL, LC_MESSAGES, LANG); Unknown when unset.
  static SystemLanguage DeviceSystemLanguage();
};
