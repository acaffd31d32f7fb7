#pragma once
// A label that reads one tag of its own, "<rainb>" ... "</rainb>": the text between them is
// shown with colours running through the rainbow. Anything else is shown as it stands.
#include <string>

#include "engine/object.h"
#include "engine/text.h"

class RainbowText : public eng::Component {
 public:
  static constexpr const char* kOpen = "<rainb>";
  static constexpr const char* kClose = "</rainb>";

  eng::Ref<eng::Text> target;
  float cycleSeconds = 2.f;

  // What was asked for, tags and all.
  const std::string& markup() const { return markup_; }
  bool rainbow() const { return rainbow_; }
  void Set(const std::string& markup);

  void Update() override;

 private:
  std::string markup_;
  bool rainbow_ = false;
  eng::Color plain_ = eng::Color::white();
  bool plainKept_ = false;
};
