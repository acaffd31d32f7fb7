/*
 * Plays a list of sprites by letting a tween act as the clock. Play shows the first frame, then
 * starts a linear tween lasting one pass; its callback turns progress into an index through
 * FrameAt and passes it to Show, which writes the sprite and index_. Stopping or disabling kills
 * the tween and leaves the last picture in place.
 */
#include "engine/flip_book.h"

#include <cmath>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"

namespace eng {

void FlipBook::SetFrames(const std::vector<std::string>& spriteNames) {
  frames.clear();
  for (const auto& n : spriteNames) frames.push_back(Sprite::Get(n));
}

int FlipBook::FrameAt(float t, int frameCount, float frameRate, bool loop) {
  // Written as a negated comparison so that a NaN rate is refused too.
  if (frameCount <= 0 || !(frameRate > 0)) return -1;
  if (!(t > 0)) return 0;
  // Frame steps are float sums: a hair short of a boundary counts as on it.
  auto i = static_cast<long long>(std::floor(static_cast<double>(t) * frameRate + 1e-4));
  // With 5 frames at 12 per second, t = 0.5 gives i = 6: a loop shows frame 1, a single play stays
  // on frame 4.
  if (loop) return static_cast<int>(i % frameCount);
  return i >= frameCount ? frameCount - 1 : static_cast<int>(i);
}

bool FlipBook::Play() {
  clock_.Kill();
  clock_ = Tween();
  const int n = static_cast<int>(frames.size());
  const bool hasTarget = GetComponent<Image>() || GetComponent<SpriteRenderer>();
  if (n == 0 || !(frameRate > 0) || !hasTarget) {
    if (!warned_) {
      warned_ = true;
      Debug::LogWarning("[FlipBook] '" + name() + "' cannot play: " +
                        (n == 0 ? "no frames" : !(frameRate > 0) ? "no frame rate" : "no Image or SpriteRenderer"));
    }
    return false;
  }
  Show(0);
  const float passLength = static_cast<float>(n) / frameRate;
  Ref<FlipBook> self(this);
  const float fps = frameRate;
  // FrameAt gets loop = false even for a looping book: the tween repeats the pass, and progress 1
  // must stay on the last frame instead of wrapping to 0.
  clock_ = Tween::Custom(this, passLength, {}, [self, n, fps, passLength](float eased, int) {
    // The clock runs linearly, so eased progress is the time into the pass over its length.
    if (FlipBook* fb = self.get()) fb->Show(FrameAt(eased * passLength, n, fps, false));
  });
  clock_.SetEase(Ease::Linear).SetUpdate(unscaledTime);
  if (loop) {
    clock_.SetLoops(-1, LoopType::Restart);
  } else {
    clock_.OnComplete([self] {
      FlipBook* fb = self.get();
      if (fb && fb->onEnd) {
        // Called through a copy, so the handler may replace onEnd while it runs.
        auto fn = fb->onEnd;
        fn();
      }
    });
  }
  return true;
}

void FlipBook::Stop() {
  clock_.Kill();
  clock_ = Tween();
}

bool FlipBook::isPlaying() const { return clock_.IsActive(); }

void FlipBook::Show(int i) {
  // The list may have shrunk since Play captured its length.
  if (i < 0 || i >= static_cast<int>(frames.size())) return;
  index_ = i;
  if (auto* img = GetComponent<Image>())
    img->sprite = frames[static_cast<size_t>(i)];
  else if (auto* sr = GetComponent<SpriteRenderer>())
    sr->sprite = frames[static_cast<size_t>(i)];
}

void FlipBook::OnEnable() {
  if (playOnEnable && !frames.empty()) Play();
}

void FlipBook::Start() {
  // Frames are usually set right after AddComponent, after its enable hook.
  if (playOnEnable && !isPlaying() && index_ < 0 && !frames.empty()) Play();
}

void FlipBook::OnDisable() { Stop(); }

}  // namespace eng
