#pragma once
namespace eng {
// Registers "Demo_Widgets": every widget of the engine on one screen (not a game screen).
void RegisterDemoScene();
// Builds it into the active scene (the registered builder calls this).
void BuildDemoScene();
}  // namespace eng
