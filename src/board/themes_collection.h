#pragma once
// The themes of one game, a resource asset at "Themes/ThemesCollection" + game id. The asset
// writes colours as hex text ("#RRGGBB" or "#RRGGBBAA") and sprites by name; loading turns it
// into ThemePresets. A theme the asset leaves incomplete borrows the missing colours from the
// built-in theme, so every theme in use has every colour.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/theme_preset.h"

struct SpritesCollectionRecord {
  std::vector<std::string> sprites;
  template <class V>
  void Visit(V& v) {
    v("sprites", sprites);
  }
};

struct LabelRecord {
  LabelType labelType = LabelType::Text;
  SpritesCollectionRecord collection;
  template <class V>
  void Visit(V& v) {
    v("labelType", labelType);
    v("collection", collection);
  }
};

struct ThemePresetRecord {
  std::string name;
  Price price;
  LabelRecord label;
  std::vector<std::string> labelColors;
  std::vector<std::string> spriteColors;
  std::vector<std::string> buttonColors;
  std::string emptyColor;
  std::string fieldColor;
  std::string text;
  std::string backgroundColor;
  std::string backgroundSprite;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("price", price);
    v("label", label);
    v("labelColors", labelColors);
    v("spriteColors", spriteColors);
    v("buttonColors", buttonColors);
    v("emptyColor", emptyColor);
    v("fieldColor", fieldColor);
    v("text", text);
    v("backgroundColor", backgroundColor);
    v("backgroundSprite", backgroundSprite);
  }
};

struct ThemesCollectionRecord {
  std::vector<ThemePresetRecord> themes;
  template <class V>
  void Visit(V& v) {
    v("themes", themes);
  }
};

class ThemesCollection {
 public:
  static constexpr std::string_view kPath = "Themes/ThemesCollection";
  // The stores sell this many themes, indices 0 .. 41.
  static constexpr int kThemesForSale = 42;

  std::vector<std::shared_ptr<const ThemePreset>> themes;

  // "Themes/ThemesCollection" + game id.
  static std::string PathFor(std::string_view gameId);

  // The collection of a game. Nothing (with a log line) when the id names no known preset, or the
  // asset is missing, unreadable or holds no theme.
  static std::optional<ThemesCollection> Load(std::string_view gameId);

  // The themes of an asset already read; `source` names it in log lines. Nothing when it holds
  // no theme.
  static std::optional<ThemesCollection> FromRecord(const ThemesCollectionRecord& record, std::string_view source);
  static std::shared_ptr<const ThemePreset> FromRecord(const ThemePresetRecord& record, int index,
                                                       std::string_view source);

  // The theme used when no collection can be read: the colours of the default theme.
  static std::shared_ptr<const ThemePreset> BuiltInTheme();

  // "#RRGGBB" or "#RRGGBBAA"; false for anything else.
  static bool ParseColor(std::string_view text, eng::Color& out);
};
