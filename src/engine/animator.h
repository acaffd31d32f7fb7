#pragma once
// Animation controllers: named states whose motion is a tween sequence built in code, and
// transitions taken on parameters (triggers, bools, ints, floats) or when a state's motion ends.
//   auto* a = brick->AddComponent<eng::Animator>();
//   a->AddState("Default");
//   a->AddState("Merge", [t](eng::Sequence& s) {
//     s.Append(eng::DOScale(t, 1.25f, 0.1f)).Append(eng::DOScale(t, 1.f, 0.15f)); });
//   a->AddAnyStateTransition("Merge").OnTrigger("Merge");
//   a->AddExitTransition("Merge", "Default");
//   a->SetTrigger("Merge");
// Rules kept from the controllers the game was made with:
// - the machine steps once a frame after Update (a trigger set in Update is taken that frame);
//   one transition per layer and step, any-state transitions first, then the current state's
//   in the order they were added;
// - a trigger stays set until a transition uses it or it is reset, also while the animator is
//   inactive or disabled: it is taken once the animator runs again;
// - deactivating the object drops the current state; when it runs again it starts over in its
//   default state (keepStateOnDisable keeps and pauses the motion instead);
// - parameters are shared by all layers; setting one that does not exist logs once and does
//   nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/tween.h"

namespace eng {

class Animator;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

class AnimatorState {
 public:
  // Appends the state's motion to a sequence the animator owns (its speed, loops, end).
  using Motion = std::function<void(Sequence&)>;

  const std::string& name() const { return name_; }
  // Plays the motion again and again until a transition leaves the state.
  AnimatorState& SetLoop(bool loop = true) { loop_ = loop; return *this; }
  AnimatorState& OnEnter(std::function<void()> fn) { onEnter_ = std::move(fn); return *this; }
  AnimatorState& OnExit(std::function<void()> fn) { onExit_ = std::move(fn); return *this; }
  // The clip-end event: each time the motion reaches its end (every pass of a looping state).
  AnimatorState& OnEnd(std::function<void()> fn) { onEnd_ = std::move(fn); return *this; }

 private:
  friend class Animator;
  std::string name_;
  Motion motion_;
  bool loop_ = false;
  std::function<void()> onEnter_, onExit_, onEnd_;
};

class AnimatorTransition {
 public:
  // All conditions must hold. A parameter a condition names is declared when missing.
  AnimatorTransition& OnTrigger(const std::string& trigger);
  AnimatorTransition& When(const std::string& boolName, bool value = true);
  AnimatorTransition& WhenInt(const std::string& name, AnimatorConditionMode mode, int value);
  AnimatorTransition& WhenFloat(const std::string& name, AnimatorConditionMode mode, float value);
  // Taken only once the current state's motion has reached its end.
  AnimatorTransition& AfterEnd(bool afterEnd = true) { afterEnd_ = afterEnd; return *this; }
  // Any-state transitions only: whether it may restart the state it leads to (yes by default).
  AnimatorTransition& CanTransitionToSelf(bool can) { toSelf_ = can; return *this; }

 private:
  friend class Animator;
  struct Condition {
    std::string param;
    AnimatorConditionMode mode;
    float threshold;
  };
  Animator* owner_ = nullptr;
  std::string from_;  // empty: any state
  std::string to_;
  std::vector<Condition> conditions_;
  bool afterEnd_ = false;
  bool toSelf_ = true;
  bool warned_ = false;
};

class Animator : public Component {
 public:
  // Multiplies the speed of every state's motion; 0 holds it.
  float speed = 1;
  // Runs on real time, so it goes on while the game's time scale is 0 (popups over a paused game).
  bool unscaledTime = false;
  bool keepStateOnDisable = false;

  Animator();
  ~Animator() override;

  // States and transitions. The first state added to a layer is its default state.
  AnimatorState& AddState(const std::string& name, AnimatorState::Motion motion = {}, int layer = 0);
  bool HasState(std::string_view name, int layer = 0) const;
  void SetDefaultState(const std::string& name, int layer = 0);
  AnimatorTransition& AddTransition(const std::string& from, const std::string& to, int layer = 0);
  AnimatorTransition& AddAnyStateTransition(const std::string& to, int layer = 0);
  // "When `from` ends, go to `to`".
  AnimatorTransition& AddExitTransition(const std::string& from, const std::string& to, int layer = 0);

  // Layers run side by side on the same parameters. A layer of weight 0 is held: its motion
  // pauses and it takes no transitions until its weight rises again.
  int AddLayer(const std::string& name, float weight = 1);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;  // -1 when there is none
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;

  // Parameters.
  static int StringToHash(std::string_view name);
  void AddParameter(const std::string& name, AnimatorParameterType type);
  bool HasParameter(std::string_view name) const;
  bool HasParameter(int id) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(int id);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int id);
  void SetBool(std::string_view name, bool value);
  void SetBool(int id, bool value);
  bool GetBool(std::string_view name) const;
  bool GetBool(int id) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int id, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int id) const;
  void SetFloat(std::string_view name, float value);
  void SetFloat(int id, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int id) const;

  // Goes to the state at once, conditions aside, its motion from the start. While the animator
  // is not running, it is the state it starts in. False (logged) for an unknown state.
  bool Play(const std::string& state, int layer = 0);
  // Empty before the animator has run.
  const std::string& GetCurrentState(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const;
  // True once the current state's motion has reached its end (first pass of a loop).
  bool CurrentStateEnded(int layer = 0) const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // One step of the state machine; the frame loop calls it after Update.
  void Evaluate();

 private:
  struct Param {
    std::string name;
    int hash;
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Layer {
    std::string name;
    float weight = 1;
    std::deque<AnimatorState> states;
    std::deque<AnimatorTransition> transitions;
    std::string defaultState;
    std::string pendingPlay;
    const AnimatorState* current = nullptr;
    Sequence motion;
    uint64_t generation = 0;  // bumps on every state change; stale callbacks check it
    bool ended = false;
    bool held = false;
  };
  friend class AnimatorTransition;

  Layer* GetLayer(int layer, const char* what);
  const Layer* GetLayer(int layer) const;
  AnimatorState* FindState(Layer& l, std::string_view name);
  Param* FindParam(std::string_view name);
  const Param* FindParam(std::string_view name) const;
  Param* FindParam(int id);
  const Param* FindParam(int id) const;
  Param* Require(std::string_view name, AnimatorParameterType type, const char* what);
  Param* Require(int id, AnimatorParameterType type, const char* what);
  void Declare(const std::string& name, AnimatorParameterType type);
  void Warn(const std::string& line);
  bool Holds(const AnimatorTransition& t, const Layer& l) const;
  bool TryTransition(int layer);
  void Enter(int layer, AnimatorState* state, bool runExit);
  void Drop(Layer& l);
  void OnMotionEnd(int layer, uint64_t generation);
  void ApplySpeed(Layer& l);

  std::deque<Layer> layers_;
  std::vector<Param> params_;
  std::vector<std::string> warned_;
};

}  // namespace eng
