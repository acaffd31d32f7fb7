#pragma once
// The explosion effect over a 3 x 3 block of cells: a soft flash and a ring of shards flying
// out, fading as they go. The board sizes and places the object and removes it after a second.
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/sprite.h"

class DestroyVfx : public eng::Component {
 public:
  static inline const std::string kPath = "DestroyVFX";
  static inline const std::string kHexPath = "DestroyVFX_Hex";

  // Registers both templates, unless templates of those paths are registered already.
  static void Register();

  eng::Sprite shard;
  int shardCount = 14;
  eng::Color flashColor{1.f, 0.96f, 0.82f, 0.9f};
  eng::Color shardColor{1.f, 0.78f, 0.35f, 1.f};

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
