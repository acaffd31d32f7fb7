/*
 * Reads the grid counts on the first Get and hands later callers the same constant object.
 */
#include "core/home_grids_config.h"

#include "engine/log.h"
#include "engine/resources.h"

const HomeGridsConfig& HomeGridsConfig::Get() {
  static const HomeGridsConfig config = [] {
    HomeGridsConfig c;
    HomeGridsConfig read;
    if (!eng::Resources::LoadRecord("Config/HomeGrids", read)) {
      eng::Debug::LogWarning("[HomeGridsConfig] Config/HomeGrids is missing or unreadable; the grids keep their defaults");
      return c;
    }
    // Each count is judged on its own: a file with classicLevels 0 and journeyChallenges 80 gives
    // 10000 and 80, so one bad value does not cost the other.
    if (read.classicLevels >= 1) c.classicLevels = read.classicLevels;
    else eng::Debug::LogWarning("[HomeGridsConfig] classicLevels below 1; kept " + std::to_string(c.classicLevels));
    if (read.journeyChallenges >= 1) c.journeyChallenges = read.journeyChallenges;
    else eng::Debug::LogWarning("[HomeGridsConfig] journeyChallenges below 1; kept " + std::to_string(c.journeyChallenges));
    return c;
  }();
  return config;
}
