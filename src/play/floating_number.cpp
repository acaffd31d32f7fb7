/*
 * Builds the floating score's template and runs copies of it. Spawn places a copy and sets its
 * number but leaves it still; Play starts the tweens and books the object's destruction. AnchorTo
 * ends by calling Play, so a copy that gets neither call has no end booked here.
 */
#include "play/floating_number.h"

#include <string>

#include "engine/font.h"
#include "engine/format.h"
#include "engine/graphic.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"
#include "engine/ui_builder.h"

FloatingNumber* FloatingNumber::Spawn(const eng::Prefab& numberTemplate, eng::Transform* parent,
                                      eng::Vector3 worldPosition, int amount) {
  if (!numberTemplate) return nullptr;
  eng::GameObject* go = eng::GameObject::Instantiate(numberTemplate, parent);
  if (!go) return nullptr;
  auto* number = go->GetComponent<FloatingNumber>();
  if (!number) {
    eng::Object::Destroy(go);
    return nullptr;
  }
  go->transform()->SetPosition(worldPosition);
  number->SetNumber(amount);
  return number;
}

void FloatingNumber::SetNumber(int amount) {
  if (text) text->text = "+" + eng::Format::N0(amount);
}

void FloatingNumber::AnchorTo(eng::RectTransform* rect, eng::Vector2 anchoredPosition) {
  eng::RectTransform* rt = rectTransform();
  if (!rt) return;
  if (rect) {
    rt->SetParent(rect, false);
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  }
  // The position has to be set before Play, which reads anchoredPosition.y as the start of the
  // rise.
  rt->anchoredPosition = anchoredPosition;
  Play();
}

void FloatingNumber::Play() {
  eng::RectTransform* rt = rectTransform();
  if (!rt) return;
  eng::Tweens::Kill(rt);
  rt->SetLocalScale({0.4f, 0.4f, 1});
  eng::DOScale(rt, 1.f, 0.2f).SetEase(eng::Ease::OutBack);
  eng::DOAnchorPosY(rt, rt->anchoredPosition.y + rise, duration).SetEase(eng::Ease::OutCubic);
  if (group) {
    eng::Ref<eng::CanvasGroup> g(group);
    g->alpha = 1;
    // With the default duration of 0.9 s the fade waits 0.6 s and takes 0.3 s, so it ends together
    // with the rise.
    eng::Tween::To(
        g.get(), [g] { return g ? g->alpha : 0.f; },
        [g](float a) {
          if (g) g->alpha = a;
        },
        0.f, duration / 3)
        .SetDelay(duration * 2 / 3)
        .SetEase(eng::Ease::InQuad);
  }
  // The extra 0.05 s lets the tweens reach their end before the object goes.
  eng::Object::Destroy(gameObject(), duration + 0.05f);
}

eng::GameObject* BuildFloatingNumber(eng::Transform* parent) {
  using UB = eng::UIBuilder;
  eng::GameObject* go = UB::CreateObject("FloatingNumber", parent, UB::Anchored({0.5f, 0.5f}, {0, 0}, {360, 110}));
  auto* number = go->AddComponent<FloatingNumber>();
  number->group = go->AddComponent<eng::CanvasGroup>();
  // Clicks and taps pass through the number to the controls beneath it.
  number->group->blocksRaycasts = false;
  eng::Text* t = UB::AddText("Text", go->transform(), UB::Stretch(), "+0", 76, eng::Color::FromRGBA8(0xff, 0xd3, 0x4e));
  t->font = eng::Font::Get("Comfortaa-Bold");
  auto* outline = t->gameObject()->AddComponent<eng::Outline>();
  outline->effectColor = eng::Color(0.35f, 0.16f, 0.05f, 0.85f);
  outline->effectDistance = {3, -3};
  number->text = t;
  return go;
}
