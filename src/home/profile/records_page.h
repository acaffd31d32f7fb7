#pragma once
// The records page's RECORD tab and the ranking panel, wired to the home controller.
#include "engine/object.h"

class CtrHome;
class PanelRanking;

namespace RecordsPage {

// The period records, multi-star merges, trophy totals, the best-levels rank widget and the two
// leaderboard buttons, laid into `parent`.
eng::GameObject* BuildRecordTab(CtrHome* ctr, eng::Transform* parent);
// The full-screen panel of the players the game services last handed out; hidden until opened.
PanelRanking* BuildPanelRanking(eng::Transform* parent);

}  // namespace RecordsPage
