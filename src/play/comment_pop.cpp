/*
 * Plays a comment's pop, drift and fade from the place Awake recorded, with Rest killing the
 * tweens and putting everything back.
 */
#include "play/comment_pop.h"

#include "engine/tween.h"
#include "engine/tween_shortcuts.h"

void CommentPop::Awake() {
  group_ = GetComponent<eng::CanvasGroup>();
  if (!group_) group_ = gameObject()->AddComponent<eng::CanvasGroup>();
  group_->blocksRaycasts = false;
  if (eng::RectTransform* rt = rectTransform()) restPosition_ = rt->anchoredPosition;
}

void CommentPop::Rest() {
  eng::RectTransform* rt = rectTransform();
  if (!rt) return;
  eng::Tweens::Kill(rt);
  if (group_) eng::Tweens::Kill(group_.get());
  rt->anchoredPosition = restPosition_;
  rt->SetLocalScale({1, 1, 1});
  if (group_) group_->alpha = 1;
}

void CommentPop::Play(float showTime) {
  // A replay in mid-drift must start from the recorded place, not from where the last run had got
  // to.
  Rest();
  eng::RectTransform* rt = rectTransform();
  if (!rt) return;
  rt->SetLocalScale({0.35f, 0.35f, 1});
  eng::DOScale(rt, 1.f, popTime).SetEase(eng::Ease::OutBack);
  eng::DOAnchorPosY(rt, restPosition_.y + drift, showTime).SetEase(eng::Ease::OutCubic);
  if (!group_) return;
  eng::Ref<eng::CanvasGroup> g(group_);
  // For a show time of 1 s the fade waits 0.65 s and lasts 0.35 s, so it ends with the show time.
  eng::Tween::To(
      g.get(), [g] { return g ? g->alpha : 0.f; },
      [g](float a) {
        if (g) g->alpha = a;
      },
      0.f, showTime * fadeShare)
      .SetDelay(showTime * (1 - fadeShare))
      .SetEase(eng::Ease::InQuad);
}
