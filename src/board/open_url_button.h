#pragma once
// Opens its link in the system's browser when its button is tapped (only links of the game's
// own list open).
#include <string>

#include "engine/object.h"

class OpenUrlButton : public eng::Component {
 public:
  std::string url;

  void Start() override;
  bool WantsUpdate() const override { return false; }
};
