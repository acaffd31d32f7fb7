#include "engine/animator.h"

#include <algorithm>

#include "engine/log.h"

namespace eng {

Animator::Layer& Animator::LayerOf(int index) {
  if (index < 0) index = 0;
  if (static_cast<size_t>(index) >= layers_.size()) layers_.resize(static_cast<size_t>(index) + 1);
  return layers_[static_cast<size_t>(index)];
}

void Animator::AddState(State state) {
  Layer& layer = LayerOf(state.layer);
  states_.push_back(std::move(state));
  if (layer.current < 0) layer.current = static_cast<int>(states_.size()) - 1;
}

void Animator::AddTrigger(const std::string& name, const std::string& stateName) { triggers_[name] = stateName; }

bool Animator::HasParameter(const std::string& name) const { return triggers_.count(name) > 0; }

bool Animator::HasState(const std::string& stateName) const { return FindState(stateName) >= 0; }

int Animator::FindState(const std::string& name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetTrigger(const std::string& name) {
  if (!HasParameter(name)) {
    Debug::LogWarning("[Animator] Parameter '" + name + "' does not exist on " + gameObject()->name);
    return;
  }
  if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

void Animator::Play(const std::string& stateName) {
  int i = FindState(stateName);
  if (i < 0) {
    Debug::LogWarning("[Animator] State '" + stateName + "' could not be found on " + gameObject()->name);
    return;
  }
  Enter(i);
}

std::string Animator::CurrentStateName(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return "";
  int cur = layers_[static_cast<size_t>(layer)].current;
  return cur >= 0 ? states_[static_cast<size_t>(cur)].name : "";
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0) return;
  LayerOf(layer).weight = std::clamp(weight, 0.f, 1.f);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer <= 0) return 1;
  if (static_cast<size_t>(layer) >= layers_.size()) return 0;
  return layers_[static_cast<size_t>(layer)].weight;
}

void Animator::Enter(int stateIndex) {
  // Copy: a behaviour or motion may add states.
  State state = states_[static_cast<size_t>(stateIndex)];
  Layer& layer = LayerOf(state.layer);
  if (layer.entered && layer.current >= 0) {
    State old = states_[static_cast<size_t>(layer.current)];
    for (auto& b : old.behaviours)
      if (b) b->OnStateExit(*this, old.layer);
  }
  layer.motion.Kill();
  layer.current = stateIndex;
  layer.entered = true;
  Ref<Animator> self(this);
  for (auto& b : state.behaviours)
    if (b && self) b->OnStateEnter(*this, state.layer);
  if (!self) return;
  if (state.motion && GetLayerWeight(state.layer) > 0) {
    Sequence s = state.motion(*this);
    if (unscaledTime) s.SetUpdate(true);
    LayerOf(state.layer).motion = s;
  }
}

void Animator::Start() {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (!layers_[i].entered && layers_[i].current >= 0) Enter(layers_[i].current);
}

void Animator::Update() {
  if (pending_.empty()) return;
  auto fired = std::move(pending_);
  pending_.clear();
  for (const auto& t : fired) {
    int target = FindState(triggers_[t]);
    if (target < 0) continue;
    const Layer& layer = LayerOf(states_[static_cast<size_t>(target)].layer);
    if (layer.current == target && layer.entered) continue;
    Enter(target);
  }
}

void Animator::OnDestroy() {
  for (auto& l : layers_) l.motion.Kill();
}

}  // namespace eng
