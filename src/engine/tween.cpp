/*
 * Runs tweens and sequences once a frame from an engine hook. Public handles are numbers that a
 * World resolves to a Core; a Core holds the timing, the callbacks and a Plugin that reads and
 * writes the animated value. Step advances the top-level cores, and a sequence moves its children
 * along its own timeline. A value is a function of time, not an accumulation of steps, so a tween
 * can be moved anywhere. Callbacks may kill or create tweens at any point, so killed cores stay in
 * memory until the outermost Guard ends.
 */
#include "engine/tween.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/time.h"

namespace eng {

// --- eases ------------------------------------------------------------------------

float Evaluate(Ease ease, float t) {
  using E = tweeny::easing;
  t = std::clamp(t, 0.f, 1.f);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return E::sinusoidalIn.run(t, 0.f, 1.f);
    case Ease::OutSine: return E::sinusoidalOut.run(t, 0.f, 1.f);
    case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.f, 1.f);
    // The flash eases share the plain quadratic curves.
    case Ease::InQuad:
    case Ease::InFlash: return E::quadraticIn.run(t, 0.f, 1.f);
    case Ease::OutQuad:
    case Ease::OutFlash: return E::quadraticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuad:
    case Ease::InOutFlash: return E::quadraticInOut.run(t, 0.f, 1.f);
    case Ease::InCubic: return E::cubicIn.run(t, 0.f, 1.f);
    case Ease::OutCubic: return E::cubicOut.run(t, 0.f, 1.f);
    case Ease::InOutCubic: return E::cubicInOut.run(t, 0.f, 1.f);
    case Ease::InQuart: return E::quarticIn.run(t, 0.f, 1.f);
    case Ease::OutQuart: return E::quarticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuart: return E::quarticInOut.run(t, 0.f, 1.f);
    case Ease::InQuint: return E::quinticIn.run(t, 0.f, 1.f);
    case Ease::OutQuint: return E::quinticOut.run(t, 0.f, 1.f);
    case Ease::InOutQuint: return E::quinticInOut.run(t, 0.f, 1.f);
    // The exponential curves never quite reach their ends; pin them.
    case Ease::InExpo: return t <= 0.f ? 0.f : E::exponentialIn.run(t, 0.f, 1.f);
    case Ease::OutExpo: return t >= 1.f ? 1.f : E::exponentialOut.run(t, 0.f, 1.f);
    case Ease::InOutExpo:
      if (t <= 0.f || t >= 1.f) return t;
      return E::exponentialInOut.run(t, 0.f, 1.f);
    case Ease::InCirc: return E::circularIn.run(t, 0.f, 1.f);
    case Ease::OutCirc: return E::circularOut.run(t, 0.f, 1.f);
    case Ease::InOutCirc: return E::circularInOut.run(t, 0.f, 1.f);
    case Ease::InElastic: return E::elasticIn.run(t, 0.f, 1.f);
    case Ease::OutElastic: return E::elasticOut.run(t, 0.f, 1.f);
    case Ease::InOutElastic: return E::elasticInOut.run(t, 0.f, 1.f);
    case Ease::InBack: return E::backIn.run(t, 0.f, 1.f);
    case Ease::OutBack: return E::backOut.run(t, 0.f, 1.f);
    case Ease::InOutBack: return E::backInOut.run(t, 0.f, 1.f);
    case Ease::InBounce: return E::bounceIn.run(t, 0.f, 1.f);
    case Ease::OutBounce: return E::bounceOut.run(t, 0.f, 1.f);
    case Ease::InOutBounce: return E::bounceInOut.run(t, 0.f, 1.f);
  }
  return t;
}

// The names must stay in the order of the Ease enumerators, since the value is used as an index. A
// value past the table gives "Linear".
const char* EaseName(Ease ease) {
  static const char* const names[] = {
      "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
      "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InQuint",
      "OutQuint",  "InOutQuint", "InExpo",    "OutExpo",      "InOutExpo", "InCirc",     "OutCirc",
      "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack",    "OutBack",    "InOutBack",
      "InBounce",  "OutBounce", "InOutBounce", "InFlash",     "OutFlash",  "InOutFlash"};
  auto i = static_cast<size_t>(ease);
  return i < std::size(names) ? names[i] : "Linear";
}

// --- the manager -------------------------------------------------------------------

namespace {

// Capture runs once, when the tween first passes its delay; Apply runs on each move. The cycles
// argument is the number of whole changes to add for incremental loops.
struct Plugin {
  virtual ~Plugin() = default;
  virtual void Capture() = 0;
  virtual void Apply(float eased, int cycles) = 0;
  // From(): reads the current value as the end and applies the from-value.
  virtual bool MakeFrom(bool relative) = 0;
  bool relative = false;
  bool isFrom = false;
};

template <class T>
T Add(const T& a, const T& b) { return a + b; }
// The Color overloads are chosen over the templates and work on all four channels. Values between
// steps may leave 0 to 1; clamping waits for Finish.
inline Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <class T>
T Sub(const T& a, const T& b) { return a - b; }
inline Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
template <class T>
T Mul(const T& a, float s) { return a * s; }
inline Color Mul(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
template <class T>
T Finish(const T& v) { return v; }
// Overshooting eases must not push a colour past its range.
inline Color Finish(const Color& c) {
  return {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)};
}

template <class T>
struct ValuePlugin final : Plugin {
  std::function<T()> get;
  std::function<void(T)> set;
  T start{}, end{}, change{};
  T endInput{};
  // Reading the start here, not at creation, lets a delayed tween begin from whatever the value is
  // by then. A relative input of 5 on a start of 10 ends at 15. After MakeFrom both ends are
  // already known.
  void Capture() override {
    if (isFrom) return;
    start = get();
    end = relative ? Add(start, endInput) : endInput;
    change = Sub(end, start);
  }
  // With start 10, end 30, eased 0.5 and two cycles, the value is 10 + 10 + 40 = 60.
  void Apply(float eased, int cycles) override {
    T v = Add(start, Mul(change, eased));
    if (cycles) v = Add(v, Mul(change, static_cast<float>(cycles)));
    set(Finish(v));
  }
  // Writes the start value immediately, before any delay has passed. With a current value of 10
  // and a relative input of -4, the tween runs from 6 to 10.
  bool MakeFrom(bool rel) override {
    isFrom = true;
    end = get();
    start = rel ? Add(end, endInput) : endInput;
    change = Sub(end, start);
    set(Finish(start));
    return true;
  }
};

struct CustomPlugin final : Plugin {
  std::function<void()> capture;
  std::function<void(float, int)> apply;
  void Capture() override {
    if (capture) capture();
  }
  void Apply(float eased, int cycles) override {
    if (apply) apply(eased, cycles);
  }
  // There is no single value here to swap the ends of, so From is refused.
  bool MakeFrom(bool) override { return false; }
};

struct Core;

// Either a child or a callback. The child pointer doesn't own; the World's cores list does. The
// length covers the child's delay and all its loops.
struct Item {
  double start = 0;
  double length = 0;
  Core* child = nullptr;
  std::function<void()> callback;
};

struct Core {
  uint64_t handle = 0;
  uint32_t slot = 0;
  bool isSequence = false;
  // Compared and handed out, never dereferenced after creation. The token tells whether the object
  // still lives, and hasTarget separates a lost target from none at all.
  const Object* target = nullptr;
  std::weak_ptr<int> token;
  bool hasTarget = false;
  std::string id;

  double duration = 0;
  double delay = 0;
  int loops = 1;  // -1 endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  EaseCurve curve;
  bool ignoreTimeScale = false;
  float timeScale = 1;  // own speed on top of the game's (animator speed)

  std::function<void()> onStart, onUpdate, onComplete, onKill;

  double time = 0;  // delay included
  bool started = false;
  bool startFired = false;
  bool paused = false;
  bool killed = false;
  bool stepped = false;  // seen by the manager (or its sequence) at least once
  Core* parent = nullptr;
  int extraCycles = 0;  // from an incremental parent

  std::unique_ptr<Plugin> plugin;

  // sequences
  std::vector<Item> items;
  // Start of whatever was added last, which is where Join places its tween.
  double lastStart = 0;
  bool sorted = false;
  int curLoop = 0;
  double innerPos = 0;  // position on the sequence's own timeline
  // Set at the start of a pass so that an item exactly at the starting position is included;
  // otherwise a callback at 0 would be missed.
  bool freshPass = true;

  bool Dead() const { return hasTarget && token.expired(); }
  // A delay of 0.5 with three loops of 2 gives 6.5.
  double Full() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + duration * std::max(1, loops);
  }
  float EaseAt(double pos) const {
    // A tween without length is at its end straight away; this also avoids dividing by zero.
    if (duration <= 0) return 1.f;
    float p = static_cast<float>(pos / duration);
    return curve ? curve(std::clamp(p, 0.f, 1.f)) : Evaluate(ease, p);
  }
};

// Runs a stored callback; the callback may replace itself or kill its tween.
void Fire(std::function<void()>& slot) {
  if (!slot) return;
  // Moved out first, so a callback that assigns a new one doesn't destroy itself while running. It
  // is put back only if the slot is still empty. The core must outlive the call, which the
  // callers' Guard ensures.
  auto fn = std::move(slot);
  fn();
  if (!slot) slot = std::move(fn);
}

uint32_t g_serial = 1;  // never reused, so a handle from an old engine stays inert

// Owns the cores and maps handles to them. Slots are reused, and the serial stored in each tells
// an old handle from the current one.
struct World {
  Engine* engine = nullptr;
  std::vector<std::unique_ptr<Core>> cores;  // creation order
  struct Slot {
    uint32_t serial = 0;
    Core* core = nullptr;
  };
  std::vector<Slot> slots;
  std::vector<uint32_t> freeSlots;
  int depth = 0;
  bool garbage = false;

  // Serial 3 in slot 5 makes the handle 0x300000005. Release zeroes the slot, so a handle to a
  // killed tween stops matching at once, even while its core is still in memory.
  Core* Get(uint64_t h) {
    if (!h) return nullptr;
    auto slot = static_cast<uint32_t>(h & 0xffffffffu);
    auto serial = static_cast<uint32_t>(h >> 32);
    if (slot >= slots.size() || slots[slot].serial != serial) return nullptr;
    Core* c = slots[slot].core;
    return (c && !c->killed) ? c : nullptr;
  }

  Core* New(const Object* target, bool sequence) {
    auto c = std::make_unique<Core>();
    uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<uint32_t>(slots.size());
      slots.emplace_back();
    }
    uint32_t serial = g_serial++;
    // Zero is skipped on overflow because it marks an empty slot.
    if (g_serial == 0) g_serial = 1;
    slots[slot] = {serial, c.get()};
    c->slot = slot;
    c->handle = (static_cast<uint64_t>(serial) << 32) | slot;
    c->isSequence = sequence;
    if (target) {
      c->target = target;
      c->token = target->LifeToken();
      c->hasTarget = true;
    }
    // A sequence runs at even speed by default, leaving each child's ease undistorted.
    if (sequence) c->ease = Ease::Linear;
    Core* raw = c.get();
    cores.push_back(std::move(c));
    return raw;
  }

  // Ends the handle but not the memory: pointers up the call stack may still refer to this core
  // until Collect runs.
  void Release(Core* c) {
    c->killed = true;
    slots[c->slot] = {};
    freeSlots.push_back(c->slot);
    garbage = true;
  }

  // Marks dead without callbacks (children of a killed sequence).
  void Drop(Core* c) {
    if (c->killed) return;
    Release(c);
    for (auto& it : c->items)
      if (it.child) Drop(it.child);
  }

  // The handle is released before onKill, so a kill from inside the callback finds nothing and
  // can't recurse. Children go without their own onKill.
  void KillCore(Core* c) {
    if (c->killed) return;
    Release(c);
    for (auto& it : c->items)
      if (it.child) Drop(it.child);
    Fire(c->onKill);
  }

  void Collect() {
    // A depth above 0 means some caller still holds core pointers.
    if (depth > 0 || !garbage) return;
    garbage = false;
    // A killed tween inside a live sequence stays until the sequence goes: the sequence
    // still holds it. Decide first, since removing frees memory.
    std::vector<char> gone(cores.size());
    for (size_t i = 0; i < cores.size(); ++i) {
      const Core* c = cores[i].get();
      gone[i] = c->killed && (!c->parent || c->parent->killed);
    }
    // Compacts in place, keeping creation order, which is also the order Step runs in.
    size_t j = 0;
    for (size_t i = 0; i < cores.size(); ++i)
      if (!gone[i]) {
        if (i != j) cores[j] = std::move(cores[i]);
        ++j;
      }
    cores.resize(j);
  }

  // Needed around anything that can run a callback. Guards nest, and the last one to end collects.
  struct Guard {
    World* w;
    explicit Guard(World* world) : w(world) { ++w->depth; }
    ~Guard() {
      if (--w->depth == 0) w->Collect();
    }
  };

  // --- time --------------------------------------------------------------------------

  struct Split {
    int loop;
    double pos;
  };
  // With delay 1, duration 2 and three loops, time 4.5 gives loop 1 at 1.5. Time 7 gives loop 2 at
  // 2, the end of the last loop and not the start of a fourth. Without a duration, a finite tween
  // counts as in its last loop and an endless one as in its first.
  static Split SplitTime(const Core* c, double t) {
    double tt = t - c->delay;
    int last = c->loops > 0 ? c->loops - 1 : 0;
    if (c->duration <= 0) return {c->loops < 0 ? 0 : last, 0};
    if (c->loops > 0 && tt >= c->duration * c->loops) return {last, c->duration};
    int loop = static_cast<int>(std::floor(tt / c->duration));
    if (c->loops > 0) loop = std::min(loop, last);
    double pos = tt - loop * c->duration;
    return {loop, std::clamp(pos, 0.0, c->duration)};
  }

  // Pass position -> position on the own timeline (direction for yoyo passes).
  static double Directed(const Core* c, int loop, double pos) {
    if (c->duration <= 0) return (c->loopType == LoopType::Yoyo && (loop & 1)) ? 0.0 : c->duration;
    // Odd yoyo passes run backwards: 0.5 into a pass of 2 maps to 1.5.
    if (c->loopType == LoopType::Yoyo && (loop & 1)) return c->duration - pos;
    return pos;
  }

  // Returns false when the tween died meanwhile (its target or a callback).
  bool Begin(Core* c) {
    if (c->started) return true;
    // Set before Capture and not cleared afterwards, so a restarted tween keeps its captured start
    // and doesn't fire onStart again.
    c->started = true;
    if (!c->isSequence && c->plugin) c->plugin->Capture();
    if (c->killed) return false;
    if (!c->startFired) {
      c->startFired = true;
      Fire(c->onStart);
    }
    return !c->killed;
  }

  // Nested and top-level tweeners: the value is a function of time.
  void TweenerMoveTo(Core* c, double t) {
    double old = c->time;
    c->time = t;
    if (c->Dead()) {
      // A child with a lost target takes its whole sequence down, starting from the outermost one.
      Core* top = c;
      while (top->parent) top = top->parent;
      KillCore(top);
      return;
    }
    if (t < c->delay) {
      // A tween that was rewound into its delay shows its start value; one that never started
      // leaves the target alone.
      if (c->started && c->plugin) c->plugin->Apply(c->EaseAt(0), c->extraCycles);
      return;
    }
    if (!Begin(c)) return;
    Split s = SplitTime(c, t);
    double dir = Directed(c, s.loop, s.pos);
    // Own incremental loops and those of the enclosing sequence add up.
    int cycles = (c->loopType == LoopType::Incremental ? s.loop : 0) + c->extraCycles;
    if (c->plugin) c->plugin->Apply(c->EaseAt(dir), cycles);
    // The setter is outside code and may have killed this tween.
    if (c->killed) return;
    Fire(c->onUpdate);
    if (c->killed) return;
    // Inside a sequence the sequence drives completion; the tween's own callback still runs.
    if (c->parent && t >= c->Full() && old < c->Full()) Fire(c->onComplete);
  }

  void Rewind(Core* s, int cycles) {
    // Runs backwards so that when several children animate the same value, the earliest one writes
    // last and its start value stands.
    for (auto it = s->items.rbegin(); it != s->items.rend() && !s->killed; ++it) {
      if (!it->child || it->child->killed) continue;
      it->child->extraCycles = cycles;
      if (it->child->started) TweenerMoveTo(it->child, 0);
    }
  }

  // Moves the sequence's own timeline from a to b, running what lies in between.
  void Process(Core* s, double a, double b) {
    bool includeStart = s->freshPass;
    s->freshPass = false;
    if (b >= a) {
      for (size_t i = 0; i < s->items.size() && !s->killed; ++i) {
        Item& it = s->items[i];
        if (!it.child) {
          // The range excludes a and includes b, so a callback fires once: one at 1.0 fires on the
          // step from 0.9 to 1.0 and not on the next, from 1.0 to 1.1.
          if ((a < it.start && it.start <= b) || (includeStart && it.start == a)) {
            auto fn = it.callback;  // the item list is fixed once started, but keep it safe
            if (fn) fn();
          }
          continue;
        }
        Core* ch = it.child;
        if (ch->killed) continue;
        double e = it.start + it.length;
        // A child the step touches nowhere is skipped.
        if (b < it.start || a > e) continue;
        // A child that ended exactly where this step begins isn't run again, unless it has yet to
        // reach its full length.
        if (a == e && !includeStart && ch->time >= it.length) continue;
        // Clamping lands a child on its exact end when the step goes past it: for a child at 1
        // with length 2, a step to 3.5 moves it to 2, not 2.5.
        TweenerMoveTo(ch, std::clamp(b - it.start, 0.0, it.length));
      }
    } else {
      for (size_t k = s->items.size(); k-- > 0 && !s->killed;) {
        Item& it = s->items[k];
        if (!it.child) {
          // Here b is included and a is not, so a callback at the turning point of a yoyo doesn't
          // fire twice.
          if (b <= it.start && it.start < a) {
            auto fn = it.callback;
            if (fn) fn();
          }
          continue;
        }
        Core* ch = it.child;
        if (ch->killed) continue;
        double e = it.start + it.length;
        if (it.start > a || e < b) continue;
        TweenerMoveTo(ch, std::clamp(b - it.start, 0.0, it.length));
      }
    }
    s->innerPos = b;
  }

  // Easing a sequence bends its timeline: an eased value of 0.25 over 4 seconds puts it at 1. The
  // linear case returns early and keeps double precision.
  double InnerAt(const Core* s, int loop, double pos) {
    double d = Directed(s, loop, pos);
    if (s->duration <= 0) return 0;
    if (!s->curve && s->ease == Ease::Linear) return d;
    return static_cast<double>(s->EaseAt(d)) * s->duration;
  }

  void SequenceMoveTo(Core* s, double t) {
    s->time = t;
    // Checked before anything moves, so no child runs in a sequence about to be killed.
    for (auto& it : s->items)
      if (it.child && !it.child->killed && it.child->Dead()) {
        KillCore(s);
        return;
      }
    if (t < s->delay) return;
    if (!s->started) {
      if (!s->sorted) {
        // Stable, so items with equal starts run in the order they were added.
        std::stable_sort(s->items.begin(), s->items.end(),
                         [](const Item& x, const Item& y) { return x.start < y.start; });
        s->sorted = true;
      }
      if (!Begin(s)) return;
      s->curLoop = 0;
      s->innerPos = 0;
      s->freshPass = true;
    }
    Split target = SplitTime(s, t);
    // Each loop passed is played to its end, so a long frame skips no callbacks. With duration 1,
    // a step from 0.5 to 2.25 plays 0.5 to 1, then 0 to 1, then 0 to 0.25.
    while (s->curLoop < target.loop && !s->killed) {
      Process(s, s->innerPos, InnerAt(s, s->curLoop, s->duration));
      if (s->killed) return;
      ++s->curLoop;
      // A yoyo turns round where it stands; the other types go back to 0 and start a fresh pass.
      if (s->loopType != LoopType::Yoyo) {
        Rewind(s, s->loopType == LoopType::Incremental ? s->curLoop : 0);
        if (s->killed) return;
        s->innerPos = 0;
        s->freshPass = true;
      }
    }
    if (s->killed) return;
    Process(s, s->innerPos, InnerAt(s, s->curLoop, target.pos));
    if (s->killed) return;
    Fire(s->onUpdate);
  }

  void MoveTo(Core* c, double t) {
    if (c->isSequence)
      SequenceMoveTo(c, t);
    else
      TweenerMoveTo(c, t);
  }

  // Top-level: to the end, OnComplete, then gone (unless the callback restarted it).
  void Finish(Core* c) {
    if (c->killed) return;
    Fire(c->onComplete);
    if (c->killed) return;
    // A restart from onComplete puts the time back to 0, below the full length, and so escapes the
    // kill.
    if (c->time >= c->Full()) KillCore(c);
  }

  void CompleteCore(Core* c) {
    if (c->killed) return;
    if (c->Dead()) {
      KillCore(c);
      return;
    }
    // An endless tween completes at the end of its current loop: duration 2 at time 5 is in loop
    // 2, so it becomes three loops and ends at 6.
    if (c->loops < 0) c->loops = SplitTime(c, std::max(c->time, c->delay)).loop + 1;
    MoveTo(c, c->Full());
    Finish(c);
  }

  void Advance(Core* c, double dt) {
    // Infinite for endless loops, so neither test below can succeed for them.
    double full = c->Full();
    double t = c->time + dt;
    // Frame steps are float sums; a hair short of the end counts as the end.
    if (t >= full - 1e-6) t = full;
    MoveTo(c, t);
    if (!c->killed && c->time >= full) Finish(c);
  }

  void Step() {
    Guard g(this);
    double dt = Time::deltaTime();
    double udt = Time::unscaledDeltaTime();
    // The count is fixed first, so tweens created by callbacks wait for the next frame. Access is
    // by index because such additions may reallocate the list.
    size_t n = cores.size();
    for (size_t i = 0; i < n; ++i) {
      Core* c = cores[i].get();
      if (c->killed || c->parent || c->paused) continue;
      // A lost target ends the tween with onKill but without onComplete.
      if (c->Dead()) {
        KillCore(c);
        continue;
      }
      c->stepped = true;
      Advance(c, (c->ignoreTimeScale ? udt : dt) * c->timeScale);
    }
  }

  // Goes back to time 0, delay included, and resumes if paused. A tween that has already started
  // writes its start value at once; one that hasn't needs no more than the time reset.
  void RestartCore(Core* c) {
    if (c->parent) return;
    c->paused = false;
    if (c->Dead()) {
      KillCore(c);
      return;
    }
    c->time = 0;
    if (!c->started) return;
    if (c->isSequence) {
      RewindSequence(c);
    } else if (c->plugin) {
      c->extraCycles = 0;
      c->plugin->Apply(c->EaseAt(0), 0);
    }
  }

  void RewindSequence(Core* s) {
    Rewind(s, 0);
    if (s->killed) return;
    s->curLoop = 0;
    s->innerPos = 0;
    s->freshPass = true;
  }
};

std::weak_ptr<World> g_world;

// Creates the World on first use and again when the engine has changed. The global pointer is
// weak, so it doesn't keep the old World alive.
World* W() {
  Engine* e = Engine::Instance();
  if (!e) return nullptr;
  if (auto w = g_world.lock(); w && w->engine == e) return w.get();
  // The world lives in the engine's hook, so it goes with that engine.
  auto w = std::make_shared<World>();
  w->engine = e;
  e->AddHook(FramePhase::Tweens, [w] { w->Step(); });
  g_world = w;
  return w.get();
}

Core* Find(uint64_t h) {
  World* w = W();
  return w ? w->Get(h) : nullptr;
}

// A child's time is driven by its sequence, so control calls on it are refused with a warning.
bool Locked(Core* c, const char* what) {
  if (c->parent) {
    Debug::LogWarning(std::string("[Tween] ") + what + " has no effect on a tween inside a sequence");
    return true;
  }
  return false;
}

// Nothing is read from the getter here; Capture does that when the tween starts. A negative
// duration becomes 0, which jumps to the end on the first step past the delay.
template <class T>
Tween MakeValueTween(const Object* target, std::function<T()> get, std::function<void(T)> set, T end,
                     float duration) {
  World* w = W();
  if (!w || !get || !set) {
    if (w) Debug::LogWarning("[Tween] A tween needs both a getter and a setter");
    return Tween();
  }
  Core* c = w->New(target, false);
  auto p = std::make_unique<ValuePlugin<T>>();
  p->get = std::move(get);
  p->set = std::move(set);
  p->endInput = end;
  c->plugin = std::move(p);
  c->duration = std::max(0.f, duration);
  return Tween(c->handle);
}

}  // namespace

// --- handles ------------------------------------------------------------------------

namespace tween_detail {

void SetEase(uint64_t h, Ease e) {
  if (Core* c = Find(h)) {
    c->ease = e;
    // EaseAt prefers a curve over the named ease, so a leftover one would hide the new setting.
    c->curve = nullptr;
  }
}
void SetEaseCurve(uint64_t h, EaseCurve curve) {
  if (Core* c = Find(h)) c->curve = std::move(curve);
}
// Timing is fixed once a tween has run or sits in a sequence (which measured it).
void SetDelay(uint64_t h, float s) {
  Core* c = Find(h);
  if (!c || c->stepped || c->parent) return;
  c->delay = std::max(0.f, s);
}
void SetLoops(uint64_t h, int loops, LoopType type) {
  Core* c = Find(h);
  if (!c || c->stepped || c->parent) return;
  // Negative counts become -1, endless, and 0 becomes a single run.
  c->loops = loops < 0 ? -1 : std::max(1, loops);
  c->loopType = type;
}
void SetUpdate(uint64_t h, bool ignoreTimeScale) {
  // Read in Step for top-level tweens, so it has no effect on a child of a sequence.
  if (Core* c = Find(h)) c->ignoreTimeScale = ignoreTimeScale;
}
void SetTimeScale(uint64_t h, float scale) {
  Core* c = Find(h);
  if (!c || Locked(c, "SetTimeScale")) return;
  // Negative speeds stop the tween; infinite or undefined ones fall back to 1.
  c->timeScale = std::isfinite(scale) ? std::max(0.f, scale) : 1.f;
}
void SetId(uint64_t h, std::string id) {
  if (Core* c = Find(h)) c->id = std::move(id);
}
void OnStart(uint64_t h, std::function<void()> fn) {
  if (Core* c = Find(h)) c->onStart = std::move(fn);
}
void OnUpdate(uint64_t h, std::function<void()> fn) {
  if (Core* c = Find(h)) c->onUpdate = std::move(fn);
}
void OnComplete(uint64_t h, std::function<void()> fn) {
  if (Core* c = Find(h)) c->onComplete = std::move(fn);
}
void OnKill(uint64_t h, std::function<void()> fn) {
  if (Core* c = Find(h)) c->onKill = std::move(fn);
}

void Kill(uint64_t h, bool complete) {
  World* w = W();
  Core* c = w ? w->Get(h) : nullptr;
  if (!c) return;
  World::Guard g(w);
  // A child can't be completed on its own, so it is simply killed and its sequence carries on.
  if (complete && !c->parent)
    w->CompleteCore(c);
  else
    w->KillCore(c);
}
void Complete(uint64_t h) {
  World* w = W();
  Core* c = w ? w->Get(h) : nullptr;
  if (!c || Locked(c, "Complete")) return;
  World::Guard g(w);
  w->CompleteCore(c);
}
void Pause(uint64_t h) {
  Core* c = Find(h);
  if (c && !Locked(c, "Pause")) c->paused = true;
}
void Play(uint64_t h) {
  Core* c = Find(h);
  if (c && !Locked(c, "Play")) c->paused = false;
}
void Restart(uint64_t h) {
  World* w = W();
  Core* c = w ? w->Get(h) : nullptr;
  if (!c || Locked(c, "Restart")) return;
  World::Guard g(w);
  w->RestartCore(c);
}
bool IsActive(uint64_t h) { return Find(h) != nullptr; }
// A child plays only if no sequence above it is paused.
bool IsPlaying(uint64_t h) {
  Core* c = Find(h);
  while (c && !c->paused) {
    if (!c->parent) return true;
    c = c->parent;
  }
  return false;
}
// The delay isn't counted. With delay 1, duration 2 and time 4.5, this gives 3.5 with loops and
// 1.5 within the current one.
float Elapsed(uint64_t h, bool includeLoops) {
  Core* c = Find(h);
  if (!c) return 0.f;
  if (c->time <= c->delay) return 0.f;
  double tt = c->time - c->delay;
  if (!includeLoops && c->duration > 0) tt = World::SplitTime(c, c->time).pos;
  return static_cast<float>(tt);
}
float Duration(uint64_t h, bool includeLoops) {
  Core* c = Find(h);
  if (!c) return 0.f;
  if (!includeLoops) return static_cast<float>(c->duration);
  if (c->loops < 0) return std::numeric_limits<float>::infinity();
  return static_cast<float>(c->duration * c->loops);
}
// Withheld once the object is gone, so callers don't receive a stale pointer.
const Object* Target(uint64_t h) {
  Core* c = Find(h);
  return c && !c->Dead() ? c->target : nullptr;
}

}  // namespace tween_detail

Tween Tween::To(const Object* target, std::function<float()> get, std::function<void(float)> set, float end,
                float duration) {
  return MakeValueTween<float>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::To(const Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                float duration) {
  return MakeValueTween<Vector2>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::To(const Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                float duration) {
  return MakeValueTween<Vector3>(target, std::move(get), std::move(set), end, duration);
}
Tween Tween::To(const Object* target, std::function<Color()> get, std::function<void(Color)> set, Color end,
                float duration) {
  return MakeValueTween<Color>(target, std::move(get), std::move(set), end, duration);
}

// Calls capture once at the start and passes apply the eased value and the cycle count. Unlike
// colour tweens, the eased value may overshoot 0 to 1 here.
Tween Tween::Custom(const Object* target, float duration, std::function<void()> capture,
                    std::function<void(float, int)> apply) {
  World* w = W();
  if (!w) return Tween();
  Core* c = w->New(target, false);
  auto p = std::make_unique<CustomPlugin>();
  p->capture = std::move(capture);
  p->apply = std::move(apply);
  c->plugin = std::move(p);
  c->duration = std::max(0.f, duration);
  return Tween(c->handle);
}

Tween& Tween::SetRelative(bool relative) {
  Core* c = Find(h_);
  // Capture reads the flag at the start, so a later change would come too late.
  if (c && c->plugin && !c->started) c->plugin->relative = relative;
  return *this;
}

Tween& Tween::From(bool relative) {
  Core* c = Find(h_);
  if (!c || !c->plugin || c->started) return *this;
  // MakeFrom calls the getter and setter right away, which needs a living target.
  if (c->Dead()) return *this;
  if (!c->plugin->MakeFrom(relative)) {
    Debug::LogWarning("[Tween] From() is not available on this kind of tween");
    return *this;
  }
  return *this;
}

// --- sequences ----------------------------------------------------------------------

Sequence Sequence::Create(const Object* target) {
  World* w = W();
  if (!w) return Sequence();
  return Sequence(w->New(target, true)->handle);
}

namespace {

// Items are sorted and measured by the time playback begins, so additions are refused from then
// on.
Core* OpenSequence(uint64_t h) {
  Core* s = Find(h);
  if (!s) return nullptr;
  if (s->stepped || s->started) {
    Debug::LogWarning("[Tween] A sequence can't be changed once it has started");
    return nullptr;
  }
  return s;
}

Core* Nestable(Core* s, const Tween& t) {
  Core* c = Find(t.handle());
  if (!c) return nullptr;
  if (c == s || c->parent || c->stepped || c->started) {
    Debug::LogWarning("[Tween] Only a tween that has not started and is in no sequence can be added to a sequence");
    return nullptr;
  }
  // An endless child would give the sequence an infinite length, and nothing could be appended
  // after it.
  if (c->loops < 0) {
    Debug::LogWarning("[Tween] Endless loops inside a sequence run once");
    c->loops = 1;
  }
  return c;
}

// The child's length is measured here, which is why its delay and loops are locked afterwards. A
// tween of 3 placed at 1 stretches a sequence of 2 to 4.
void Place(Core* s, Core* c, double at) {
  c->parent = s;
  Item it;
  it.start = at;
  it.length = c->Full();
  it.child = c;
  s->items.push_back(std::move(it));
  s->lastStart = at;
  s->duration = std::max(s->duration, at + c->Full());
}

}  // namespace

Sequence& Sequence::Append(const Tween& t) {
  if (Core* s = OpenSequence(h_))
    if (Core* c = Nestable(s, t)) Place(s, c, s->duration);
  return *this;
}

// Starts together with the last addition: after tweens of 2 and 3 seconds are appended, a joined
// one starts at 2 and not at 5.
Sequence& Sequence::Join(const Tween& t) {
  if (Core* s = OpenSequence(h_))
    if (Core* c = Nestable(s, t)) Place(s, c, s->lastStart);
  return *this;
}

Sequence& Sequence::Insert(float atTime, const Tween& t) {
  if (Core* s = OpenSequence(h_))
    if (Core* c = Nestable(s, t)) Place(s, c, std::max(0.f, atTime));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (Core* s = OpenSequence(h_)) {
    // A following Join starts with the gap, not after it.
    s->lastStart = s->duration;
    s->duration += std::max(0.f, seconds);
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (Core* s = OpenSequence(h_)) {
    double d = std::max(0.f, seconds);
    for (auto& it : s->items) it.start += d;
    // Shifted along with the items, so a later Join still lines up with the last addition.
    s->lastStart += d;
    s->duration += d;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Core* s = OpenSequence(h_)) {
    Item it;
    // Has no length, so the next appended tween starts at the same moment.
    it.start = s->duration;
    it.callback = std::move(fn);
    s->lastStart = it.start;
    s->items.push_back(std::move(it));
  }
  return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (Core* s = OpenSequence(h_)) {
    Item it;
    it.start = std::max(0.f, atTime);
    it.callback = std::move(fn);
    s->lastStart = it.start;
    // Extended to reach the callback, as the timeline would otherwise end before it.
    s->duration = std::max(s->duration, it.start);
    s->items.push_back(std::move(it));
  }
  return *this;
}

// --- all tweens -----------------------------------------------------------------------

namespace {

// Runs `fn` on a snapshot of the live cores that match.
template <class Match>
int ForEachMatching(Match match, bool complete) {
  World* w = W();
  if (!w) return 0;
  World::Guard g(w);
  // Handles, not pointers, because a callback for one hit may kill another. Those no longer
  // resolve and aren't counted.
  std::vector<uint64_t> hits;
  for (auto& c : w->cores)
    if (!c->killed && match(c.get())) hits.push_back(c->handle);
  int n = 0;
  for (uint64_t h : hits) {
    Core* c = w->Get(h);
    if (!c) continue;
    ++n;
    if (complete && !c->parent)
      w->CompleteCore(c);
    else
      w->KillCore(c);
  }
  return n;
}

}  // namespace

// Also matches children inside sequences, which are killed even when complete is set; Complete
// below leaves them out.
int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return ForEachMatching([target](Core* c) { return c->target == target && !c->Dead(); }, complete);
}

int Tweens::KillAll(bool complete) {
  // Children are left to their sequence, so the result counts each sequence once.
  return ForEachMatching([](Core* c) { return !c->parent; }, complete);
}

int Tweens::KillById(const std::string& id, bool complete) {
  return ForEachMatching([&id](Core* c) { return !c->parent && c->id == id; }, complete);
}

int Tweens::Complete(const Object* target) {
  if (!target) return 0;
  return ForEachMatching([target](Core* c) { return !c->parent && c->target == target && !c->Dead(); }, true);
}

// Paused tweens and children of sequences count as well.
bool Tweens::IsTweening(const Object* target) {
  World* w = W();
  if (!w || !target) return false;
  for (auto& c : w->cores)
    if (!c->killed && c->target == target && !c->Dead()) return true;
  return false;
}

int Tweens::ActiveCount() {
  World* w = W();
  if (!w) return 0;
  int n = 0;
  for (auto& c : w->cores)
    if (!c->killed && !c->parent) ++n;
  return n;
}

}  // namespace eng
