#pragma once
// The sparkle of a star brick: a golden star that pops and fades, with small twinkles flying
// out around it. Its user places the object and destroys it when it is done.
#include <string>

#include "engine/math.h"
#include "engine/object.h"

class StarVfx : public eng::Component {
 public:
  static inline const std::string kPath = "StarVFX_3";

  // Registers the template, unless one of that path is registered already.
  static void Register();

  int twinkleCount = 8;
  float size = 180.f;
  eng::Color starColor{1.f, 0.84f, 0.3f, 1.f};

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
