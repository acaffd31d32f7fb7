/*
 * Draws a short-lived, shaking bolt between two points. Enabling the bolt or calling SetLight sets
 * the ends, draws a first shape and starts the timer that destroys the object; LateUpdate then
 * builds a new shape each frame. Lightning computes the points, using PerlinNoise for the shake,
 * and LightningLine lays stretched, rotated bars along them.
 */
#include "rewards/flights/lightning.h"

#include <cmath>

#include "engine/image.h"
#include "engine/random.h"
#include "engine/sprite.h"
#include "engine/ui_builder.h"
#include "rewards/flights/flight_object.h"

namespace {
constexpr float kRadToDeg = 57.2957795f;

eng::RectTransform* Bar(eng::Transform* parent, const char* name, eng::Color color) {
  eng::Image* image =
      eng::UIBuilder::AddImage(name, parent, eng::UIBuilder::Anchored({0.5f, 0.5f}, {}, {10, 10}), eng::Sprite::Get("white"), color);
  image->raycastTarget = false;
  return image->rectTransform();
}

// Quintic easing: 0, 0.5 and 1 stay as they are, and the slope is zero at both ends, so noise
// cells join without a visible crease.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Gradient of a lattice point, from a fixed hash of its coordinates.
float Grad(int ix, int iy, float dx, float dy) {
  // Unsigned arithmetic lets negative coordinates and large products wrap in a defined way.
  uint32_t h = static_cast<uint32_t>(ix) * 374761393u + static_cast<uint32_t>(iy) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  const float angle = static_cast<float>(h & 0xffff) / 65536.f * 6.2831853f;
  return std::cos(angle) * dx + std::sin(angle) * dy;
}
}  // namespace

float PerlinNoise(float x, float y) {
  // floor, not a plain cast, keeps negative input in the right cell: -0.3 gives cell -1 and
  // fraction 0.7.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float u = Fade(fx), v = Fade(fy);
  const float a = Grad(x0, y0, fx, fy), b = Grad(x0 + 1, y0, fx - 1, fy);
  const float c = Grad(x0, y0 + 1, fx, fy - 1), d = Grad(x0 + 1, y0 + 1, fx - 1, fy - 1);
  const float n = (a + (b - a) * u) + ((c + (d - c) * u) - (a + (b - a) * u)) * v;  // about -0.7..0.7
  return std::fmin(1.f, std::fmax(0.f, n * 0.7071f + 0.5f));
}

void LightningLine::SetPositions(const std::vector<eng::Vector2>& points) {
  points_ = points;
  // Testing the size first keeps an empty list from wrapping; zero or one point hides the whole
  // line.
  const size_t bars = points.size() > 1 ? points.size() - 1 : 0;
  // Bars are added only when a line needs more than before, and surplus ones are hidden for reuse.
  // Both lists grow together, so index i is valid in each.
  while (core_.size() < bars) {
    glow_.emplace_back(Bar(transform(), "Glow", glowColor));
    core_.emplace_back(Bar(transform(), "Core", color));
  }
  for (size_t i = 0; i < core_.size(); ++i) {
    const bool used = i < bars;
    for (eng::RectTransform* rt : {glow_[i].get(), core_[i].get()})
      if (rt) rt->gameObject()->SetActive(used);
    if (!used) continue;
    const eng::Vector2 a = points[i], b = points[i + 1];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    const float angle = std::atan2(b.y - a.y, b.x - a.x) * kRadToDeg;
    // One bar spans one segment, centred on its midpoint. From (0, 0) to (0, 100) the angle is 90,
    // and a core of width 7 becomes 103.5 by 7.
    auto place = [&](eng::RectTransform* rt, float w) {
      if (!rt) return;
      // a little overlap so the joints do not show gaps
      rt->sizeDelta = {length + w * 0.5f, w};
      rt->SetPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
      rt->SetRotation(angle);
    };
    place(glow_[i].get(), glowWidth);
    place(core_[i].get(), width);
  }
}

void Lightning::OnEnable() {
  pos1 = {0, 0};
  pos2 = {0, 5 * flights::kUnit};
  StartLight();
}

void Lightning::SetLight(eng::Vector3 position1, eng::Vector3 position2) {
  pos1 = {position1.x, position1.y};
  pos2 = {position2.x, position2.y};
  StartLight();
}

void Lightning::StartLight() {
  line = GetComponent<LightningLine>();
  StartLightning();
  RunTask(_Kill());
}

eng::Task Lightning::_Kill() {
  co_await eng::Delay(kLife);
  eng::Object::Destroy(gameObject());
}

void Lightning::LateUpdate() { StartLightning(); }

// A new shape every frame: the points lie evenly from pos1 to pos2, each inner one shaken
// up or down by up to one unit; the ends stay put.
void Lightning::StartLightning() {
  // Starting again from the two ends keeps the shakes from adding up over frames.
  posList.assign(kPoints, {});
  for (int i = 0; i < kPoints; ++i) {
    const float t = static_cast<float>(i) / kPoints;
    posList[static_cast<size_t>(i)] = {pos1.x + (pos2.x - pos1.x) * t, pos1.y + (pos2.y - pos1.y) * t};
    // Noise of 0.5 times a random -0.8 moves the point by -0.4 units.
    if (perlin)
      posList[static_cast<size_t>(i)].y += PerlinNoise(eng::Random::Value(), eng::Random::Value()) *
                                           eng::Random::Range(-1.f, 1.f) * flights::kUnit;
  }
  // The loop also shakes the first and last points and stops at t = 0.9, so both ends are written
  // back to pin the bolt to its start and target.
  posList.front() = pos1;
  posList.back() = pos2;
  if (LightningLine* l = line.get()) l->SetPositions(posList);
}
