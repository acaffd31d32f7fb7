#pragma once
// The profile's place in the home scene.
#include "engine/object.h"

namespace ProfilePage {
// The profile card on `homePage`; the profile popup and the profile page on `popups`.
void BuildHome(eng::Transform* homePage, eng::Transform* popups);
}  // namespace ProfilePage
