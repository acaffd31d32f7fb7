/*
 * Runs layered state machines whose states play tween sequences. Awake registers the animator with
 * a per-engine world, whose hook calls Evaluate in each AfterUpdate phase; Evaluate enters pending
 * or default states, applies weight and speed, and tries transitions. Enter builds a state's
 * sequence, and the end of that sequence reaches OnMotionEnd, which may move the layer on at once.
 * User callbacks run in the middle of these steps and can destroy the animator or change its
 * state, so a Ref to the animator and a per-layer generation number are checked after them.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"

namespace eng {
namespace {

// Every live animator of the current engine, stepped in the AfterUpdate phase.
struct AnimatorWorld {
  // Compared with the current engine in World(), so a world belonging to another engine is not
  // reused.
  Engine* engine = nullptr;
  std::vector<Ref<Animator>> list;
  void Step() {
    // The count is taken up front, so animators that register during this pass wait for the next
    // one.
    size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
      // The Ref is copied because Evaluate runs user code that may add animators and make the
      // vector reallocate.
      Ref<Animator> r = list[i];
      if (Animator* a = r.get()) a->Evaluate();
    }
    // Dead entries are removed after the loop, since erasing during it would shift the indices.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Animator>& r) { return !r; }), list.end());
  }
};

// Weak, so this global does not keep the world alive once the engine's hook has released it.
std::weak_ptr<AnimatorWorld> g_world;

AnimatorWorld* World() {
  Engine* e = Engine::Instance();
  if (!e) return nullptr;
  if (auto w = g_world.lock(); w && w->engine == e) return w.get();
  // The world lives in the engine's hook, so it goes with that engine.
  auto w = std::make_shared<AnimatorWorld>();
  w->engine = e;
  e->AddHook(FramePhase::AfterUpdate, [w] { w->Step(); });
  g_world = w;
  return w.get();
}

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
  }
  return "?";
}

// GetCurrentState returns a reference, so its "no state" answer needs a string that outlives the
// call.
const std::string kNoState;

}  // namespace

// --- transitions -------------------------------------------------------------------

AnimatorTransition& AnimatorTransition::OnTrigger(const std::string& trigger) {
  // Declaring here means the parameter exists by the time SetTrigger is called, with no separate
  // AddParameter needed. The threshold of 0 is not read for If and IfNot.
  owner_->Declare(trigger, AnimatorParameterType::Trigger);
  conditions_.push_back({trigger, AnimatorConditionMode::If, 0});
  return *this;
}

AnimatorTransition& AnimatorTransition::When(const std::string& boolName, bool value) {
  owner_->Declare(boolName, AnimatorParameterType::Bool);
  conditions_.push_back({boolName, value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, 0});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenInt(const std::string& name, AnimatorConditionMode mode, int value) {
  owner_->Declare(name, AnimatorParameterType::Int);
  conditions_.push_back({name, mode, static_cast<float>(value)});
  return *this;
}

AnimatorTransition& AnimatorTransition::WhenFloat(const std::string& name, AnimatorConditionMode mode, float value) {
  owner_->Declare(name, AnimatorParameterType::Float);
  conditions_.push_back({name, mode, value});
  return *this;
}

// --- set-up ------------------------------------------------------------------------

Animator::Animator() { layers_.emplace_back().name = "Base Layer"; }

Animator::~Animator() = default;

void Animator::Awake() {
  if (AnimatorWorld* w = World()) w->list.emplace_back(this);
}

// Adds a state, or replaces just the motion of one with the same name, leaving its other settings
// alone. A bad layer index warns and falls back to layer 0. The first state added becomes the
// default unless SetDefaultState has already named one.
AnimatorState& Animator::AddState(const std::string& name, AnimatorState::Motion motion, int layer) {
  Layer* l = GetLayer(layer, "AddState");
  if (!l) l = &layers_.front();
  if (AnimatorState* existing = FindState(*l, name)) {
    Warn("[Animator] State '" + name + "' is already defined; its motion is replaced");
    existing->motion_ = std::move(motion);
    return *existing;
  }
  AnimatorState& s = l->states.emplace_back();
  s.name_ = name;
  s.motion_ = std::move(motion);
  if (l->defaultState.empty()) l->defaultState = name;
  return s;
}

bool Animator::HasState(std::string_view name, int layer) const {
  const Layer* l = GetLayer(layer);
  if (!l) return false;
  return std::any_of(l->states.begin(), l->states.end(), [&](const AnimatorState& s) { return s.name_ == name; });
}

void Animator::SetDefaultState(const std::string& name, int layer) {
  // The name is not checked here; Evaluate looks it up when the layer has no current state, so the
  // state may be added later.
  if (Layer* l = GetLayer(layer, "SetDefaultState")) l->defaultState = name;
}

AnimatorTransition& Animator::AddTransition(const std::string& from, const std::string& to, int layer) {
  Layer* l = GetLayer(layer, "AddTransition");
  if (!l) l = &layers_.front();
  AnimatorTransition& t = l->transitions.emplace_back();
  t.owner_ = this;
  t.from_ = from;
  t.to_ = to;
  // An empty source name is how TryTransition recognises an any-state transition, so this one will
  // act as such despite the warning.
  if (from.empty()) Warn("[Animator] A transition to '" + to + "' has no source state; use AddAnyStateTransition");
  return t;
}

AnimatorTransition& Animator::AddAnyStateTransition(const std::string& to, int layer) {
  Layer* l = GetLayer(layer, "AddAnyStateTransition");
  if (!l) l = &layers_.front();
  AnimatorTransition& t = l->transitions.emplace_back();
  t.owner_ = this;
  t.to_ = to;
  return t;
}

AnimatorTransition& Animator::AddExitTransition(const std::string& from, const std::string& to, int layer) {
  return AddTransition(from, to, layer).AfterEnd();
}

int Animator::AddLayer(const std::string& name, float weight) {
  Layer& l = layers_.emplace_back();
  l.name = name;
  l.weight = std::clamp(weight, 0.f, 1.f);
  return static_cast<int>(layers_.size()) - 1;
}

int Animator::GetLayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i)
    if (layers_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // The finite check comes first because clamp would let a NaN through. A weight of 0 makes the
  // next Evaluate pause the layer.
  if (Layer* l = GetLayer(layer, "SetLayerWeight")) l->weight = std::isfinite(weight) ? std::clamp(weight, 0.f, 1.f) : 0.f;
}

float Animator::GetLayerWeight(int layer) const {
  const Layer* l = GetLayer(layer);
  return l ? l->weight : 0.f;
}

// The overload for callers that change something: it warns and names the operation. The const
// overload returns null silently, so queries can probe any index.
Animator::Layer* Animator::GetLayer(int layer, const char* what) {
  if (layer >= 0 && layer < layerCount()) return &layers_[static_cast<size_t>(layer)];
  Warn(std::string("[Animator] ") + what + ": layer " + std::to_string(layer) + " does not exist on '" +
       name() + "'");
  return nullptr;
}

const Animator::Layer* Animator::GetLayer(int layer) const {
  if (layer >= 0 && layer < layerCount()) return &layers_[static_cast<size_t>(layer)];
  return nullptr;
}

AnimatorState* Animator::FindState(Layer& l, std::string_view name) {
  for (AnimatorState& s : l.states)
    if (s.name_ == name) return &s;
  return nullptr;
}

void Animator::Warn(const std::string& line) {
  // Each distinct text is logged once per animator, so a mistake repeated in every frame does not
  // flood the log.
  if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
  warned_.push_back(line);
  Debug::LogWarning(line);
}

// --- parameters --------------------------------------------------------------------

int Animator::StringToHash(std::string_view name) {
  // CRC-32 of the name, so ids are stable between runs and builds.
  uint32_t crc = 0xffffffffu;
  for (unsigned char ch : name) {
    crc ^= ch;
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is applied without a branch. An empty name hashes to 0.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return static_cast<int>(~crc);
}

// The first declaration fixes the type. A later one with another type only warns, and the existing
// parameter and its value stay as they are.
void Animator::Declare(const std::string& name, AnimatorParameterType type) {
  if (const Param* p = FindParam(std::string_view(name))) {
    if (p->type != type)
      Warn("[Animator] Parameter '" + name + "' is a " + TypeName(p->type) + ", not a " + TypeName(type));
    return;
  }
  params_.push_back({name, StringToHash(name), type});
}

void Animator::AddParameter(const std::string& name, AnimatorParameterType type) { Declare(name, type); }

Animator::Param* Animator::FindParam(std::string_view name) {
  for (Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}
const Animator::Param* Animator::FindParam(std::string_view name) const {
  return const_cast<Animator*>(this)->FindParam(name);
}
// Ids are name hashes, so if two names ever shared one, the parameter declared first would be
// found.
Animator::Param* Animator::FindParam(int id) {
  for (Param& p : params_)
    if (p.hash == id) return &p;
  return nullptr;
}
const Animator::Param* Animator::FindParam(int id) const { return const_cast<Animator*>(this)->FindParam(id); }

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }
bool Animator::HasParameter(int id) const { return FindParam(id) != nullptr; }

Animator::Param* Animator::Require(std::string_view name, AnimatorParameterType type, const char* what) {
  Param* p = FindParam(name);
  if (!p) {
    Warn("[Animator] Parameter '" + std::string(name) + "' does not exist.");
    return nullptr;
  }
  if (p->type != type) {
    Warn(std::string("[Animator] ") + what + ": parameter '" + p->name + "' is a " + TypeName(p->type));
    return nullptr;
  }
  return p;
}

Animator::Param* Animator::Require(int id, AnimatorParameterType type, const char* what) {
  Param* p = FindParam(id);
  if (!p) {
    Warn("[Animator] Parameter with hash " + std::to_string(id) + " does not exist.");
    return nullptr;
  }
  // Once the id is resolved, the lookup by name does the type check, so both routes give the same
  // warning.
  return Require(std::string_view(p->name), type, what);
}

void Animator::SetTrigger(std::string_view name) {
  // The flag stays set until a transition that names this trigger is taken or ResetTrigger clears
  // it, so it can be raised before any state is ready to use it.
  if (Param* p = Require(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::SetTrigger(int id) {
  if (Param* p = Require(id, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = Require(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::ResetTrigger(int id) {
  if (Param* p = Require(id, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = Require(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetBool(int id, bool value) {
  if (Param* p = Require(id, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
// Getters do not warn: a missing parameter or one of another type reads as false, and that
// includes a trigger that is set.
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->type == AnimatorParameterType::Bool && p->b;
}
bool Animator::GetBool(int id) const {
  const Param* p = FindParam(id);
  return p && p->type == AnimatorParameterType::Bool && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = Require(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetInteger(int id, int value) {
  if (Param* p = Require(id, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
int Animator::GetInteger(int id) const {
  const Param* p = FindParam(id);
  return p && p->type == AnimatorParameterType::Int ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (Param* p = Require(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetFloat(int id, float value) {
  if (Param* p = Require(id, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->type == AnimatorParameterType::Float ? p->f : 0.f;
}
float Animator::GetFloat(int id) const {
  const Param* p = FindParam(id);
  return p && p->type == AnimatorParameterType::Float ? p->f : 0.f;
}

// --- running -----------------------------------------------------------------------

bool Animator::Play(const std::string& state, int layer) {
  Layer* l = GetLayer(layer, "Play");
  if (!l) return false;
  AnimatorState* s = FindState(*l, state);
  if (!s) {
    Warn("[Animator] State '" + state + "' could not be found on '" + name() + "'");
    return false;
  }
  if (!isActiveAndEnabled()) {
    // An inactive animator only remembers the request, and a later call replaces an earlier one.
    // Evaluate enters the state once the animator is active, so true here means accepted, not
    // started.
    l->pendingPlay = state;
    return true;
  }
  Enter(layer, s, true);
  return true;
}

const std::string& Animator::GetCurrentState(int layer) const {
  const Layer* l = GetLayer(layer);
  return (l && l->current) ? l->current->name_ : kNoState;
}

bool Animator::IsInState(std::string_view state, int layer) const {
  const Layer* l = GetLayer(layer);
  return l && l->current && l->current->name_ == state;
}

bool Animator::CurrentStateEnded(int layer) const {
  const Layer* l = GetLayer(layer);
  return l && l->current && l->ended;
}

void Animator::OnEnable() {
  // Without keepStateOnDisable, OnDisable has already dropped the states, and the next Evaluate
  // starts again from the default or a pending one. Held layers stay paused because their weight
  // is 0.
  if (!keepStateOnDisable) return;
  for (Layer& l : layers_)
    if (l.current && !l.held) l.motion.Play();
}

void Animator::OnDisable() {
  for (Layer& l : layers_) {
    if (keepStateOnDisable)
      l.motion.Pause();
    else
      Drop(l);
  }
}

void Animator::OnDestroy() {
  for (Layer& l : layers_) Drop(l);
}

// Empties the layer before killing its sequence. The generation must change first: the kill
// callback compares it, and with the old number it would take this deliberate stop for the end of
// the state and start a transition.
void Animator::Drop(Layer& l) {
  ++l.generation;
  Sequence old = l.motion;
  l.motion = Sequence();
  l.current = nullptr;
  l.ended = false;
  l.held = false;
  old.Kill();
}

void Animator::ApplySpeed(Layer& l) {
  // A negative speed becomes 0, which stops the motion, and a non-finite one becomes 1. Evaluate
  // repeats this for running layers, so changes to speed and unscaledTime reach a motion already
  // playing.
  l.motion.SetTimeScale(std::isfinite(speed) ? std::max(0.f, speed) : 1.f);
  l.motion.SetUpdate(unscaledTime);
}

void Animator::Evaluate() {
  if (!isActiveAndEnabled()) return;
  Ref<Animator> self(this);
  for (size_t i = 0; i < layers_.size(); ++i) {
    const int li = static_cast<int>(i);
    Layer& l = layers_[i];
    if (!l.pendingPlay.empty()) {
      // The request is taken out before Enter runs, so a Play made by one of its callbacks can
      // leave a new request without having it erased.
      std::string name = std::move(l.pendingPlay);
      l.pendingPlay.clear();
      // An unknown name leaves the layer as it was. The exit callback is asked for only when there
      // is a state to leave.
      if (AnimatorState* s = FindState(l, name)) Enter(li, s, l.current != nullptr);
    } else if (!l.current) {
      if (AnimatorState* s = FindState(l, l.defaultState)) Enter(li, s, false);
    }
    // Enter may have run callbacks that destroyed or disabled this animator, so nothing of it is
    // touched until this check passes.
    if (!self || !isActiveAndEnabled()) return;
    if (!l.current) continue;
    const bool hold = l.weight <= 0;
    // Pause and Play are called only when the weight crosses zero, not in each frame. A held layer
    // keeps its state and place but takes no transitions.
    if (hold != l.held) {
      l.held = hold;
      if (hold)
        l.motion.Pause();
      else
        l.motion.Play();
    }
    if (hold) continue;
    ApplySpeed(l);
    TryTransition(li);
    if (!self || !isActiveAndEnabled()) return;
  }
}

// Tells whether all conditions of a transition are met for the layer, without changing anything.
// One whose parameter cannot be found fails the whole transition.
bool Animator::Holds(const AnimatorTransition& t, const Layer& l) const {
  // A transition without conditions can only be the end of the state.
  if ((t.afterEnd_ || t.conditions_.empty()) && !l.ended) return false;
  for (const auto& c : t.conditions_) {
    const Param* p = FindParam(std::string_view(c.param));
    if (!p) return false;
    bool ok = false;
    switch (p->type) {
      case AnimatorParameterType::Trigger:
      case AnimatorParameterType::Bool:
        // Flags understand only If and IfNot, so a numeric comparison made on a bool or trigger
        // fails.
        ok = c.mode == AnimatorConditionMode::IfNot ? !p->b : (c.mode == AnimatorConditionMode::If && p->b);
        break;
      case AnimatorParameterType::Int:
      case AnimatorParameterType::Float: {
        // Whole numbers are compared as floats, so both types share one switch. With Greater and a
        // threshold of 3, a value of 3 fails and 4 passes; If and IfNot fail here.
        const float v = p->type == AnimatorParameterType::Int ? static_cast<float>(p->i) : p->f;
        switch (c.mode) {
          case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
          case AnimatorConditionMode::Less: ok = v < c.threshold; break;
          case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
          case AnimatorConditionMode::NotEqual: ok = v != c.threshold; break;
          default: ok = false; break;
        }
        break;
      }
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::TryTransition(int layer) {
  Layer& l = layers_[static_cast<size_t>(layer)];
  if (!l.current) return false;
  // The first pass looks at any-state transitions and the second at those leaving the current
  // state, so the former win. Within a pass the order of definition decides, and at most one
  // transition is taken per call.
  for (int pass = 0; pass < 2; ++pass) {
    for (AnimatorTransition& t : l.transitions) {
      const bool any = t.from_.empty();
      if (pass == 0 ? !any : (any || t.from_ != l.current->name_)) continue;
      if (!Holds(t, l)) continue;
      AnimatorState* to = FindState(l, t.to_);
      if (!to) {
        if (!t.warned_) {
          t.warned_ = true;
          Debug::LogWarning("[Animator] Transition to unknown state '" + t.to_ + "' on '" + name() + "'");
        }
        // A bad target is skipped before any trigger is cleared, so a later transition can still
        // use that trigger.
        continue;
      }
      // Without this, an any-state transition on a bool that stays true would restart its own
      // target in each frame.
      if (any && !t.toSelf_ && to == l.current) continue;
      // Triggers are used up before Enter, so one raised again by an exit or enter callback is
      // kept for the next transition. Only those named in this transition's conditions are
      // cleared.
      for (const auto& c : t.conditions_)
        if (Param* p = FindParam(std::string_view(c.param)); p && p->type == AnimatorParameterType::Trigger) p->b = false;
      Enter(layer, to, true);
      return true;
    }
  }
  return false;
}

// Switches a layer to a state in a fixed order: stop the old motion, run the exit callback, make
// the new state current, run the enter callback, then build and start the motion. Evaluate passes
// false for runExit when there is no state to leave.
void Animator::Enter(int layer, AnimatorState* state, bool runExit) {
  Ref<Animator> self(this);
  Layer& l = layers_[static_cast<size_t>(layer)];
  // Saved first because Drop clears l.current, and the exit callback is still needed afterwards.
  const AnimatorState* old = l.current;
  Drop(l);
  if (runExit && old && old->onExit_) {
    // Running a copy keeps the function alive even if the callback replaces it or destroys the
    // animator.
    auto fn = old->onExit_;
    fn();
    if (!self) return;
  }
  // This number identifies the entry. Any later Enter or Drop on the layer changes it, which tells
  // the code below and the sequence callbacks that they are out of date.
  const uint64_t gen = ++l.generation;
  l.current = state;
  l.ended = false;
  l.held = l.weight <= 0;
  if (state->onEnter_) {
    auto fn = state->onEnter_;
    fn();
    // If the enter callback has already moved the layer to another state, that newer entry stands
    // and this one stops.
    if (!self || l.generation != gen) return;
  }
  // A state without a motion still gets a sequence holding just the end callback, so it too can
  // end and move on.
  Sequence s = Sequence::Create(this);
  if (state->motion_) state->motion_(s);
  if (!self) return;
  // The motion builder is user code as well. If it changed the state, the half-built sequence is
  // discarded; the end and kill callbacks are not attached yet, so this kill ends nothing.
  if (l.generation != gen) {
    s.Kill();
    return;
  }
  s.AppendCallback([self, layer, gen] {
    if (Animator* a = self.get()) a->OnMotionEnd(layer, gen);
  });
  // A motion cut short from outside (a target of it died, every tween killed) still ends
  // the state, so the machine never hangs on it.
  s.OnKill([self, layer, gen] {
    Animator* a = self.get();
    if (!a) return;
    const Layer& ll = a->layers_[static_cast<size_t>(layer)];
    // The ended test keeps a kill that follows a normal finish from reporting the end twice, and
    // the generation test ignores sequences the layer has already left.
    if (ll.generation == gen && !ll.ended) a->OnMotionEnd(layer, gen);
  });
  // A motion of zero length is not looped, as endless repeats of it would never advance.
  if (state->loop_ && s.Duration(false) > 0) s.SetLoops(-1);
  l.motion = s;
  ApplySpeed(l);
  // A state can be entered while its layer has no weight or after a callback disabled the
  // animator; its motion then waits until Evaluate or OnEnable resumes it.
  if (l.held || !isActiveAndEnabled()) s.Pause();
}

void Animator::OnMotionEnd(int layer, uint64_t gen) {
  Ref<Animator> self(this);
  Layer& l = layers_[static_cast<size_t>(layer)];
  if (l.generation != gen || !l.current) return;
  // Set before the callback so that CurrentStateEnded is already true inside it, and so that Holds
  // accepts end-of-state transitions below.
  l.ended = true;
  if (l.current->onEnd_) {
    auto fn = l.current->onEnd_;
    fn();
    if (!self || l.generation != gen) return;
  }
  // The ended flag remains set, so if the state is kept, a later Evaluate can still take the
  // transition once the layer runs again.
  if (!isActiveAndEnabled() || l.held) return;
  TryTransition(layer);
}

}  // namespace eng
