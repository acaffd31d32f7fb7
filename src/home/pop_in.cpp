/*
 * On each enable, restarts two tweens from set start values, adding a CanvasGroup when the object
 * has none.
 */
#include "home/pop_in.h"

#include "engine/canvas.h"
#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

void PopIn::OnEnable() {
  eng::Transform* t = transform();
  auto* group = GetComponent<eng::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<eng::CanvasGroup>();
  // Tweens from an earlier showing would go on writing scale and alpha, so they end first.
  eng::Tweens::Kill(t);
  eng::Tweens::Kill(group);
  t->SetLocalScale(eng::Vector3(fromScale, fromScale, 1));
  group->alpha = 0;
  eng::DOScale(t, 1.f, duration).SetDelay(delay).SetEase(eng::Ease::OutBack);
  eng::Ref<eng::CanvasGroup> g(group);
  eng::Tween::To(group, [g] { return g ? g->alpha : 1.f; }, [g](float a) { if (g) g->alpha = a; }, 1.f, duration * 0.6f)
      .SetDelay(delay)
      .SetEase(eng::Ease::OutCubic);
}
