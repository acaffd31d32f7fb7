#pragma once
// A coin dropped by a merge: a few coins hop out of the brick with a golden glint and fade.
// Registered under "CoinVFX" only when the game has no coin effect of its own.
#include "engine/object.h"

class CoinVfx : public eng::Component {
 public:
  static inline const char* kPath = "CoinVFX";

  static void Register();

  int coinCount = 4;

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
