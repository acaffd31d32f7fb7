/*
 * Runs coroutines from the frame loop. Start wraps a task in a root and resumes it to its first
 * wait; awaiting a wait stores the suspended handle and its condition in that root, and Tick
 * resumes it once the condition holds. A child shares its parent's root, so one root has a single
 * pending wait, that of the innermost coroutine. Cancelling only marks a root, and the next Tick
 * destroys its frame.
 */
#include "engine/task.h"

#include <algorithm>
#include <exception>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace eng {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Returning the parent's handle resumes it directly, without deepening the stack. When a child
  // failed, the root is marked finished instead, so the whole chain ends and Tick destroys it from
  // the top frame.
  auto& p = h.promise();
  // A failed child must not hand its parent a result it never produced.
  if (p.continuation && !p.failed) return p.continuation;
  if (p.root) p.root->finished = true;
  return std::noop_coroutine();
}

static TaskFailureHandler& FailureHandler() {
  static TaskFailureHandler handler;
  return handler;
}

TaskFailureHandler SetTaskFailureHandler(TaskFailureHandler handler) {
  return std::exchange(FailureHandler(), std::move(handler));
}

void Task::promise_type::unhandled_exception() {
  failed = true;
  std::string message = "[Task] Unhandled exception in a task";
  try {
    // Rethrowing the exception in flight is how its message is reached; one not derived from
    // std::exception is logged with the general text.
    throw;
  } catch (const std::exception& e) {
    message += std::string(": ") + e.what();
  } catch (...) {
  }
  Debug::LogError(message);
  if (FailureHandler()) FailureHandler()(message);
}

uint64_t Task::Forget(Task&& t) {
  auto* e = Engine::Instance();
  // Ids start at 1, so 0 means that nothing was started.
  if (!e) return 0;
  return e->scheduler().Start(std::move(t), nullptr, nullptr, false);
}

uint64_t Task::Run(Task&& t, const Object* owner) {
  auto* e = Engine::Instance();
  if (!e) return 0;
  // The owner is both lifetime and stop key: StopAllOf finds this task by it, unless only
  // stop-on-disable tasks are asked for.
  return e->scheduler().Start(std::move(t), owner, owner, false);
}

void SuspendOn(TaskRoot* root, std::coroutine_handle<> h, WaitCondition cond) {
  if (!root) {
    Debug::LogError("[Task] A wait was awaited outside a started task; it will never resume");
    return;
  }
  root->waiting = h;
  root->cond = std::move(cond);
}

static Engine* E() { return Engine::Instance(); }

WaitAwaiter Delay(float seconds) {
  WaitCondition c;
  c.kind = WaitCondition::Kind::ScaledTime;
  c.until = (E() ? E()->time : 0) + std::max(0.f, seconds);
  // Requiring the next frame makes even Delay(0) yield once. At time 10 in frame 50, Delay(0.5) is
  // ready at 10.5 and not before frame 51.
  c.frame = E() ? E()->frameCount + 1 : 0;
  return {std::move(c)};
}

WaitAwaiter DelayRealtime(float seconds) {
  WaitCondition c;
  c.kind = WaitCondition::Kind::RealTime;
  c.until = (E() ? E()->unscaledTime : 0) + std::max(0.f, seconds);
  c.frame = E() ? E()->frameCount + 1 : 0;
  return {std::move(c)};
}

WaitAwaiter NextFrame() { return DelayFrame(1); }

WaitAwaiter DelayFrame(int frames) {
  WaitCondition c;
  c.kind = WaitCondition::Kind::Frame;
  c.frame = (E() ? E()->frameCount : 0) + static_cast<uint64_t>(std::max(1, frames));
  return {std::move(c)};
}

WaitAwaiter WaitUntil(std::function<bool()> pred) {
  WaitCondition c;
  c.kind = WaitCondition::Kind::Predicate;
  c.predicate = std::move(pred);
  // Ready wants a strictly later frame, so the predicate is first polled in the next one, even if
  // it already holds.
  c.frame = E() ? E()->frameCount : 0;
  return {std::move(c)};
}

WaitAwaiter WaitWhile(std::function<bool()> pred) {
  return WaitUntil([p = std::move(pred)] { return !p(); });
}

Scheduler::~Scheduler() { Clear(); }

uint64_t Scheduler::Start(Task&& t, const Object* owner, const void* ownerComponent, bool stopOnDisable) {
  if (!t.valid()) return 0;
  auto root = std::make_unique<TaskRoot>();
  root->id = nextId_++;
  root->top = t.Release();
  // Must be set before the first resume, because waits and children take the root from the
  // promise.
  root->top.promise().root = root.get();
  if (owner) {
    root->owner = owner->LifeToken();
    // An empty weak_ptr also reads as expired, so this flag tells a task without an owner from one
    // whose owner died.
    root->hasOwner = true;
  }
  root->ownerComponent = ownerComponent;
  root->stopOnDisable = stopOnDisable;
  TaskRoot* r = root.get();
  uint64_t id = r->id;
  roots_.push_back(std::move(root));
  // Runs synchronously up to its first wait.
  Resume(r, r->top);
  return id;
}

void Scheduler::Resume(TaskRoot* r, std::coroutine_handle<> h) {
  // Cleared before resuming, since the coroutine may store its next wait during the call; clearing
  // afterwards would erase it.
  r->waiting = {};
  r->cond = {};
  h.resume();
}

void Scheduler::Cancel(TaskRoot* r) {
  // The frame stays alive here, so a task may cancel itself: it runs on to its next wait and is
  // not resumed from there.
  r->finished = true;
  r->waiting = {};
}

static bool Ready(const WaitCondition& c, Engine* e) {
  switch (c.kind) {
    case WaitCondition::Kind::None: return false;
    case WaitCondition::Kind::ScaledTime: return e->frameCount >= c.frame && e->time + 1e-9 >= c.until;
    case WaitCondition::Kind::RealTime: return e->frameCount >= c.frame && e->unscaledTime + 1e-9 >= c.until;
    case WaitCondition::Kind::Frame: return e->frameCount >= c.frame;
    case WaitCondition::Kind::Predicate: return e->frameCount > c.frame && c.predicate && c.predicate();
  }
  return false;
}

void Scheduler::Tick() {
  Engine* e = E();
  if (!e || ticking_) return;
  ticking_ = true;
  // Index loop: tasks started while ticking run first up to their first wait, then join next frame.
  size_t n = roots_.size();
  for (size_t i = 0; i < n && i < roots_.size(); ++i) {
    TaskRoot* r = roots_[i].get();
    if (r->finished) continue;
    // Checked before the condition, so a predicate that uses the owner is not called after its
    // death.
    if (r->hasOwner && r->owner.expired()) {
      Cancel(r);
      continue;
    }
    if (r->waiting && Ready(r->cond, e)) Resume(r, r->waiting);
  }
  // Destroy finished frames (a cancelled root's frame goes without being resumed).
  std::vector<std::unique_ptr<TaskRoot>> dead;
  // Stable, so the surviving tasks keep running in the order they were started.
  auto it = std::stable_partition(roots_.begin(), roots_.end(), [](auto& r) { return !r->finished; });
  for (auto j = it; j != roots_.end(); ++j) dead.push_back(std::move(*j));
  roots_.erase(it, roots_.end());
  ticking_ = false;
  // Destroying a frame runs the destructors of its locals, which may start or stop tasks. The dead
  // roots have already left the list, so such calls do not disturb this loop.
  for (auto& r : dead)
    if (r->top) r->top.destroy();
}

void Scheduler::Stop(uint64_t id) {
  for (auto& r : roots_)
    if (r->id == id) Cancel(r.get());
}

void Scheduler::StopAllOf(const void* ownerComponent, bool onlyStopOnDisable) {
  // Tasks without an owner carry a null key, so a null argument would otherwise cancel them all.
  if (!ownerComponent) return;
  for (auto& r : roots_)
    if (r->ownerComponent == ownerComponent && (!onlyStopOnDisable || r->stopOnDisable)) Cancel(r.get());
}

bool Scheduler::IsRunning(uint64_t id) const {
  // A finished task still awaiting the sweep reports false here, though Count includes it.
  for (auto& r : roots_)
    if (r->id == id) return !r->finished;
  return false;
}

void Scheduler::Clear() {
  // Emptied before any frame is destroyed, so a destructor that calls back into the scheduler does
  // not alter the list being walked.
  auto all = std::move(roots_);
  roots_.clear();
  for (auto& r : all)
    if (r->top) r->top.destroy();
}

}  // namespace eng
