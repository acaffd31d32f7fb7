#pragma once
// The game's sprites (tiles, panels, glyphs, coins, chests, trophies, boosters, avatars, dice),
// painted in code and registered with the engine by name. A new sprite is one painter and one
// line of the catalogue here; the engine stays as it is.
namespace art {

// Registers every sprite of the catalogue; a second call changes nothing.
void RegisterSprites();

}  // namespace art
