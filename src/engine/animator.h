#pragma once
// A small animation controller: named states on layers, each playing a motion built from tweens
// when the state is entered, and trigger parameters that move a layer to a state at the next
// update. Behaviours attached to a state hear when it is entered and left.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/tween.h"

namespace eng {

class Animator;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& animator, int layerIndex) { (void)animator, (void)layerIndex; }
  virtual void OnStateExit(Animator& animator, int layerIndex) { (void)animator, (void)layerIndex; }
};

class Animator : public Component {
 public:
  struct State {
    std::string name;
    int layer = 0;
    // Builds and starts the state's motion; empty for a state that only holds.
    std::function<Sequence(Animator&)> motion;
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;
  };

  // Motions run on real time when set.
  bool unscaledTime = false;

  // The first state added to a layer is where that layer starts.
  void AddState(State state);
  void AddTrigger(const std::string& name, const std::string& stateName);
  bool HasParameter(const std::string& name) const;
  bool HasState(const std::string& stateName) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Enters the state at once.
  void Play(const std::string& stateName);
  std::string CurrentStateName(int layer = 0) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  // A layer of weight 0 changes state but plays no motion. Layer 0 always weighs 1.
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Layer {
    float weight = 1;
    int current = -1;
    bool entered = false;
    Sequence motion;
  };
  int FindState(const std::string& name) const;
  Layer& LayerOf(int index);
  void Enter(int stateIndex);

  std::vector<State> states_;
  std::vector<Layer> layers_;
  std::map<std::string, std::string> triggers_;  // trigger -> state
  std::vector<std::string> pending_;
};

}  // namespace eng
