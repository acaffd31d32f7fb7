#pragma once
// The board bricks' object templates: a rounded tile coloured by the theme, its number, the
// sprite label, the coin, star, crown and fixed marks, and the five trigger clips.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

class NumberedBrick;

class BrickTemplates {
 public:
  static eng::Prefab Numbered(const std::string& name = "NumberedBrick");
  // A numbered brick made under parent that walks a cell in moveDuration; a one-line label is
  // shrunk to fit rather than broken in two.
  static NumberedBrick* AddNumbered(eng::Transform* parent, float moveDuration, bool oneLineLabel);
  // An empty cell made under parent: a rounded tile of the colour, a little inside the cell; a
  // themed tile takes the theme's empty-cell colour.
  static eng::GameObject* AddEmpty(eng::Transform* parent, const std::string& name, eng::Color color, bool themed);
  // The next piece's brick (MergedBrick); it leaves the touches to its holder.
  static eng::Prefab Merged(const std::string& name = "MergedBrick");
  // Registers "Merge", "Land", "Blink", "Default" and "Destroy" on the object's animator.
  static void AddClips(eng::GameObject* brick);
};
