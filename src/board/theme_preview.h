#pragma once
// A theme's thumbnail in a theme picker: little bricks in the theme's button colours on its field
// colour, the price still to pay (with a video mark for an ad price), and check marks while it is
// the current theme. Tapping it raises Click; the picker decides what follows.
#include <memory>
#include <vector>

#include "board/theme_controller.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"

class ThemePreview : public eng::Component {
 public:
  eng::Ref<eng::Button> button;
  std::vector<eng::Ref<eng::Image>> bricks;
  std::vector<eng::Ref<eng::Image>> background;
  eng::Ref<eng::Text> price;
  eng::Ref<eng::Image> ads;
  std::vector<eng::Ref<eng::GameObject>> checkMarks;

  Event<ThemePreview*> Click;

  const std::shared_ptr<const ThemePreset>& Theme() const { return theme; }
  void SetTheme(std::shared_ptr<const ThemePreset> value);

  void UpdateTheme();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  void HookButton();

  std::shared_ptr<const ThemePreset> theme;
  EventToken changedToken_ = 0, purchasedToken_ = 0;
  bool subscribed_ = false;
  eng::Ref<eng::Button> hooked_;
};
