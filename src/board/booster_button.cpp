/*
 * Shows one booster's stock and decides what a tap on it does. Init gives the button its preset,
 * UpdateButton draws the state from the stock, and the controller's events and landing flights
 * redraw it later. A tap with stock selects the booster and highlights the button until Deselect;
 * a tap without stock leads to a purchase or the store. Template builds the object with its
 * picture, badges and references, and it stays without a booster until Init is called.
 */
#include "board/booster_button.h"

#include <string>

#include "board/launch_services.h"
#include "board/sorting_order_applier.h"
#include "core/game_manager.h"
#include "core/services_rewards.h"
#include "core/shown_counts.h"
#include "engine/ui_builder.h"

void BoosterButton::Awake() {
  BoostersController& controller = BoostersController::Instance();
  // The handlers hold a checked reference instead of a bare pointer, so a call after the button is
  // gone does nothing.
  eng::Ref<BoosterButton> self(this);
  proceededToken_ = controller.BoosterProceeded.Subscribe([self](const PresetPtr& p, bool) {
    // Using a booster redraws every subscribed button that has a preset, whichever booster was
    // used; the purchase and update events below redraw only the buttons of the preset they name.
    if (self) self->Refresh(p, true);
  });
  purchasedToken_ = controller.BoosterPurchased.Subscribe([self](const PresetPtr& p) {
    if (self) self->Refresh(p, false);
  });
  updatedToken_ = controller.BoosterUpdated.Subscribe([self](const PresetPtr& p) {
    if (self) self->Refresh(p, false);
  });
  // a granted stock shows when its flight has landed
  shownToken_ = ShownCounts::Changed().Subscribe([self](ShownCounts::Item) {
    if (self) self->UpdateButton();
  });
}

void BoosterButton::OnDestroy() {
  // Each token goes back to the event that issued it.
  BoostersController& controller = BoostersController::Instance();
  controller.BoosterProceeded.Unsubscribe(proceededToken_);
  controller.BoosterPurchased.Unsubscribe(purchasedToken_);
  controller.BoosterUpdated.Unsubscribe(updatedToken_);
  ShownCounts::Changed().Unsubscribe(shownToken_);
}

namespace {
// The badge's number: the stock less what a booster flight has not yet brought.
int ShownStock(BoosterType type, int stock) {
  switch (type) {
    case BoosterType::Explosion: return ShownCounts::Shown(ShownCounts::Item::Booster_1, stock);
    case BoosterType::ClearBrick: return ShownCounts::Shown(ShownCounts::Item::Booster_2, stock);
    case BoosterType::ClearNumber: return ShownCounts::Shown(ShownCounts::Item::Booster_3, stock);
    // Other types have no shown count here, so their badge gives the stock as it is.
    default: return stock;
  }
}
}  // namespace

void BoosterButton::Refresh(const PresetPtr& changed, bool any) {
  // Events can arrive between Awake and Init, while there is no booster to draw yet.
  if (!preset) return;
  if (any || changed == preset) UpdateButton();
}

// May be called again with another preset: the flight mark is reused, the click stays bound once
// and the redraw at the end picks up the new stock.
void BoosterButton::Init(PresetPtr p, int sortingOrder, bool buy) {
  preset = std::move(p);
  highlightSortingOrder = sortingOrder;
  // booster flights of the play scene land on the button of their booster
  if (const int number = preset ? BoostersController::StorePage(preset->Type) - 20 : 0; number >= 1 && number <= 3) {
    // A store page of 22 gives number 2 and the key "booster_2"; pages outside 21 to 23 set no
    // mark.
    auto* mark = GetComponent<FlightTarget>();
    if (!mark) mark = gameObject()->AddComponent<FlightTarget>();
    mark->key = "booster_" + std::to_string(number);
  }
  canBuy = buy;
  if (eng::Image* image = icon.get()) {
    image->sprite = preset ? preset->Icon : eng::Sprite();
    // Without a preset or an icon the image is switched off.
    image->SetEnabled(static_cast<bool>(image->sprite));
  }
  // the template's fields are only set after the component is made, so the click binds here
  if (eng::Button* b = button.get(); b && !clickListener_) {
    eng::Ref<BoosterButton> self(this);
    // The stored listener doubles as the flag that keeps a second Init from binding again, which
    // would make one tap count twice. The handler reads the preset when tapped, so it follows a
    // later Init.
    clickListener_ = b->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
  }
  UpdateButton();
}

void BoosterButton::UpdateButton() {
  if (!preset) return;
  // The state follows the usable stock and only the number follows the flights: with 3 in stock
  // and 2 still flying the badge can read 1, yet the button already takes taps.
  const int stock = BoostersController::UsableStock(*preset);
  auto show = [](const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
  };
  if (stock > 0) {
    show(counter, true);
    show(counterEmpty, false);
    if (countText) countText->text = std::to_string(ShownStock(preset->Type, stock));
    if (button) button->SetInteractable(true);
  } else if (canBuy) {
    // the count and the interactable state stay as they were, so a tap reaches the store
    show(counter, false);
    show(counterEmpty, true);
  } else {
    show(counter, true);
    show(counterEmpty, false);
    if (countText) countText->text = std::to_string(stock);
    // Nothing to use and nothing to buy, so taps are turned off; a later redraw with stock turns
    // them on again.
    if (button) button->SetInteractable(false);
  }
  // a button that takes no taps shows a faded icon
  if (eng::Image* image = icon.get()) image->color.a = button && !button->interactable() ? 0.4f : 1.f;
}

void BoosterButton::SetRaycast(bool on) {
  // Remembered even when there is no button or target graphic to apply it to.
  raycast_ = on;
  if (eng::Button* b = button.get())
    if (eng::Graphic* g = b->targetGraphic.get()) g->raycastTarget = on;
}

bool BoosterButton::IsPurchased() const {
  return preset && BoostersController::Instance().IsBoosterPurchased(*preset);
}

void BoosterButton::OnClick() {
  if (!preset) return;
  const BoosterType type = preset->Type;
  // The stock is read again at the tap rather than taken from the badge, which may lag behind it.
  if (BoostersController::UsableStock(*preset) > 0) {
    auto* applier = GetComponent<SortingOrderApplier>();
    if (!applier) applier = gameObject()->AddComponent<SortingOrderApplier>();
    // Raises the button to the order given to Init; Deselect takes this back, along with the hint
    // and the hidden coin counter set below.
    applier->SetSortingOrder(highlightSortingOrder);
    LaunchServices::Current().ShowBoosterHint(type, true);
    LaunchServices::Current().ShowCoinCounter(false);
    // The flag tells listeners whether the booster can be used now (true) or has to be bought
    // first (false).
    Select.Invoke(preset, true);
    return;
  }
  if (!BoostersController::HasPlayerStock(type)) {
    // no store page sells the game's own stock: the launcher offers it for the booster's price
    if (canBuy) Select.Invoke(preset, false);
    return;
  }
  // A page of 0 leaves the shop category as it was. The category is set before the popup is
  // requested, so it is in place when the store opens.
  if (const int page = BoostersController::StorePage(type))
    if (GameManager* gm = GameManager::Instance()) gm->indexShopCategory = page;
  LaunchServices::Current().ShowPopup("store");
}

void BoosterButton::Deselect() {
  // The applier is added by the first tap with stock, so a button never selected has none to hide.
  if (auto* applier = GetComponent<SortingOrderApplier>()) applier->Hide();
  // interactable first, so an empty stock that cannot be bought stays frozen as UpdateButton
  // leaves it
  if (button) button->SetInteractable(true);
  // With an empty stock that can be bought, UpdateButton does not touch the interactable state, so
  // the line above is what leaves the button open to taps.
  UpdateButton();
  if (preset) LaunchServices::Current().ShowBoosterHint(preset->Type, false);
  LaunchServices::Current().ShowCoinCounter(true);
}

eng::Prefab BoosterButton::Template(const std::string& name) {
  // The name is captured by value because the builder runs later, when the prefab is instantiated.
  return eng::Prefab{name, [name](eng::Transform* parent) {
                       using UB = eng::UIBuilder;
                       eng::GameObject* go = UB::CreateObject(name, parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {200, 200}));
                       eng::Transform* t = go->transform();

                       eng::Image* shadow = UB::AddImage("Shadow", t, UB::Anchored({0.5f, 0.5f}, {0, -12}, {224, 224}),
                                                         eng::Sprite::Get("circle_soft"), eng::Color(0.16f, 0.12f, 0.3f, 0.28f));
                       // The decorations ignore raycasts, so the face is the one picture that
                       // receives the taps.
                       shadow->raycastTarget = false;

                       eng::Image* face = UB::AddImage("Face", t, UB::Anchored({0.5f, 0.5f}, {0, 0}, {184, 184}),
                                                       eng::Sprite::Get("circle"), eng::Color::white());
                       auto* b = face->gameObject()->AddComponent<eng::Button>();
                       // SetRaycast reaches the face through this reference.
                       b->targetGraphic = face;
                       b->transition = eng::Selectable::Transition::Scale;
                       b->pressedScale = 0.92f;

                       eng::Image* ring = UB::AddImage("Ring", face->transform(), UB::Stretch(),
                                                       eng::Sprite::Get("ring_thin"), eng::Color(0.55f, 0.5f, 0.86f, 0.35f));
                       ring->raycastTarget = false;
                       eng::Image* iconImage = UB::AddImage("Icon", face->transform(),
                                                            UB::Anchored({0.5f, 0.5f}, {0, 0}, {118, 118}));
                       iconImage->preserveAspect = true;
                       iconImage->raycastTarget = false;

                       // Both badges share one layout and sit on the same spot, so only one of
                       // them should be active at a time.
                       auto badge = [&](const char* badgeName, eng::Color color) {
                         eng::GameObject* g = UB::CreateObject(badgeName, t, UB::Anchored({0.84f, 0.84f}, {0, 0}, {78, 78}));
                         eng::Image* rim = UB::AddImage("Rim", g->transform(), UB::Stretch(), eng::Sprite::Get("circle"),
                                                        eng::Color::white());
                         rim->raycastTarget = false;
                         eng::Image* fill = UB::AddImage("Fill", g->transform(), UB::Stretch(6, 6, 6, 6),
                                                         eng::Sprite::Get("circle"), color);
                         fill->raycastTarget = false;
                         eng::Text* text = UB::AddText("Text", g->transform(), UB::Stretch(8, 8, 6, 10), "", 40,
                                                       eng::Color::white());
                         text->fontStyle = eng::FontStyle::Bold;
                         text->raycastTarget = false;
                         return std::make_pair(g, text);
                       };
                       auto [counterGo, count] = badge("Counter", eng::Color::FromRGBA8(240, 96, 112));
                       auto [emptyGo, plus] = badge("CounterEmpty", eng::Color::FromRGBA8(76, 190, 120));
                       plus->text = "+";
                       plus->fontSize = 52;
                       // Matches the state with stock; the first UpdateButton picks the badge that
                       // applies.
                       emptyGo->SetActive(false);

                       auto* booster = go->AddComponent<BoosterButton>();
                       // Awake needs none of these references, so it does not matter that they are
                       // filled in after the component is added. Init does need them, because it
                       // sets the icon and binds the click.
                       booster->icon = iconImage;
                       booster->button = b;
                       booster->counter = counterGo;
                       booster->counterEmpty = emptyGo;
                       booster->countText = count;
                       booster->emptyText = plus;
                       return go;
                     }};
}
