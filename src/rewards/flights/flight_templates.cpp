/*
 * Builds the prefabs that the flights spawn, each a name paired with a function that creates the
 * object under a given parent. FlightObject looks its pool up by that name, so two templates that
 * look different need different names. Nothing is created here until the function runs.
 */
#include "rewards/flights/flight_templates.h"

#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "engine/ui_builder.h"

namespace flights {

using UB = eng::UIBuilder;

eng::Prefab ItemTemplate(const std::string& name, const std::string& art, float size, eng::Color tint) {
  // The captures are copies because the function runs after this call has returned, when
  // references to the parameters could dangle.
  return eng::Prefab{name, [name, art, size, tint](eng::Transform* parent) {
                       eng::GameObject* go = UB::CreateObject(name, parent, UB::Anchored({0.5f, 0.5f}, {}, {size, size}));
                       eng::Image* image = UB::AddImage("Sprite", go->transform(), UB::Stretch(), eng::Sprite::Get(art), tint);
                       image->preserveAspect = true;
                       // Sprites cross the whole screen, so they must not catch touches meant for
                       // the widgets below.
                       image->raycastTarget = false;
                       // a soft drop under the item keeps it readable over any board colour
                       image->gameObject()->AddComponent<eng::Shadow>()->effectColor = eng::Color(0.1f, 0.05f, 0.2f, 0.3f);
                       // The drop scales with the item: a size of 100 gives an offset of 5
                       // downwards.
                       image->gameObject()->GetComponent<eng::Shadow>()->effectDistance = {0, -size * 0.05f};
                       return go;
                     }};
}

eng::Prefab MultipleTemplate(int stars) {
  // The star count is part of the name, so x2 and x3 badges get separate pools and a reused sprite
  // carries the right label.
  const std::string name = "Flight_Multiple_x" + std::to_string(stars);
  return eng::Prefab{name, [name, stars](eng::Transform* parent) {
                       const float size = 150;
                       eng::GameObject* go = UB::CreateObject(name, parent, UB::Anchored({0.5f, 0.5f}, {}, {size, size}));
                       // The children are created from back to front: glow, star, then the label
                       // on top.
                       eng::Image* glow = UB::AddImage("Glow", go->transform(), UB::Stretch(-30, -30, -30, -30),
                                                       eng::Sprite::Get("circle_soft"), eng::Color(1.f, 0.85f, 0.3f, 0.55f));
                       glow->raycastTarget = false;
                       eng::Image* star = UB::AddImage("Star", go->transform(), UB::Stretch(), eng::Sprite::Get("star_gold"));
                       star->preserveAspect = true;
                       star->raycastTarget = false;
                       eng::Text* label = UB::AddText("Times", go->transform(), UB::Anchored({0.5f, 0.5f}, {0, -8}, {140, 70}),
                                                      "x" + std::to_string(stars), 50, eng::Color::white());
                       // The flag belongs to a single graphic, so glow, star and label each have
                       // to turn it off.
                       label->raycastTarget = false;
                       label->gameObject()->AddComponent<eng::Outline>()->effectColor = eng::Color(0.55f, 0.25f, 0.05f, 0.9f);
                       return go;
                     }};
}

}  // namespace flights
