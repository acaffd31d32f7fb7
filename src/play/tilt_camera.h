#pragma once
// A short shake of the object it sits on (a camera, or any screen layer).
#include "engine/math.h"
#include "engine/object.h"
#include "engine/task.h"

class TiltCamera : public eng::Component {
 public:
  bool isShaking = false;
  float shakePower = 0.02f;
  float time = 0.2f;  // seconds a shake lasts
  eng::Vector3 initialPosition;

  void Start() override;
  void Update() override;
  void Shaking(float power);

 private:
  eng::Task ShakeRoutine();
};
