/*
 * Declares a counter driven by a progress event instead of per-frame updates, keeping the
 * subscription token for release on destruction.
 */
#pragma once
// Keeps the progress record's stars on screen.
#include "core/event.h"
#include "engine/object.h"
#include "engine/text.h"

class StarsCounter : public eng::Component {
 public:
  eng::Ref<eng::Text> label;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

 private:
  void Refresh();
  EventToken token_ = 0;
};
