/*
 * Looks up texts in per-language tables that are loaded on first use and then kept in one
 * process-wide state. A lookup goes from key to table, then to the English table, then to the key
 * itself. The current language is read from the preferences when first needed, and each change is
 * put in place before listeners are told, so they can fetch new texts straight away.
 */
#include "platform/localization.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"

namespace platform {
namespace {

struct LangInfo {
  Language lang;
  const char* name;
  const char* code;
};

// A row's position must equal its Language number, because Index uses that number to pick the row.
// Preferences store the number too, so reordering would change what a stored choice means.
constexpr LangInfo kLanguages[] = {
    {Language::English, "English", "en"},     {Language::Spanish, "Spanish", "es"},
    {Language::French, "French", "fr"},       {Language::German, "German", "de"},
    {Language::Italian, "Italian", "it"},     {Language::Portuguese, "Portuguese", "pt"},
    {Language::Russian, "Russian", "ru"},
};
constexpr int kCount = static_cast<int>(sizeof(kLanguages) / sizeof(kLanguages[0]));

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::map<int, Table> tables;
  std::optional<Language> current;
  std::set<std::string> warned;
  Event<> onChanged;
};

State& S() {
  static State s;
  return s;
}

// A number outside the table falls back to 0, English, so the result can be used as an index
// unchecked.
int Index(Language l) {
  int i = static_cast<int>(l);
  return i >= 0 && i < kCount ? i : 0;
}

// The table is kept even when the file is missing or malformed; it is then empty, so the file is
// not tried again and its warning not repeated until Reset. References stay valid while other
// languages load, as a std::map does not move its elements.
const Table& TableOf(Language lang) {
  auto& s = S();
  int i = Index(lang);
  auto it = s.tables.find(i);
  if (it != s.tables.end()) return it->second;
  Table t;
  std::string path = std::string("Localization/") + kLanguages[i].code;
  bool exists = eng::Resources::Exists(path);
  auto text = exists ? eng::Resources::LoadText(path) : std::nullopt;
  if (!exists) {
    eng::Debug::LogWarning("[Localization] No language file " + path + ".json; English texts are shown");
  } else if (text) {
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      eng::Debug::LogWarning("[Localization] Language file " + path + ".json is malformed; its texts are not used");
    } else {
      // One value that is not a text costs just that key; the others are still used.
      for (auto e = doc.begin(); e != doc.end(); ++e)
        if (e->is_string()) t[e.key()] = e->get<std::string>();
        else eng::Debug::LogWarning("[Localization] " + path + ": '" + e.key() + "' is not a text; skipped");
    }
  }
  return s.tables.emplace(i, std::move(t)).first->second;
}

void WarnOnce(const std::string& what) {
  // The insertion reports whether the message is new, so a text drawn every frame warns once.
  if (S().warned.insert(what).second) eng::Debug::LogWarning(what);
}

std::optional<std::string> Lookup(Language lang, std::string_view key) {
  const Table& t = TableOf(lang);
  // The table's transparent comparison lets a string_view be looked up without building a string.
  auto it = t.find(key);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

// The language is set before the event is raised, so a handler that calls GetText gets the new
// language. It is raised even if the language stays the same.
void SetCurrentNoStore(Language lang) {
  S().current = kLanguages[Index(lang)].lang;
  S().onChanged.Raise();
}

}  // namespace

std::string_view WordIdKey(WordIDs id) {
  switch (id) {
    case WordIDs::Wisp_Notification_Game_Title_ID: return "Wisp_Notification_Game_Title_ID";
    case WordIDs::Wisp_Notification_Game_SubTitle_ID: return "Wisp_Notification_Game_SubTitle_ID";
    case WordIDs::Wisp_Notification_Description_ID: return "Wisp_Notification_Description_ID";
    case WordIDs::Wisp_Notification_Daily_Rewards_Title_ID: return "Wisp_Notification_Daily_Rewards_Title_ID";
    case WordIDs::Wisp_Notification_Daily_Rewards_Body_ID: return "Wisp_Notification_Daily_Rewards_Body_ID";
  }
  return {};
}

const std::vector<Language>& Localization::SupportedLanguages() {
  static const std::vector<Language> all = [] {
    std::vector<Language> v;
    for (const auto& l : kLanguages) v.push_back(l.lang);
    return v;
  }();
  return all;
}

std::string Localization::LanguageName(Language lang) { return kLanguages[Index(lang)].name; }
std::string Localization::LanguageCode(Language lang) { return kLanguages[Index(lang)].code; }

// An empty text in the file counts as found and is returned as it is; just a missing key starts
// the fallback.
std::string Localization::GetText(Language lang, std::string_view key) {
  if (auto t = Lookup(lang, key)) return *t;
  if (lang != Language::English) {
    WarnOnce("[Localization] '" + std::string(key) + "' has no " + LanguageName(lang) + " text; English is shown");
    if (auto t = Lookup(Language::English, key)) return *t;
  }
  WarnOnce("[Localization] No text for key '" + std::string(key) + "'");
  return std::string(key);
}

std::string Localization::GetText(std::string_view key) { return GetText(CurrentLanguage(), key); }

std::string Localization::GetText(WordIDs id) {
  std::string_view key = WordIdKey(id);
  if (key.empty()) {
    WarnOnce("[Localization] Unknown word id " + std::to_string(static_cast<int>(id)));
    return {};
  }
  return GetText(key);
}

// Looks in this language alone, without the English fallback of GetText.
bool Localization::HasKey(Language lang, std::string_view key) { return Lookup(lang, key).has_value(); }

std::vector<std::string> Localization::Keys(Language lang) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : TableOf(lang)) keys.push_back(k);
  return keys;
}

Language Localization::CurrentLanguage() {
  auto& s = S();
  if (!s.current) {
    int stored = eng::PlayerPrefs::GetInt(kPrefKey, 0);
    // The seven languages take 0 to 6, so a stored 7 or -1 gives English. The preference itself is
    // left as it is.
    if (stored < 0 || stored >= kCount) {
      eng::Debug::LogWarning("[Localization] Stored language " + std::to_string(stored) + " is not supported; English is used");
      stored = 0;
    }
    s.current = kLanguages[stored].lang;
  }
  return *s.current;
}

std::string Localization::CurrentLanguageName() { return LanguageName(CurrentLanguage()); }

// From Russian, (6 + 1) % 7 wraps to 0, English.
void Localization::NextLanguage() { SetCurrentNoStore(static_cast<Language>((Index(CurrentLanguage()) + 1) % kCount)); }

void Localization::PrevLanguage() {
  // Adding kCount - 1 steps back without going negative: from English, (0 + 7 - 1) % 7 is 6,
  // Russian.
  SetCurrentNoStore(static_cast<Language>((Index(CurrentLanguage()) + kCount - 1) % kCount));
}

void Localization::SetCurrentLanguage(Language lang) {
  int i = Index(lang);
  // A failed write is only warned about; the language still changes for this run.
  if (!eng::PlayerPrefs::SetInt(kPrefKey, i))
    eng::Debug::LogWarning("[Localization] The chosen language could not be stored");
  SetCurrentNoStore(kLanguages[i].lang);
}

Event<>& Localization::OnLanguageChanged() { return S().onChanged; }

void Localization::Reset() {
  auto& s = S();
  s.tables.clear();
  // The preference stays, so the next CurrentLanguage call reads it again.
  s.current.reset();
  s.warned.clear();
  s.onChanged.Clear();
}

}  // namespace platform
