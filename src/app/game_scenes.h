#pragma once

// Registers every scene of the game by its name, and the object templates loaded by path.
void RegisterGameScenes();
