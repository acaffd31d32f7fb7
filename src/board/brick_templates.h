#pragma once
// The board bricks' object templates: a rounded tile coloured by the theme, its number, the
// sprite label, the coin, star, crown and fixed marks, and the five trigger clips.
#include <string>

#include "engine/object.h"

class BrickTemplates {
 public:
  static eng::Prefab Numbered(const std::string& name = "NumberedBrick");
  // The next piece's brick (MergedBrick); it leaves the touches to its holder.
  static eng::Prefab Merged(const std::string& name = "MergedBrick");
  // Registers "Merge", "Land", "Blink", "Default" and "Destroy" on the object's animator.
  static void AddClips(eng::GameObject* brick);
};
