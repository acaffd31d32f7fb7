#pragma once
// A colour theme of a board: how bricks draw their numbers and their colours by colour index.
// The theme assets, their collections per game and the rest of a theme's colours come with
// the themes themselves; the bricks read only what is here.
#include <memory>
#include <string>
#include <vector>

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
  Label label;
  std::vector<eng::Color> labelColors;   // number colour by colour index
  std::vector<eng::Color> spriteColors;  // brick colour by colour index
};
