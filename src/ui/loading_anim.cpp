/*
 * Drives two separate tweens, an endless turn on the spinner and a fade on the group, each killed
 * by its own target before a new one starts.
 */
#include "ui/loading_anim.h"

#include "engine/tween_shortcuts.h"
#include "engine/tween_ui.h"

void LoadingAnim::Spin(eng::CanvasGroup* group, eng::Transform* spinner, bool on) {
  if (!group) return;
  if (on) {
    group->gameObject()->SetActive(true);
    if (spinner) {
      eng::Tweens::Kill(spinner);  // one turning at a time
      eng::DOLocalRotate(spinner, -360, 1.f)
          .SetRelative()
          .SetEase(eng::Ease::Linear)
          .SetLoops(-1, eng::LoopType::Restart)
          .SetUpdate(true);
    }
    // Stops a fade-out still running, whose completion would hide the group just shown.
    eng::Tweens::Kill(group);
    eng::DOFade(group, 1, 0.25f).SetEase(eng::Ease::OutSine).SetUpdate(true);
    return;
  }
  eng::Tweens::Kill(group);
  // The callback runs after the fade, when either object may be gone, so it holds refs and tests
  // them.
  eng::Ref<eng::CanvasGroup> g(group);
  eng::Ref<eng::Transform> s(spinner);
  eng::DOFade(group, 0, 0.15f).SetEase(eng::Ease::OutSine).SetUpdate(true).OnComplete([g, s] {
    if (s) eng::Tweens::Kill(s.get());
    if (!g) return;
    g->gameObject()->SetActive(false);
    eng::Tweens::Kill(g.get());
  });
}
