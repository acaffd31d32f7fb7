#pragma once
// Starts the current game over: its saved board is marked over and stored, the progress record
// is saved and the scene is loaded again, so the board comes back as a new game. A game with no
// saved board simply starts fresh.
#include "engine/object.h"

class RestartButton : public eng::Component {
 public:
  void Start() override;
  bool WantsUpdate() const override { return false; }
  void Restart();
};
