#pragma once
// The start, challenge and gem-exchange panels in the home scene; each is hidden until its
// button opens it.
#include "engine/object.h"

class PanelStart;
class PanelChallenge;
class PanelShop;

namespace StartPanels {
// Starts Classic at the player's stage level.
PanelStart* BuildPanelStart(eng::Transform* popups);
// Starts the next journey level.
PanelChallenge* BuildPanelChallenge(eng::Transform* popups);
PanelShop* BuildPanelShop(eng::Transform* popups);
// The buttons that open them: the challenges' on the challenge list, the exchange's on the store page.
void AddChallengeButton(eng::Transform* parent, PanelChallenge* panel);
void AddExchangeButton(eng::Transform* parent, PanelShop* panel);
}  // namespace StartPanels
