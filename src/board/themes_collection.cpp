/*
 * Turns a game's theme asset into presets ready for use. Load checks the id and the path, reads
 * the record and hands it to FromRecord, which converts the themes one by one and fills unreadable
 * colours from BuiltInTheme. A collection that cannot be used comes back as an empty optional,
 * while gaps inside one theme are filled and gathered into a single warning.
 */
#include "board/themes_collection.h"

#include <cctype>

#include "board/game_ids.h"
#include "core/utility.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace {

// The default theme's colours (theme 0 of the collections), for a game whose collection is gone.
const char* const kBuiltInLabels[] = {"#204154", "#244534", "#433E1D", "#533525", "#4F3345", "#3F3855",
                                      "#4D391E", "#55332F", "#164545", "#4D391E", "#4D391E", "#4D391E"};
// BuiltInTheme copies the first six of these as button colours, so the list must keep at least six
// entries.
const char* const kBuiltInBricks[] = {"#7ACEFE", "#64C897", "#F5DF5D", "#F69F72", "#F8A5DD", "#B6A0F4",
                                      "#FFBC64", "#F49287", "#4DDCDC", "#F28E44", "#FFAAA7", "#FFD98C"};
const char* const kBuiltInEmpty = "#504B45";
const char* const kBuiltInField = "#F7EDE2";
const char* const kBuiltInText = "#B77610";
const char* const kBuiltInBackground = "#FBF4ED";

// The result of ParseColor is ignored here, so the constants above must be well formed; a
// malformed one would leave the colour as constructed.
eng::Color Hex(const char* text) {
  eng::Color c;
  ThemesCollection::ParseColor(text, c);
  return c;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace

std::string ThemesCollection::PathFor(std::string_view gameId) { return std::string(kPath) + std::string(gameId); }

bool ThemesCollection::ParseColor(std::string_view text, eng::Color& out) {
  // The lengths count the '#'. Empty text is turned away here, before text[0] is read. On false,
  // out is left untouched.
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  // The cast is needed because isxdigit is undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  for (char c : text.substr(1))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  out = Utility::HexToColor(text);
  return true;
}

std::shared_ptr<const ThemePreset> ThemesCollection::BuiltInTheme() {
  // Built on the first call and shared from then on. The static pointer keeps the preset alive, so
  // FromRecord can hold a plain reference to it.
  static const std::shared_ptr<const ThemePreset> theme = [] {
    auto t = std::make_shared<ThemePreset>();
    t->name = "Theme-0";
    t->label.labelType = LabelType::Text;
    for (const char* c : kBuiltInLabels) t->labelColors.push_back(Hex(c));
    for (const char* c : kBuiltInBricks) t->spriteColors.push_back(Hex(c));
    t->buttonColors.assign(t->spriteColors.begin(), t->spriteColors.begin() + 6);
    t->emptyColor = Hex(kBuiltInEmpty);
    t->fieldColor = Hex(kBuiltInField);
    t->text = Hex(kBuiltInText);
    t->backgroundColor = Hex(kBuiltInBackground);
    return std::shared_ptr<const ThemePreset>(std::move(t));
  }();
  return theme;
}

std::shared_ptr<const ThemePreset> ThemesCollection::FromRecord(const ThemePresetRecord& record, int index,
                                                                std::string_view source) {
  const ThemePreset& fallback = *BuiltInTheme();
  auto t = std::make_shared<ThemePreset>();
  std::vector<std::string> borrowed;

  t->name = record.name;
  if (t->name.empty()) {
    // A nameless theme at index 3 becomes "Theme-3", the form ThemeController::ThemeName builds,
    // so it can still be found by a theme id.
    t->name = "Theme-" + std::to_string(index);
    borrowed.push_back("name");
  }
  t->price = record.price;
  t->label.labelType = record.label.labelType;
  // An enum variable can hold a number that none of its names covers; such a label falls back to
  // text.
  if (t->label.labelType != LabelType::Text && t->label.labelType != LabelType::Sprite) {
    t->label.labelType = LabelType::Text;
    borrowed.push_back("labelType");
  }
  // Sprite labels get a collection object even when no sprite is named, because the check below
  // dereferences it.
  if (t->label.labelType == LabelType::Sprite || !record.label.collection.sprites.empty()) {
    auto sprites = std::make_shared<SpritesCollection>();
    // An empty name still adds an empty sprite, so the sprites after it keep their positions.
    for (const std::string& name : record.label.collection.sprites)
      sprites->sprites.push_back(name.empty() ? eng::Sprite() : eng::Sprite::Get(name));
    t->label.collection = std::move(sprites);
  }
  if (t->label.labelType == LabelType::Sprite && t->label.collection->sprites.empty()) {
    t->label.labelType = LabelType::Text;  // sprite labels with no sprite would show nothing
    borrowed.push_back("label sprites");
  }

  // A list is taken whole or not at all. For "#112233" followed by "red", the first colour is
  // added, the second fails, and the default list then overwrites out, so readable and borrowed
  // colours are not mixed. An empty list borrows as well.
  auto list = [&](const char* field, const std::vector<std::string>& texts, const std::vector<eng::Color>& def,
                  std::vector<eng::Color>& out) {
    for (const std::string& text : texts) {
      eng::Color c;
      if (!ParseColor(text, c)) {
        out = def;
        borrowed.push_back(field);
        return;
      }
      out.push_back(c);
    }
    if (out.empty()) {
      out = def;
      borrowed.push_back(field);
    }
  };
  list("labelColors", record.labelColors, fallback.labelColors, t->labelColors);
  list("spriteColors", record.spriteColors, fallback.spriteColors, t->spriteColors);
  list("buttonColors", record.buttonColors, fallback.buttonColors, t->buttonColors);

  auto one = [&](const char* field, const std::string& text, eng::Color def, eng::Color& out) {
    if (!ParseColor(text, out)) {
      out = def;
      borrowed.push_back(field);
    }
  };
  one("emptyColor", record.emptyColor, fallback.emptyColor, t->emptyColor);
  one("fieldColor", record.fieldColor, fallback.fieldColor, t->fieldColor);
  one("text", record.text, fallback.text, t->text);
  one("backgroundColor", record.backgroundColor, fallback.backgroundColor, t->backgroundColor);
  // The background sprite is optional: without a name it stays empty and is not reported as
  // borrowed.
  if (!record.backgroundSprite.empty()) t->backgroundSprite = eng::Sprite::Get(record.backgroundSprite);

  if (!borrowed.empty())
    eng::Debug::LogWarning("[ThemesCollection] Theme " + std::to_string(index) + " (\"" + t->name + "\") of " +
                           std::string(source) + " lacks a readable " + Joined(borrowed) +
                           "; the default theme's stand in");
  return t;
}

std::optional<ThemesCollection> ThemesCollection::FromRecord(const ThemesCollectionRecord& record,
                                                             std::string_view source) {
  if (record.themes.empty()) {
    eng::Debug::LogWarning("[ThemesCollection] " + std::string(source) + " holds no theme");
    return std::nullopt;
  }
  ThemesCollection collection;
  // The asset's order is kept, because ThemeController uses a theme's position as its index for
  // ownership.
  for (size_t i = 0; i < record.themes.size(); ++i)
    collection.themes.push_back(FromRecord(record.themes[i], static_cast<int>(i), source));
  return collection;
}

std::optional<ThemesCollection> ThemesCollection::Load(std::string_view gameId) {
  if (!GameIds::IsKnown(gameId)) {
    eng::Debug::LogWarning("[ThemesCollection] \"" + std::string(gameId) + "\" is not the id of a game");
    return std::nullopt;
  }
  const std::string path = PathFor(gameId);
  if (!eng::Resources::Exists(path)) {
    eng::Debug::LogWarning("[ThemesCollection] No theme collection at " + path);
    return std::nullopt;
  }
  ThemesCollectionRecord record;
  if (!eng::Resources::LoadRecord(path, record)) return std::nullopt;  // logged by the loader
  return FromRecord(record, path);
}
