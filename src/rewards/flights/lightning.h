#pragma once
// A lightning bolt: a jagged line from pos1 to pos2 through eight points that shake every
// frame; the bolt takes itself away half a second after it is struck.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"

// Draws a polyline as rotated bars: a wide soft glow under a thin bright core.
class LightningLine : public eng::Component {
 public:
  float width = 7;
  float glowWidth = 28;
  eng::Color color{1.f, 1.f, 0.92f, 1.f};
  eng::Color glowColor{0.55f, 0.8f, 1.f, 0.35f};

  void SetPositions(const std::vector<eng::Vector2>& points);
  int positionCount() const { return static_cast<int>(points_.size()); }
  const std::vector<eng::Vector2>& positions() const { return points_; }
  bool WantsUpdate() const override { return false; }

 private:
  std::vector<eng::Ref<eng::RectTransform>> core_, glow_;
  std::vector<eng::Vector2> points_;
};

class Lightning : public eng::Component {
 public:
  static constexpr int kPoints = 10;
  static constexpr float kLife = 0.5f;

  std::vector<eng::Vector2> posList = std::vector<eng::Vector2>(kPoints);
  eng::Ref<LightningLine> line;
  float amplitude = 5;  // kept with the bolt's settings; the shake is one unit whatever it holds
  eng::Vector2 pos1, pos2;
  bool perlin = true;

  void SetLight(eng::Vector3 position1, eng::Vector3 position2);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void StartLight();
  void StartLightning();
  eng::Task _Kill();
};

// Two-dimensional gradient noise in [0, 1], 0.5 on the lattice points.
float PerlinNoise(float x, float y);
