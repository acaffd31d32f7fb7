#pragma once
// The in-game button of one booster: its icon, and a badge with the player's stock of it (or a
// "+" badge when the stock is empty and the game sells boosters). A tap with stock lifts the
// button above the booster blocker and raises Select; a tap without opens the store on the
// booster's page.
#include <memory>

#include "board/boosters_controller.h"
#include "core/event.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text.h"

class BoosterButton : public eng::Component {
 public:
  using PresetPtr = BoostersController::PresetPtr;

  // Editor data.
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Button> button;
  eng::Ref<eng::GameObject> counter;       // badge with the stock
  eng::Ref<eng::GameObject> counterEmpty;  // shown when the stock is empty and buying is allowed
  eng::Ref<eng::Text> countText;
  eng::Ref<eng::Text> emptyText;

  // Raised with (preset, true) when the player picks a booster that has stock.
  Event<const PresetPtr&, bool> Select;
  PresetPtr preset;
  int highlightSortingOrder = 10;
  bool canBuy = true;

  void Init(PresetPtr preset, int highlightSortingOrder, bool canBuy);
  // Shows the player's stock of the booster's kind (0 for kinds without one).
  void UpdateButton();
  // Whether taps reach the button at all (game over freezes the buttons this way); the button's
  // own interactable state, which the stock decides, is kept apart.
  void SetRaycast(bool on);
  bool Raycast() const { return raycast_; }
  // Ends the lifted look of a selected booster.
  void Deselect();
  bool IsPurchased() const;
  const PresetPtr& Preset() const { return preset; }
  void OnClick();

  void Awake() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // The round icon button with its count badge, 200 x 200.
  static eng::Prefab Template(const std::string& name = "BoosterButton");

 private:
  void Refresh(const PresetPtr& changed, bool any);
  EventToken proceededToken_ = 0, purchasedToken_ = 0, updatedToken_ = 0, shownToken_ = 0;
  int clickListener_ = 0;
  bool raycast_ = true;
};
