/*
 * Limits a requested row count to between 0 and the stored maximum, where a negative maximum
 * counts as 0.
 */
#include "home/lists/list_scene_entry.h"

#include "engine/prefs.h"

namespace lists {

int LevelMapGridLumoSceneEntry::ClampCount(int count) const {
  const int max = eng::PlayerPrefs::GetInt("LevelMap_levelMax", LevelMapGridLumo::kDefaultLevelMax);
  return std::clamp(count, 0, std::max(max, 0));
}

}  // namespace lists
