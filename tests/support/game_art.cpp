// Every test binary links this: the game's sprites are registered before any test draws, as
// the game registers them before its first scene.
#include "art/sprite_art.h"

namespace {
[[maybe_unused]] const bool kRegistered = [] {
  art::RegisterSprites();
  return true;
}();
}  // namespace
