#pragma once
// Keeps one on-screen text in the player's language: the key's text is applied when the
// component is enabled and again at every language change. The UI layer hands it the setter
// of its text widget (SetTarget); a disabled text catches up when it is enabled again.
#include <functional>
#include <string>

#include "engine/object.h"

namespace platform {

class LocalizedString : public eng::Component {
 public:
  using Apply = std::function<void(const std::string& text)>;

  void SetTarget(Apply apply);
  // Changes the key and applies its text at once.
  void SetKey(const std::string& key);
  const std::string& key() const { return key_; }
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }

 private:
  std::string key_;
  Apply apply_;
  int handler_ = 0;
};

}  // namespace platform
