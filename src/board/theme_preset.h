#pragma once
// A colour theme of a board: how bricks draw their numbers, their colours by colour index, and
// the colours of the screen around them. Themes come in one collection per game id
// (themes_collection.h); the current one is held by ThemeController.
#include <memory>
#include <string>
#include <vector>

#include "board/price.h"
#include "engine/math.h"
#include "engine/sprite.h"

enum class LabelType { Text = 0, Sprite = 1 };

struct SpritesCollection {
  std::vector<eng::Sprite> sprites;
};

struct Label {
  LabelType labelType = LabelType::Text;
  std::shared_ptr<SpritesCollection> collection;
};

struct ThemePreset {
  std::string name;  // the asset name, saved as the game's theme id
  Price price;
  Label label;
  std::vector<eng::Color> labelColors;   // number colour by colour index
  std::vector<eng::Color> spriteColors;  // brick (and ring) colour by colour index
  std::vector<eng::Color> buttonColors;  // button colours; also the bricks of the theme's thumbnail
  eng::Color emptyColor;                 // empty cells in dark colours
  eng::Color fieldColor;                 // board of the theme's thumbnail
  eng::Color text;
  eng::Color backgroundColor;            // camera and background pictures
  eng::Sprite backgroundSprite;
};
