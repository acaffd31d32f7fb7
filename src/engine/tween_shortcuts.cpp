/*
 * Builds ready-made tweens for transforms: each function checks its pointer, then hands getter and
 * setter closures to Tween::To, or capture and apply closures to Tween::Custom where the motion
 * has its own shape. Nothing moves during the call itself; the closures do the work when the tween
 * runs them. In the custom tweens capture stores the start value in a shared block, and apply
 * computes an absolute value from it, so errors don't add up from frame to frame. The one state
 * that outlives a call is the shake seed, which makes the pattern of a shake depend on how many
 * were created before it.
 */
#include "engine/tween_shortcuts.h"

#include <cmath>
#include <memory>

#include "engine/log.h"
#include "engine/object.h"

namespace eng {

namespace {

Vector3 WithX(Vector3 v, float x) { return {x, v.y, v.z}; }
Vector3 WithY(Vector3 v, float y) { return {v.x, y, v.z}; }

// Small deterministic generator, one per shake so replays shake the same way.
struct ShakeRng {
  uint64_t s;
  explicit ShakeRng(uint64_t seed) : s(seed) {}
  uint64_t Next() {
    // The step is odd, so the state runs through all 64-bit values before it repeats, whatever the
    // seed. The lines below only scramble a copy; the state itself stays a plain counter.
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The shift keeps the top 24 bits, as many as a float holds exactly, so the fraction starts at 0
  // and stays below 1 before it is scaled to a..b.
  float Range(float a, float b) { return a + (b - a) * static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24); }
};
// Advances by one per shake, so consecutive shakes differ, while the same shakes created in the
// same order after a start get the same points.
uint64_t g_shakeSeed = 0x5EED;

// Offsets along a shake: zero at both ends, `count` random points between.
std::vector<Vector2> ShakePoints(float duration, int vibrato, float randomness, bool fadeOut) {
  // Here count is the number of segments: there are count + 1 points, and the count - 1 inner ones
  // are random. Vibrato 10 over 0.5 s gives 5 segments with 4 random points. The minimum of 2
  // leaves one random point even for a very short or zero duration.
  int count = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * duration)));
  ShakeRng rng(g_shakeSeed++);
  // The first and last entries are never written below and keep their default value, which is what
  // brings the target back to its start.
  std::vector<Vector2> pts(static_cast<size_t>(count) + 1);
  float angle = rng.Range(0.f, 360.f);
  for (int i = 1; i < count; ++i) {
    // Each point lies roughly opposite the one before, off by up to randomness degrees, so the
    // target swings across its start instead of drifting round it. With randomness 0 it shakes
    // along one line.
    if (i > 1) angle += 180.f + rng.Range(-randomness, randomness);
    // With 5 segments the fading magnitudes are 1, 0.8, 0.6 and 0.4. Points stay within the unit
    // circle; the callers multiply by strength.
    float mag = fadeOut ? 1.f - static_cast<float>(i - 1) / static_cast<float>(count) : 1.f;
    float rad = angle * Mathf::Deg2Rad;
    pts[static_cast<size_t>(i)] = {std::cos(rad) * mag, std::sin(rad) * mag};
  }
  return pts;
}

Vector2 ShakeAt(const std::vector<Vector2>& pts, float t) {
  if (pts.size() < 2) return {};
  t = std::clamp(t, 0.f, 1.f);
  float f = t * static_cast<float>(pts.size() - 1);
  // The cap keeps i + 1 in range at t = 1: with 6 points f is 5, i becomes 4 and the fraction 1,
  // which yields the last point. At t = 0.5 the result is halfway between points 2 and 3.
  auto i = std::min(static_cast<size_t>(f), pts.size() - 2);
  return Vector2::Lerp(pts[i], pts[i + 1], f - static_cast<float>(i));
}

// Takes a void pointer so that it serves both transform types. On false the callers return an
// empty Tween, on which further setters can still be chained.
bool Check(const void* t, const char* what) {
  if (t) return true;
  Debug::LogWarning(std::string("[Tween] ") + what + " needs a transform");
  return false;
}

// Shared shape of punches and shakes on a vector value.
template <class Get, class Set, class Shape>
Tween Offsetting(Transform* t, float duration, Get get, Set set, Shape shape) {
  // Capture and apply are separate closures that may be copied, so the start value lives in a
  // block they share.
  auto start = std::make_shared<Vector3>();
  return Tween::Custom(
             t, duration, [start, get] { *start = get(); },
             [start, set, shape](float e, int) { set(*start + shape(e)); })
      .SetEase(Ease::Linear);
}

Tween ShakeVector(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut,
                  bool scale) {
  if (!Check(t, scale ? "DOShakeScale" : "DOShakePosition")) return Tween();
  // The points are drawn once, at creation, so looped passes repeat the same shake. A null
  // transform returns before this and uses up no seed.
  auto pts = std::make_shared<std::vector<Vector2>>(ShakePoints(duration, vibrato, randomness, fadeOut));
  auto shape = [pts, strength](float e) {
    Vector2 o = ShakeAt(*pts, e);
    // Only x and y shake. The z of strength has no effect, and z is held at its start value.
    return Vector3(o.x * strength.x, o.y * strength.y, 0);
  };
  if (scale)
    return Offsetting(t, duration, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, shape);
  return Offsetting(t, duration, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
                    shape);
}

Tween PathTween(Transform* t, std::vector<Vector3> points, float duration, bool local) {
  if (!Check(t, local ? "DOLocalPath" : "DOPath")) return Tween();
  struct Path {
    std::vector<Vector3> pts;
    std::vector<float> at;  // distance along the path at each point
  };
  auto path = std::make_shared<Path>();
  // The caller's points are kept apart from the built path, so each capture can rebuild it from
  // the position of that moment.
  auto given = std::make_shared<std::vector<Vector3>>(std::move(points));
  auto get = [t, local] { return local ? t->localPosition() : t->position(); };
  auto set = [t, local](Vector3 v) {
    if (local)
      t->SetLocalPosition(v);
    else
      t->SetPosition(v);
  };
  return Tween::Custom(
             t, duration,
             [path, given, get] {
               path->pts.clear();
               path->pts.push_back(get());
               path->pts.insert(path->pts.end(), given->begin(), given->end());
               // Distances are cumulative, with 0 for the start: from (0,0) through (3,0) to (3,1)
               // they are 0, 3, 4. Progress is measured in distance, so speed is even across
               // segments of unequal length.
               path->at.assign(1, 0.f);
               for (size_t i = 1; i < path->pts.size(); ++i)
                 path->at.push_back(path->at.back() + Vector3::Distance(path->pts[i - 1], path->pts[i]));
             },
             [path, set](float e, int) {
               const auto& p = path->pts;
               // With no points given the path is just the start, and there is no segment to
               // interpolate.
               if (p.size() == 1) return set(p[0]);
               float total = path->at.back();
               // All points coincide, so there is no length to divide by.
               if (total <= 0) return set(p.back());
               // Eases that overshoot are held at the ends of the path.
               float d = std::clamp(e, 0.f, 1.f) * total;
               // Finds the first point at or beyond d, capped at the last. With distances 0, 3, 4
               // and progress 0.875, d is 3.5, i is 2 and the fraction 0.5, giving (3,0.5).
               size_t i = 1;
               while (i + 1 < p.size() && path->at[i] < d) ++i;
               float seg = path->at[i] - path->at[i - 1];
               // A zero-length segment is met only at d = 0, when the first given point equals the
               // start; the fraction 1 avoids dividing by zero.
               float f = seg > 0 ? (d - path->at[i - 1]) / seg : 1.f;
               set(Vector3::Lerp(p[i - 1], p[i], f));
             })
      .SetEase(Ease::Linear);
}

}  // namespace

// A sine with vibrato full swings, fading linearly to zero. Elasticity scales only the backward
// half: 0 never passes behind the start, 1 swings back in full. With vibrato 2 and elasticity 0.5,
// t = 0.125 gives 0.875 and t = 0.375 gives -0.5 * 0.625 = -0.3125.
float PunchOffset(float t, int vibrato, float elasticity) {
  // Also covers eases that leave 0..1, which would otherwise produce an offset outside the punch.
  if (t <= 0.f || t >= 1.f) return 0.f;
  float s = std::sin(t * 2.f * Mathf::PI * static_cast<float>(std::max(1, vibrato)));
  if (s < 0) s *= Mathf::Clamp01(elasticity);
  return s * (1.f - t);
}

// --- moves ----------------------------------------------------------------------------

Tween DOMove(Transform* t, Vector3 to, float duration) {
  if (!Check(t, "DOMove")) return Tween();
  return Tween::To(t, std::function<Vector3()>([t] { return t->position(); }),
                   std::function<void(Vector3)>([t](Vector3 v) { t->SetPosition(v); }), to, duration);
}

// The setter reads the position afresh and replaces only x, so it can run alongside DOMoveY or
// other changes to y and z.
Tween DOMoveX(Transform* t, float to, float duration) {
  if (!Check(t, "DOMoveX")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->position().x; }),
                   std::function<void(float)>([t](float x) { t->SetPosition(WithX(t->position(), x)); }), to,
                   duration);
}

Tween DOMoveY(Transform* t, float to, float duration) {
  if (!Check(t, "DOMoveY")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->position().y; }),
                   std::function<void(float)>([t](float y) { t->SetPosition(WithY(t->position(), y)); }), to,
                   duration);
}

Tween DOLocalMove(Transform* t, Vector3 to, float duration) {
  if (!Check(t, "DOLocalMove")) return Tween();
  return Tween::To(t, std::function<Vector3()>([t] { return t->localPosition(); }),
                   std::function<void(Vector3)>([t](Vector3 v) { t->SetLocalPosition(v); }), to, duration);
}

Tween DOLocalMoveX(Transform* t, float to, float duration) {
  if (!Check(t, "DOLocalMoveX")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->localPosition().x; }),
                   std::function<void(float)>([t](float x) { t->SetLocalPosition(WithX(t->localPosition(), x)); }),
                   to, duration);
}

Tween DOLocalMoveY(Transform* t, float to, float duration) {
  if (!Check(t, "DOLocalMoveY")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->localPosition().y; }),
                   std::function<void(float)>([t](float y) { t->SetLocalPosition(WithY(t->localPosition(), y)); }),
                   to, duration);
}

// --- scale and rotation -------------------------------------------------------------

Tween DOScale(Transform* t, Vector3 to, float duration) {
  if (!Check(t, "DOScale")) return Tween();
  return Tween::To(t, std::function<Vector3()>([t] { return t->localScale(); }),
                   std::function<void(Vector3)>([t](Vector3 v) { t->SetLocalScale(v); }), to, duration);
}

// Sets z to the same factor too; the null check happens in the vector overload.
Tween DOScale(Transform* t, float to, float duration) { return DOScale(t, Vector3(to, to, to), duration); }

Tween DOScaleX(Transform* t, float to, float duration) {
  if (!Check(t, "DOScaleX")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->localScale().x; }),
                   std::function<void(float)>([t](float x) { t->SetLocalScale(WithX(t->localScale(), x)); }), to,
                   duration);
}

Tween DOScaleY(Transform* t, float to, float duration) {
  if (!Check(t, "DOScaleY")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->localScale().y; }),
                   std::function<void(float)>([t](float y) { t->SetLocalScale(WithY(t->localScale(), y)); }), to,
                   duration);
}

// The angle is tweened as a plain number; nothing here wraps it or picks the shorter way round.
Tween DORotate(Transform* t, float z, float duration) {
  if (!Check(t, "DORotate")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->rotation(); }),
                   std::function<void(float)>([t](float a) { t->SetRotation(a); }), z, duration);
}

Tween DOLocalRotate(Transform* t, float z, float duration) {
  if (!Check(t, "DOLocalRotate")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->localRotation(); }),
                   std::function<void(float)>([t](float a) { t->SetLocalRotation(a); }), z, duration);
}

// --- rect transforms ------------------------------------------------------------------

Tween DOAnchorPos(RectTransform* t, Vector2 to, float duration) {
  if (!Check(t, "DOAnchorPos")) return Tween();
  return Tween::To(t, std::function<Vector2()>([t] { return t->anchoredPosition; }),
                   std::function<void(Vector2)>([t](Vector2 v) { t->anchoredPosition = v; }), to, duration);
}

// Writes the x member alone, so it can be combined with DOAnchorPosY.
Tween DOAnchorPosX(RectTransform* t, float to, float duration) {
  if (!Check(t, "DOAnchorPosX")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->anchoredPosition.x; }),
                   std::function<void(float)>([t](float x) { t->anchoredPosition.x = x; }), to, duration);
}

Tween DOAnchorPosY(RectTransform* t, float to, float duration) {
  if (!Check(t, "DOAnchorPosY")) return Tween();
  return Tween::To(t, std::function<float()>([t] { return t->anchoredPosition.y; }),
                   std::function<void(float)>([t](float y) { t->anchoredPosition.y = y; }), to, duration);
}

Tween DOSizeDelta(RectTransform* t, Vector2 to, float duration) {
  if (!Check(t, "DOSizeDelta")) return Tween();
  return Tween::To(t, std::function<Vector2()>([t] { return t->sizeDelta; }),
                   std::function<void(Vector2)>([t](Vector2 v) { t->sizeDelta = v; }), to, duration);
}

// --- punch and shake ------------------------------------------------------------------

Tween DOPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchScale")) return Tween();
  return Offsetting(
      t, duration, [t] { return t->localScale(); }, [t](Vector3 v) { t->SetLocalScale(v); },
      [punch, vibrato, elasticity](float e) { return punch * PunchOffset(e, vibrato, elasticity); });
}

Tween DOPunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchPosition")) return Tween();
  return Offsetting(
      t, duration, [t] { return t->localPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); },
      [punch, vibrato, elasticity](float e) { return punch * PunchOffset(e, vibrato, elasticity); });
}

// Same scheme as Offsetting, written out because the value is a single float.
Tween DOPunchRotation(Transform* t, float punch, float duration, int vibrato, float elasticity) {
  if (!Check(t, "DOPunchRotation")) return Tween();
  auto start = std::make_shared<float>();
  return Tween::Custom(
             t, duration, [start, t] { *start = t->localRotation(); },
             [start, t, punch, vibrato, elasticity](float e, int) {
               t->SetLocalRotation(*start + punch * PunchOffset(e, vibrato, elasticity));
             })
      .SetEase(Ease::Linear);
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeVector(t, duration, Vector3(strength, strength, 0), vibrato, randomness, fadeOut, false);
}

Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeVector(t, duration, strength, vibrato, randomness, fadeOut, false);
}

Tween DOShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeVector(t, duration, Vector3(strength, strength, 0), vibrato, randomness, fadeOut, true);
}

// Uses only the x of each point, so strength is the largest possible turn to either side: a first
// point at 60 degrees with strength 10 turns by 5.
Tween DOShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  if (!Check(t, "DOShakeRotation")) return Tween();
  auto pts = std::make_shared<std::vector<Vector2>>(ShakePoints(duration, vibrato, randomness, fadeOut));
  auto start = std::make_shared<float>();
  return Tween::Custom(
             t, duration, [start, t] { *start = t->localRotation(); },
             [start, t, pts, strength](float e, int) { t->SetLocalRotation(*start + ShakeAt(*pts, e).x * strength); })
      .SetEase(Ease::Linear);
}

// --- jump and path --------------------------------------------------------------------

Tween DOJump(Transform* t, Vector3 to, float jumpPower, int numJumps, float duration) {
  if (!Check(t, "DOJump")) return Tween();
  auto start = std::make_shared<Vector3>();
  int jumps = std::max(1, numJumps);
  return Tween::Custom(t, duration, [start, t] { *start = t->position(); },
                       [start, t, to, jumpPower, jumps](float e, int) {
                         Vector3 p = Vector3::Lerp(*start, to, e);
                         float f = e * static_cast<float>(jumps);
                         // Keeps the progress within the current jump: with 2 jumps, e = 0.75
                         // gives 1.5 and then 0.5, the top of the second arc.
                         f -= std::floor(f);
                         // Past the end no further arc begins, even if the ease overshoots.
                         if (e >= 1.f) f = 0;
                         // The factor 4 makes the parabola peak at 1 when f is 0.5, so jumpPower
                         // is the height above the straight line.
                         p.y += jumpPower * 4.f * f * (1.f - f);
                         t->SetPosition(p);
                       });
}

// Points are world positions here and local ones in DOLocalPath; the position at capture is put in
// front, so it needn't be in the list.
Tween DOPath(Transform* t, std::vector<Vector3> points, float duration) {
  return PathTween(t, std::move(points), duration, false);
}

Tween DOLocalPath(Transform* t, std::vector<Vector3> points, float duration) {
  return PathTween(t, std::move(points), duration, true);
}

}  // namespace eng
