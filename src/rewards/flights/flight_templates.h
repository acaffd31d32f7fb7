#pragma once
// The sprites the collect flights throw: one small template per item, built in code.
#include <string>

#include "engine/object.h"

namespace flights {

// A round-ish item sprite `size` pixels across, drawn with the art sprite `art` in `tint`.
eng::Prefab ItemTemplate(const std::string& name, const std::string& art, float size,
                         eng::Color tint = eng::Color::white());
// The badge of `stars` stars won in one move: a gold star with "x2", "x3", ...
eng::Prefab MultipleTemplate(int stars);

}  // namespace flights
