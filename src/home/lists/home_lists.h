#pragma once
// The three lists of the home pages, built into the frames the pages give them: the journey
// level map on the Levels page and the trophy collection and leaderboard on the Records page.
#include <functional>

#include "engine/object.h"
#include "home/lists/drawer_command_panel.h"

namespace lists {

class LevelMapGridLumo;
class LeaderboardGridLumo;
class CollectionGridLumo;

struct HomeLists {
  eng::Ref<DrawerCommandPanel> levelMapDrawer, leaderboardDrawer, collectionDrawer;
  eng::Ref<LevelMapGridLumo> levelMap;
  eng::Ref<LeaderboardGridLumo> leaderboard;
  eng::Ref<CollectionGridLumo> collection;
};

// Each builds its list (scroll view, row template, header, command panel, scene entry) stretched
// over `parent`.
void BuildLevelMap(eng::Transform* parent, HomeLists& out, float bottomInset = 0);
void BuildLeaderboard(eng::Transform* parent, HomeLists& out);
// `onGo` after a month's Go button set the daily-challenge date.
void BuildCollection(eng::Transform* parent, HomeLists& out, std::function<void()> onGo);

}  // namespace lists
